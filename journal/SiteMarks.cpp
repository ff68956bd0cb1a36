#include "journal/SiteMarks.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

namespace quillcast {

namespace {

QString shortTime(const QDateTime& at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString checkText(const SiteRecord& r)
{
    QString text;
    if (r.checkState == QLatin1String("alive"))
        text = QCoreApplication::translate("quillcast::SiteMarks", "Alive");
    else if (r.checkState == QLatin1String("not-directory"))
        text = QCoreApplication::translate("quillcast::SiteMarks", "Not a directory");
    else if (r.checkState == QLatin1String("moved"))
        text = QCoreApplication::translate("quillcast::SiteMarks", "Moved to ") + r.checkDetail;
    else if (r.checkState == QLatin1String("dead"))
        text = QCoreApplication::translate("quillcast::SiteMarks", "Dead: ") + r.checkDetail;
    else
        return {};
    return text + QCoreApplication::translate("quillcast::SiteMarks", " (checked ") +
           r.checkedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')');
}

} // namespace

MarkKind markKind(const SiteRecord& r)
{
    if (r.submittedAt.isValid())
        return MarkKind::Submitted;
    if (r.failedAt.isValid())
        return MarkKind::Failed;
    if (r.checkState == QLatin1String("dead"))
        return MarkKind::Dead;
    if (r.filledAt.isValid())
        return MarkKind::Filled;
    if (r.checkState == QLatin1String("moved") || r.checkState == QLatin1String("not-directory"))
        return MarkKind::Doubtful;
    if (r.checkState == QLatin1String("alive"))
        return MarkKind::Alive;
    return MarkKind::None;
}

QString markToolTip(const SiteRecord& r)
{
    QStringList lines;
    if (r.submittedAt.isValid()) {
        QString line = QCoreApplication::translate("quillcast::SiteMarks", "Submitted ") +
                       shortTime(r.submittedAt);
        if (!r.answerTitle.isEmpty())
            line += QStringLiteral(" \u2014 ") + r.answerTitle;
        lines.append(line);
    } else if (r.failedAt.isValid()) {
        QString line = QCoreApplication::translate("quillcast::SiteMarks", "Submission failed ") +
                       shortTime(r.failedAt);
        if (!r.failure.isEmpty())
            line += QStringLiteral(" \u2014 ") + r.failure;
        lines.append(line);
    }
    if (!r.submittedAt.isValid() && r.filledAt.isValid())
        lines.append(QCoreApplication::translate("quillcast::SiteMarks", "Filled ") +
                     shortTime(r.filledAt) +
                     QCoreApplication::translate("quillcast::SiteMarks", ", not submitted"));
    if (r.signedUpAt.isValid())
        lines.append(QCoreApplication::translate("quillcast::SiteMarks", "Signed up ") +
                     shortTime(r.signedUpAt));
    if (r.loggedInAt.isValid())
        lines.append(QCoreApplication::translate("quillcast::SiteMarks", "Logged in ") +
                     shortTime(r.loggedInAt));
    if (const QString check = checkText(r); !check.isEmpty())
        lines.append(check);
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
        Exclamation
    };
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
                const qreal inset = size * 0.1;
                const QRectF disc(inset, inset, size - 2 * inset, size - 2 * inset);
                painter.drawEllipse(disc);
                painter.setPen(QPen(Qt::white, size / 10.0, Qt::SolidLine, Qt::RoundCap));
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
                if (glyph == Glyph::Exclamation) {
                    painter.drawLine(at(0.5, 0.22), at(0.5, 0.55));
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
    };
    return icons[static_cast<int>(kind)];
}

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
