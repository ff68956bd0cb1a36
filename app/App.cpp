#include "app/App.h"

#include "about/FrmAbout.h"
#include "app/Form1.h"
#include "article/Form2.h"
#include "platform/Browser.h"
#include "registration/Form3.h"
#include "sitelist/FeedReader.h"
#include "sitelist/SiteListBox.h"

#include <QEvent>
#include <QUrl>

namespace quillcast {

namespace {

// Forgets a window the moment it closes, so that the next reference creates
// it anew even before the closed one has been deleted.
template <typename W> class ForgetOnClose : public QObject
{
public:
    ForgetOnClose(QPointer<W>& slot, QObject* parent) : QObject(parent), m_slot(slot) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && m_slot == watched)
            m_slot = nullptr;
        return false;
    }

private:
    QPointer<W>& m_slot;
};

} // namespace

App::App(Settings settings, Services services)
    : m_settings(std::move(settings)), m_services(std::move(services))
{
}

App::~App()
{
    // The main window holds the browser, whose pages go before the profile
    // that outlives this object.
    delete m_about.data();
    delete m_form3.data();
    delete m_form2.data();
    delete m_form1.data();
}

Form1& App::form1()
{
    if (!m_form1) {
        m_form1 = new Form1(*this);
        m_form1->Form_Load();
    }
    return *m_form1;
}

Form2& App::form2()
{
    if (!m_form2) {
        Form2::Hooks hooks;
        hooks.navigate = [this](const QString& url) { form1().browser().navigate(url); };
        hooks.refreshFromFeed = [this] { myFunction(m_settings.feedUrl()); };
        m_form2 = new Form2(m_settings, m_services.toolkit, std::move(hooks));
        m_form2->setAttribute(Qt::WA_DeleteOnClose);
        m_form2->Form_Load();
    }
    return *m_form2;
}

Form3& App::form3()
{
    if (!m_form3) {
        m_form3 = new Form3(m_settings, m_services.secrets);
        m_form3->setAttribute(Qt::WA_DeleteOnClose);
        m_form3->installEventFilter(new ForgetOnClose<Form3>(m_form3, m_form3));
        m_form3->Form_Load();
    }
    return *m_form3;
}

FrmAbout& App::frmAbout()
{
    if (!m_about) {
        m_about =
            new FrmAbout(m_settings, m_services.toolkit, m_services.shell, m_services.registry);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
        m_about->installEventFilter(new ForgetOnClose<FrmAbout>(m_about, m_about));
        m_about->Form_Load();
    }
    return *m_about;
}

void App::shutdown()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    if (m_about)
        m_about->close();
    if (m_form3)
        m_form3->close();
    if (m_form2)
        m_form2->closeForGood();
    if (m_form1)
        m_form1->close();
}

void App::myFunction(const QString& sXML)
{
    FeedReader::myFunction(*this, sXML);
}

AccountDetails App::accountDetails()
{
    Form3& f = form3();
    AccountDetails d;
    d.email = f.Text1->text();
    d.password = f.Text2->text();
    d.penName = f.Text11->text();
    d.firstName = f.Text3->text();
    d.lastName = f.Text4->text();
    d.address1 = f.Text5->text();
    d.address2 = f.Text6->text();
    d.city = f.Text7->text();
    d.state = f.Text8->text();
    d.countryId = f.countryIdentifier();
    d.phone = f.Text9->text();
    d.fax = f.Text10->text();
    d.consent = f.consent() == 1;
    return d;
}

QStringList App::siteHosts()
{
    QStringList hosts;
    const SiteListBox& list = *form2().List1;
    for (int i = 0; i < list.count(); ++i) {
        const QString host = normalizedHost(QUrl::fromUserInput(list.entry(i).trimmed()).host());
        if (!host.isEmpty())
            hosts.append(host);
    }
    hosts.removeDuplicates();
    return hosts;
}

} // namespace quillcast
