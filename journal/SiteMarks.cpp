/*
 * Turns the journal's record of an article at one site into what a list can show: a single kind of
 * mark, an icon for that kind and a multi-line tool tip. markKind() reduces the record's times and
 * its latest site check to one kind, which markIcon() uses as an index into icons drawn on the
 * first call. markToolTip() reads the same record but keeps more of it, so a fact outranked in the
 * mark can still appear there. The last two functions walk the entries' site keys and ask only
 * whether a submission time is set. The icons are the only state kept between calls.
 */
#include "journal/SiteMarks.h"

#include "journal/SiteState.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace quillcast {

namespace {

QString shortTime(const QDateTime& at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The text arrives as a variable, which the translation tools cannot collect, so each caller wraps
// its literal in QT_TRANSLATE_NOOP. The context there must equal the one here, or the lookup finds
// nothing and the English text shows.
QString marks(const char* text)
{
    return QCoreApplication::translate("quillcast::SiteMarks", text);
}

// Every reason the program stores, as it stores it: the browser's for a
// submission that got no page, the submission recorder's own, and the site
// check's. %1 stands for an HTTP status. A reason added where one is made
// belongs here too, or it shows untranslated.
const char* const kStoredReasons[] = {
    // A submission that brought no page.
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "no answer: connection refused"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "no answer: the connection was closed"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "no answer: unknown host"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "no answer: timed out"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "no page in answer"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "no page in answer (HTTP %1)"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "the answer came from another site"),
    // Both: an HTTP error status.
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "HTTP %1"),
    // A site the check found dead.
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "connection refused"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "connection closed"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "host not found"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "timed out"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "TLS failure"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "network unavailable"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "proxy failure"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "bad answer"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "no answer"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "network error"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "headers too long"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "redirect to a non-web address"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "too many redirects"),
    QT_TRANSLATE_NOOP("quillcast::StoredReason", "not a web address"),
};

// Gives an empty string when the record has no check state or one whose name is not known;
// markToolTip() then leaves the line out.
QString checkText(const SiteRecord& r)
{
    const QString checked = r.checkedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    const std::optional<SiteState> state = siteStateFromName(r.checkState);
    if (!state)
        return {};
    switch (*state) {
    case SiteState::Alive:
        return marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Alive (checked %1)")).arg(checked);
    case SiteState::NotDirectory:
        return marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Not a directory (checked %1)"))
            .arg(checked);
    // The host is a site's word, the reason the journal's: each goes in as
    // it is, however it reads.
    case SiteState::Moved:
        // Both values go in with one arg() call, which replaces the markers in a single pass.
        // Chained calls would put the date into a detail that itself contains "%2".
        return marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Moved to %1 (checked %2)"))
            .arg(r.checkDetail, checked);
    case SiteState::Dead:
        return marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Dead: %1 (checked %2)"))
            .arg(shownReason(r.checkDetail), checked);
    }
    return {};
}

} // namespace

// The order of the tests is the ranking: a submission outranks everything, then come refusal or
// failure, a dead site, a fill, and last the other check results.
MarkKind markKind(const SiteRecord& r)
{
    if (r.submittedAt.isValid())
        return MarkKind::Submitted;
    // The later of a refusal and a failure says where the article stands.
    if (r.refusedAt.isValid() && !(r.failedAt.isValid() && r.failedAt > r.refusedAt))
        return MarkKind::Refused;
    // Reached when there is no refusal or the failure is later: refused at 10:00 and failed at
    // 10:05 gives Failed. With both at 10:00 the refusal wins, the same tie rule as in the
    // journal's totals.
    if (r.failedAt.isValid())
        return MarkKind::Failed;
    // An unknown name leaves this empty, and an empty optional equals none of the states below, so
    // the record is then judged by its fill time alone.
    const std::optional<SiteState> state = siteStateFromName(r.checkState);
    // Tested before the fill, so an article filled in at a site since found dead is marked Dead;
    // the tool tip still gives the fill time.
    if (state == SiteState::Dead)
        return MarkKind::Dead;
    if (r.filledAt.isValid())
        return MarkKind::Filled;
    if (state == SiteState::Moved || state == SiteState::NotDirectory)
        return MarkKind::Doubtful;
    if (state == SiteState::Alive)
        return MarkKind::Alive;
    return MarkKind::None;
}

// Compares the stored English text with each known reason and returns its translation. Reasons
// without a marker must match whole.
QString shownReason(const QString& stored)
{
    for (const char* reason : kStoredReasons) {
        const QString text = QString::fromLatin1(reason);
        const qsizetype at = text.indexOf(QLatin1String("%1"));
        if (at < 0) {
            if (stored == text)
                return QCoreApplication::translate("quillcast::StoredReason", reason);
            continue;
        }
        // The status between the text's two ends.
        const qsizetype tail = text.size() - at - 2;
        // The length test demands at least one character for the number and keeps the two ends
        // from overlapping. "HTTP " alone stops here; otherwise its empty number would pass the
        // digit test below.
        if (stored.size() <= at + tail || !stored.startsWith(QStringView(text).left(at)) ||
            !stored.endsWith(QStringView(text).right(tail)))
            continue;
        // For "no page in answer (HTTP 502)" the marker is at 24 and the tail is one character, so
        // this takes 28 - 24 - 1 = 3 characters: "502".
        const QString number = stored.mid(at, stored.size() - at - tail);
        if (number.size() <= 3 &&
            std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
            return QCoreApplication::translate("quillcast::StoredReason", reason).arg(number);
    }
    // Anything unmatched is shown as stored, including a status of more than three digits.
    return stored;
}

QString markToolTip(const SiteRecord& r)
{
    // Answer titles come from web pages: they are joined on as they are,
    // never made part of a text that is filled in.
    const QString dash = QStringLiteral(" \u2014 ");
    QStringList lines;
    // A submission hides earlier refusals and failures, as it does in markKind().
    if (r.submittedAt.isValid()) {
        QString line = marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Submitted %1"))
                           .arg(shortTime(r.submittedAt));
        if (!r.answerTitle.isEmpty())
            line += dash + r.answerTitle;
        lines.append(line);
    } else {
        // Both, when both happened: the later first.
        QStringList outcomes;
        if (r.refusedAt.isValid()) {
            // The site's own words, as plain text.
            QString line = marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Refused %1"))
                               .arg(shortTime(r.refusedAt));
            if (!r.refusal.isEmpty())
                line += dash + r.refusal;
            outcomes.append(line);
        }
        if (r.failedAt.isValid()) {
            QString line = marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Submission failed %1"))
                               .arg(shortTime(r.failedAt));
            if (!r.failure.isEmpty())
                line += dash + shownReason(r.failure);
            // The same comparison as in markKind(), so the first line agrees with the mark; at
            // equal times the refusal stays first.
            if (r.refusedAt.isValid() && r.failedAt > r.refusedAt)
                outcomes.prepend(line);
            else
                outcomes.append(line);
        }
        lines += outcomes;
    }
    // This line can follow a refusal or failure, since neither counts as a submission.
    if (!r.submittedAt.isValid() && r.filledAt.isValid())
        lines.append(marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Filled %1, not submitted"))
                         .arg(shortTime(r.filledAt)));
    if (r.signedUpAt.isValid())
        lines.append(marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Signed up %1"))
                         .arg(shortTime(r.signedUpAt)));
    if (r.loggedInAt.isValid())
        lines.append(marks(QT_TRANSLATE_NOOP("quillcast::SiteMarks", "Logged in %1"))
                         .arg(shortTime(r.loggedInAt)));
    if (const QString check = checkText(r); !check.isEmpty())
        lines.append(check);
    // A record with nothing to tell gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

QIcon markIcon(MarkKind kind)
{
    // Colour is not all: a tick and a cross tell the two that matter most
    // apart without it.
    enum class Glyph
    {
        None,
        Tick,
        Cross,
        Exclamation,
        Bar
    };
    // An invalid colour skips the drawing and leaves transparent pixmaps, so None still has an
    // icon of the usual sizes.
    const auto badge = [](QColor colour, Glyph glyph = Glyph::None) {
        QIcon icon;
        for (const int size : {16, 32}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            if (colour.isValid()) {
                QPainter painter(&pixmap);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(colour.darker(150), size / 16.0));
                painter.setBrush(colour);
                // At size 16 the inset is 1.6 and the disc 12.8 wide, which leaves room for the
                // outline, half of which falls outside the disc.
                const qreal inset = size * 0.1;
                const QRectF disc(inset, inset, size - 2 * inset, size - 2 * inset);
                painter.drawEllipse(disc);
                painter.setPen(QPen(Qt::white, size / 10.0, Qt::SolidLine, Qt::RoundCap));
                // Maps fractions of the disc to pixels, so one set of glyph coordinates serves
                // both sizes: at(0.5, 0.5) is (8, 8) at size 16.
                const auto at = [&disc](qreal x, qreal y) {
                    return QPointF(disc.left() + x * disc.width(), disc.top() + y * disc.height());
                };
                if (glyph == Glyph::Tick)
                    painter.drawPolyline(
                        QList<QPointF>{at(0.25, 0.5), at(0.45, 0.7), at(0.75, 0.3)});
                if (glyph == Glyph::Cross) {
                    painter.drawLine(at(0.3, 0.3), at(0.7, 0.7));
                    painter.drawLine(at(0.7, 0.3), at(0.3, 0.7));
                }
                if (glyph == Glyph::Bar) // a no-entry sign: turned away
                    painter.drawLine(at(0.25, 0.5), at(0.75, 0.5));
                if (glyph == Glyph::Exclamation) {
                    painter.drawLine(at(0.5, 0.22), at(0.5, 0.55));
                    // The pen's round cap makes this point a round dot as wide as the stroke.
                    painter.drawPoint(at(0.5, 0.76));
                }
            }
            icon.addPixmap(pixmap);
        }
        return icon;
    };
    // Drawn once: the list asks for an entry's icon at every repaint.
    static const QIcon icons[] = {
        badge(QColor()),                                     // None
        badge(QColor(0x2e, 0x9d, 0x3f), Glyph::Tick),        // Submitted
        badge(QColor(0xd3, 0x2f, 0x2f), Glyph::Cross),       // Dead
        badge(QColor(0xf2, 0xb1, 0x1a)),                     // Filled
        badge(QColor(0x8a, 0x8a, 0x8a)),                     // Doubtful
        badge(QColor(0x5b, 0x9b, 0xd5)),                     // Alive
        badge(QColor(0xe6, 0x5c, 0x00), Glyph::Exclamation), // Failed
        badge(QColor(0x7b, 0x1f, 0xa2), Glyph::Bar),         // Refused
    };
    // The kind's value is the index, so the array must keep the order of MarkKind's enumerators
    // and have an entry for each; a new kind needs its badge at the matching place.
    return icons[static_cast<int>(kind)];
}

// Searches after `position` without wrapping round and returns -1 when nothing is left. A position
// of -1 or lower starts at the first entry. A site with no record counts as unsubmitted, and so
// does one that refused or failed.
int nextUnsubmitted(int position, const QStringList& entrySites,
                    const QHash<QString, SiteRecord>& records)
{
    for (int i = std::max(position + 1, 0); i < entrySites.size(); ++i) {
        const auto it = records.constFind(entrySites.at(i));
        if (it == records.cend() || !it->submittedAt.isValid())
            return i;
    }
    return -1;
}

// Counts entries, not distinct sites: a submitted site listed twice adds two.
int submittedCount(const QStringList& entrySites, const QHash<QString, SiteRecord>& records)
{
    int count = 0;
    for (const QString& site : entrySites) {
        const auto it = records.constFind(site);
        if (it != records.cend() && it->submittedAt.isValid())
            ++count;
    }
    return count;
}

} // namespace quillcast
