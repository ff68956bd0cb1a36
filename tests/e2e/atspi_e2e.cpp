// What a screen reader gets, read over AT-SPI as one reads it: the program's
// real windows and browser, against the simulator, on an X server with its
// own D-Bus session (see atspi_session.sh). The tree is read by a separate
// process, atspi_tree.py, while this one keeps answering.
#include "E2eApp.h"

#include "about/AboutWindow.h"
#include "app/SiteJournal.h"
#include "web/SiteAddress.h"
#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QWindow>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// One accessible object from the reader's JSON. path holds the steps that lead to it from the top,
// so its ancestors are the nodes whose path is a proper prefix of its own: 0/2/1 lies below 0/2
// and below 0. A path of one step is a top-level window. isBelow() and windowHolding() rest on
// this.
struct Node
{
    QList<int> path;
    QString role;
    QString name;
    QString description;
    QString text;
    QStringList states;
};

// The program's tree as AT-SPI gives it, in document order.
QList<Node> readTree(QString* problem)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QUILLCAST_ATSPI_TREE_PATH),
                  QString::number(QCoreApplication::applicationPid())});
    // An event loop runs meanwhile, so that the program answers each of the
    // reader's calls at once (QTest::qWaitFor would sleep between them).
    QEventLoop loop;
    // A process that cannot be started reports errorOccurred() and no finished(), so both end the
    // wait.
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The loop is the timer's context object: when the reader ends sooner, the pending shot goes
    // away with the loop on return.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // start() may have failed before the connections above were made. No signal would come then,
    // and the loop would run for the whole minute.
    if (reader.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means that something other than its end stopped the loop, such as the
    // timer. The process is killed and waited for, so that the QProcess is not destroyed with a
    // live child.
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
        *problem = QStringLiteral("the tree reader did not finish");
        return {};
    }
    const QByteArray errors = reader.readAllStandardError();
    const QJsonDocument json = QJsonDocument::fromJson(reader.readAllStandardOutput());
    // A reader that never started leaves no output, which does not parse to an array, so the
    // second test catches it whatever the exit code says.
    if (reader.exitCode() != 0 || !json.isArray()) {
        *problem = QStringLiteral("the tree reader failed: ") + QString::fromUtf8(errors);
        // An empty list is how callers learn of a failure; they then print *problem.
        return {};
    }
    QList<Node> nodes;
    for (const QJsonValue& v : json.array()) {
        const QJsonObject o = v.toObject();
        // A key that is absent gives an empty value, not an error. A node left without a path this
        // way is passed over by windowHolding().
        Node n;
        for (const QJsonValue& step : o.value("path").toArray())
            n.path.append(step.toInt());
        n.role = o.value("role").toString();
        n.name = o.value("name").toString();
        n.description = o.value("description").toString();
        n.text = o.value("text").toString();
        for (const QJsonValue& s : o.value("states").toArray())
            n.states.append(s.toString());
        nodes.append(n);
    }
    return nodes;
}

// Strictly below: a node is not below itself, because its path must be longer. For 0/2/1 and 0/2,
// 3 > 2 and the first two steps agree, so the answer is true.
bool isBelow(const Node& node, const Node& ancestor)
{
    return node.path.size() > ancestor.path.size() &&
           node.path.mid(0, ancestor.path.size()) == ancestor.path;
}

// The top-level window named `marker`, or that holds a node so named.
const Node* windowHolding(const QList<Node>& nodes, const QString& marker)
{
    for (const Node& n : nodes) {
        // Without a path there is no first step to look a window up by.
        if (n.name != marker || n.path.isEmpty())
            continue;
        // The window is the node whose whole path is the first step of n's path: for a match at
        // 1/4/0 it is the node at 1. When n is itself the window, this finds n again. The result
        // points into nodes, so the list must outlive it unchanged.
        for (const Node& w : nodes)
            if (w.path.size() == 1 && w.path.first() == n.path.first())
                return &w;
    }
    return nullptr;
}

// The first match in document order strictly below within, or null. Like windowHolding(), it
// returns a pointer into nodes.
const Node* nodeNamed(const QList<Node>& nodes, const Node& within, const QString& name)
{
    for (const Node& n : nodes)
        if (n.name == name && isBelow(n, within))
            return &n;
    return nullptr;
}

// Names a node in a failure message, for example: link "Help" at 0/3/1. The three values go in
// through one arg() call, so a "%3" inside a name is not taken for a place to fill.
QString describe(const Node& n)
{
    return QStringLiteral("%1 \"%2\" at %3").arg(n.role, n.name, [&] {
        QStringList steps;
        for (int s : n.path)
            steps.append(QString::number(s));
        return steps.join(QLatin1Char('/'));
    }());
}

} // namespace

class TestAtspiE2e : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. If the bridge is not active within ten seconds the check fails
    // here, and Qt Test then runs none of them.
    void initTestCase()
    {
        enablePageAccessibility();
        // The bridge comes up once the accessibility bus answers.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(),
                                  "no accessibility bridge: run under atspi_session.sh", 10000);
    }

    // The shared program has to last through all the rows that use it, so it ends here and not
    // after each test.
    void cleanupTestCase() { m_marked.reset(); }

    void everyFocusableControlHasAName_data()
    {
        QTest::addColumn<QString>("marker"); // a control's name that finds the window
        QTest::addColumn<int>("fewest");     // the focusable controls it has at least
        QTest::addColumn<QString>("role");   // what the window is announced as
        QTest::newRow("main window") << "Next Site" << 15 << "frame";
        QTest::newRow("article editor") << "Configure Quillcast" << 10 << "dialog";
        QTest::newRow("registration window")
            << "Article Directory Registration Details" << 14 << "dialog";
        QTest::newRow("About window") << "About Quillcast" << 5 << "dialog";
    }
    void everyFocusableControlHasAName()
    {
        QFETCH(QString, marker);
        QFETCH(int, fewest);
        QFETCH(QString, role);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        f.showArticleEditor();
        f.showRegistrationWindow();
        f.showAboutWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&t.aboutWindow()));

        QString problem;
        const QList<Node> nodes = readTree(&problem);
        QVERIFY2(!nodes.isEmpty(), qPrintable(problem));
        const Node* window = windowHolding(nodes, marker);
        QVERIFY2(window, qPrintable(marker));
        QCOMPARE(window->role, role);
        // The web page has a tree of its own, Chromium's, checked below.
        const Node* page = nodeNamed(nodes, *window, QStringLiteral("Web page"));
        int focusable = 0;
        for (const Node& n : nodes) {
            if (!isBelow(n, *window) || (page && isBelow(n, *page)) ||
                !n.states.contains("focusable") || !n.states.contains("showing"))
                continue;
            ++focusable;
            QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(describe(n)));
            QVERIFY2(!n.name.endsWith(QLatin1Char(':')), qPrintable(describe(n)));
        }
        QVERIFY2(focusable >= fewest, qPrintable(QString::number(focusable)));
    }

    // A screen reader follows one focus: wherever the author puts it, in a
    // control or in the page, the program's own widgets report it on that
    // one control alone.
    void oneObjectHasTheFocus_data()
    {
        QTest::addColumn<QString>("target"); // the object name of the widget given the focus
        QTest::addColumn<QString>("named");  // its name as a screen reader reads it
        QTest::newRow("a button") << "nextSiteButton"
                                  << "Next Site";
        QTest::newRow("the address box") << "addressEdit"
                                         << "Address";
        QTest::newRow("the page") << "browserView"
                                  << "Web page";
    }
    void oneObjectHasTheFocus()
    {
        QFETCH(QString, target);
        QFETCH(QString, named);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* widget = f.findChild<QWidget*>(target);
        QVERIFY(widget);
        // The page takes the focus through the browser's own child widget.
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());
        QString problem;
        const QList<Node> nodes = readTree(&problem);
        QVERIFY2(!nodes.isEmpty(), qPrintable(problem));
        const Node* window = windowHolding(nodes, QStringLiteral("Next Site"));
        QVERIFY(window);
        const Node* page = nodeNamed(nodes, *window, QStringLiteral("Web page"));
        QVERIFY(page);
        QStringList focused;
        QStringList focusedInPage;
        for (const Node& n : nodes) {
            if (n.states.contains("focused"))
                (isBelow(n, *page) ? focusedInPage : focused).append(describe(n));
        }
        QVERIFY2(focused.size() == 1, qPrintable(focused.join(QStringLiteral("; "))));
        QVERIFY2(focused.first().contains(QLatin1Char('"') + named + QLatin1Char('"')),
                 qPrintable(focused.first()));
        // Qt WebEngine 6.4 reports the page's document as focused whenever
        // nothing inside the page has the focus, even while a control
        // outside the page has it; this marks the day it no longer does.
        if (target != QLatin1String("browserView"))
            QEXPECT_FAIL("", "Qt WebEngine calls its document focused while the page is not",
                         Continue);
        QVERIFY2(focusedInPage.isEmpty() == (target != QLatin1String("browserView")),
                 qPrintable(focusedInPage.join(QStringLiteral("; "))));
    }

    // Every top-level window a screen reader lists is one of the program's
    // windows, named by its title: no hidden helper window of a library.
    void everyWindowInTheTreeHasItsTitle()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        f.showArticleEditor();
        f.showAboutWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&t.aboutWindow()));
        QString problem;
        const QList<Node> nodes = readTree(&problem);
        QVERIFY2(!nodes.isEmpty(), qPrintable(problem));
        QStringList titles;
        for (const QWindow* w : QGuiApplication::topLevelWindows())
            titles.append(w->title());
        for (const Node& n : nodes) {
            if (n.path.size() != 1)
                continue;
            QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(describe(n)));
            QVERIFY2(n.name != QLatin1String("Offscreen"), qPrintable(describe(n)));
            QVERIFY2(titles.contains(n.name), qPrintable(describe(n)));
        }
    }

    // Every control of the main window and the article editor says what it
    // does, over AT-SPI as a screen reader gets it.
    void everyControlSaysWhatItDoes_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::newRow("main window") << "Next Site";
        QTest::newRow("article editor") << "Configure Quillcast";
    }
    void everyControlSaysWhatItDoes()
    {
        QFETCH(QString, marker);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        f.showArticleEditor();
        QVERIFY(QTest::qWaitForWindowExposed(&t.articleEditor()));
        QString problem;
        const QList<Node> nodes = readTree(&problem);
        QVERIFY2(!nodes.isEmpty(), qPrintable(problem));
        const Node* window = windowHolding(nodes, marker);
        QVERIFY2(window, qPrintable(marker));
        const Node* page = nodeNamed(nodes, *window, QStringLiteral("Web page"));
        int described = 0;
        for (const Node& n : nodes) {
            if (!isBelow(n, *window) || (page && isBelow(n, *page)) ||
                !n.states.contains("focusable") || !n.states.contains("showing") ||
                n.role == QLatin1String("list item"))
                continue;
            QVERIFY2(!n.description.trimmed().isEmpty(), qPrintable(describe(n)));
            ++described;
        }
        QVERIFY(described >= 8);
    }

    // Each new status line reaches a screen reader as the status label's
    // name, announced when it comes, the same line again included; it is
    // read there as the page's words, not as markup.
    void eachStatusLineIsAnnounced()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        static QList<QAccessible::Event> announced;
        static QObject* label = nullptr;
        announced.clear();
        label = f.statusLabel;
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->object() == label)
                announced.append(event->type());
        });
        const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
        for (int time = 1; time <= 2; ++time) {
            f.previousSite();
            QCOMPARE(announced.count(QAccessible::Alert), time);
            QVERIFY(announced.count(QAccessible::NameChanged) >= time);
        }
        QAccessible::installUpdateHandler(nullptr);
        f.openSite(QStringLiteral("see http: <b>here</b>"));
        QString problem;
        const QList<Node> nodes = readTree(&problem);
        QVERIFY2(!nodes.isEmpty(), qPrintable(problem));
        const Node* window = windowHolding(nodes, QStringLiteral("Next Site"));
        QVERIFY(window);
        QVERIFY(nodeNamed(
            nodes, *window,
            QStringLiteral(
                "This entry is no web address and cannot be opened: see http: <b>here</b>")));
    }

    void thePositionAndTheLinksReadAsTheyShould()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2, 3}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        // Two steps from the start reach the second of the three sites written above.
        f.nextSite();
        f.nextSite();
        // The tree is a snapshot, so the position must have changed before it is read.
        QTRY_COMPARE(f.currentLabel->text(), QStringLiteral("2"));
        QString problem;
        const QList<Node> nodes = readTree(&problem);
        QVERIFY2(!nodes.isEmpty(), qPrintable(problem));
        const Node* window = windowHolding(nodes, QStringLiteral("Next Site"));
        QVERIFY(window);
        // The label shows a bare "2"; its accessible name has to give the whole position.
        QVERIFY(nodeNamed(nodes, *window, QStringLiteral("Site 2 of 3")));
        const Node* link = nodeNamed(nodes, *window,
                                     QStringLiteral("Click here to report a bad site or add a "
                                                    "new one"));
        QVERIFY(link);
        QCOMPARE(link->role, QStringLiteral("link"));
        QVERIFY(link->states.contains("focusable"));
    }

    void theArticlePageShowsItsFieldsWithTheirValues()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        editor.titleEdit->setText(QStringLiteral("Reading aloud with ease"));
        editor.summaryEdit->setText(QStringLiteral("A summary a screen reader can read"));
        editor.bodyEdit->setText(QStringLiteral("The body of the article."));
        editor.keywordsEdit->setText(QStringLiteral("speech, reading"));
        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_COMPARE_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
            editor.titleEdit->text(), 10000);

        // Chromium builds the page's tree as it is asked for: read until
        // the fields are there.
        QList<Node> nodes;
        QString problem;
        const QStringList wanted{editor.titleEdit->text(), editor.summaryEdit->toPlainText(),
                                 editor.bodyEdit->toPlainText(), editor.keywordsEdit->text()};
        const auto fieldWith = [&](const QString& value) -> const Node* {
            for (const Node& n : nodes)
                if (n.role == QLatin1String("text") && n.states.contains("editable") &&
                    n.text == value)
                    return &n;
            return nullptr;
        };
        const auto allThere = [&] {
            for (const QString& value : wanted)
                if (!fieldWith(value))
                    return false;
            return true;
        };
        // Not checked here: the checks below say which field is missing.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                if (allThere())
                    return true;
                nodes = readTree(&problem);
                return allThere();
            },
            10000));
        QVERIFY2(!nodes.isEmpty(), qPrintable(problem));
        const Node* window = windowHolding(nodes, QStringLiteral("Next Site"));
        QVERIFY(window);
        const Node* view = nodeNamed(nodes, *window, QStringLiteral("Web page"));
        QVERIFY(view);
        for (const QString& value : wanted) {
            const Node* field = fieldWith(value);
            QVERIFY2(field, qPrintable(value));
            QVERIFY2(isBelow(*field, *view), qPrintable(describe(*field)));
        }
        // The page's own document is there, named by its title.
        bool document = false;
        for (const Node& n : nodes)
            document = document || (isBelow(n, *view) && n.role.startsWith("document") &&
                                    n.name == QStringLiteral("Site 1 - Submit Articles"));
        QVERIFY(document);
    }

private:
    // One program whose site list has a mark of every kind, in sites 1 to 7
    // (site 8 has none), its tree read once for every row that looks at it.
    void readMarkedList()
    {
        // m_marked is set before the first check below. If the setup fails, later rows return here
        // and fail on the empty tree instead of starting the program again.
        if (m_marked)
            return;
        m_marked = std::make_unique<E2eApp>();
        E2eApp& t = *m_marked;
        // A failed QVERIFY leaves only this function, so the caller has to ask currentTestFailed()
        // before it goes on.
        QVERIFY(t.startSimulator({"--sites", "8"}));
        QVERIFY(t.writeFreshData({1, 2, 3, 4, 5, 6, 7, 8}, "An article\r\n"));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        SiteJournal& sj = t.app->siteJournal();
        Journal* journal = sj.journal();
        QVERIFY(journal);
        const QString article = sj.articleKey();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto key = [&](int k) { return entrySite(t.sim.siteUrl(k)); };
        // Site 1 gets two events, and its row expects both in one description: the submission
        // first, then the site's answer.
        QVERIFY(journal->record(article, key(1), JournalEvent::Submitted, now));
        QVERIFY(journal->record(article, key(1), JournalEvent::Answered, now, {}, "Thank you"));
        QVERIFY(journal->record(article, key(2), JournalEvent::Failed, now, {}, "HTTP 500"));
        QVERIFY(journal->record(article, key(3), JournalEvent::Filled, now));
        sj.recordCheck(t.sim.siteUrl(4), "dead", "connection refused");
        sj.recordCheck(t.sim.siteUrl(5), "moved", "127.1.0.6");
        sj.recordCheck(t.sim.siteUrl(6), "not-directory", QString());
        sj.recordCheck(t.sim.siteUrl(7), "alive", QString());
        // Written behind the journal's back: each site is read again.
        for (int k : {1, 2, 3})
            sj.siteChanged(key(k));
        sj.flushChecks();
        sj.refresh();
        f.showArticleEditor();
        // The list of sites is in this window, and the tree is read just once, so the window must
        // be up by now.
        QVERIFY(QTest::qWaitForWindowExposed(&t.articleEditor()));
        m_markedTree = readTree(&m_markedProblem);
    }

    // Kept after the tree is read, because the rows still ask its simulator for the site
    // addresses.
    std::unique_ptr<E2eApp> m_marked;
    QList<Node> m_markedTree;
    QString m_markedProblem;

private slots:
    // starts and contains pin down two pieces of each description and leave the rest open, such as
    // what follows "(checked ". Two empty texts mean that the description must be empty.
    void eachMarkShowsInItsEntrysDescription_data()
    {
        QTest::addColumn<int>("site");
        QTest::addColumn<QString>("starts");   // how the description starts
        QTest::addColumn<QString>("contains"); // and what else it says
        QTest::newRow("submitted") << 1 << "Submitted " << QString::fromUtf8(" — Thank you");
        QTest::newRow("submission failed")
            << 2 << "Submission failed " << QString::fromUtf8(" — HTTP 500");
        QTest::newRow("filled") << 3 << "Filled "
                                << ", not submitted";
        QTest::newRow("dead") << 4 << "Dead: connection refused"
                              << "(checked ";
        QTest::newRow("moved") << 5 << "Moved to 127.1.0.6"
                               << "(checked ";
        QTest::newRow("not a directory") << 6 << "Not a directory"
                                         << "(checked ";
        QTest::newRow("alive") << 7 << "Alive"
                               << "(checked ";
        QTest::newRow("nothing known") << 8 << QString() << QString();
    }
    void eachMarkShowsInItsEntrysDescription()
    {
        QFETCH(int, site);
        QFETCH(QString, starts);
        QFETCH(QString, contains);
        readMarkedList();
        if (QTest::currentTestFailed())
            return;
        const QList<Node>& nodes = m_markedTree;
        QVERIFY2(!nodes.isEmpty(), qPrintable(m_markedProblem));
        const Node* window = windowHolding(nodes, QStringLiteral("Configure Quillcast"));
        QVERIFY(window);
        // The first list in document order below the editor's window is taken; !list keeps later
        // ones from replacing it.
        const Node* list = nullptr;
        for (const Node& n : nodes)
            if (!list && n.role == QLatin1String("list") && isBelow(n, *window))
                list = &n;
        QVERIFY(list);
        const Node* entry = nodeNamed(nodes, *list, m_marked->sim.siteUrl(site));
        QVERIFY2(entry, qPrintable(m_marked->sim.siteUrl(site)));
        // Every text starts with the empty one, so startsWith() would accept any description here;
        // the row for site 8 needs a comparison of its own.
        if (starts.isEmpty()) {
            QCOMPARE(entry->description, QString());
            return;
        }
        QVERIFY2(entry->description.startsWith(starts), qPrintable(entry->description));
        QVERIFY2(entry->description.contains(contains), qPrintable(entry->description));
    }
};

QTEST_MAIN(TestAtspiE2e)
#include "atspi_e2e.moc"
