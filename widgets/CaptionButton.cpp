/*
 * Draws a button's caption with a child rich text label, since a push button does not wrap its own
 * text. setCaption() gives the label rich text, the shortcut its mnemonic and the accessible name
 * the plain words. fitCaption() then picks the label's face from those words and the label's size,
 * and runs again on a resize or font change.
 */
#include "widgets/CaptionButton.h"

#include "widgets/ReadableFace.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QTextDocument>
#include <cmath>

namespace quillcast {

// A "&" at the very end marks no letter, so it is escaped and shown as it is.
QString captionToHtml(const QString& caption)
{
    QString html;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            const QChar next = caption.at(++i);
            if (next == QLatin1Char('&'))
                html += QStringLiteral("&amp;");
            else
                html +=
                    QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
            continue;
        }
        html += QString(c).toHtmlEscaped();
    }
    return html;
}

QString shownCaption(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size())
            shown += caption.at(++i); // "&&" is one ampersand, "&x" is x
        else
            shown += c;
    }
    return shown;
}

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(parent), m_label(new QLabel(this))
{
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    // The label covers the button, which gets its clicks only if they pass through.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCaption(caption);
}

void CaptionButton::setCaption(const QString& caption)
{
    m_caption = caption;
    m_label->setText(captionToHtml(caption));
    setShortcut(QKeySequence::mnemonic(caption));
    // fitCaption() splits this name into words, so it must be set first.
    setAccessibleName(shownCaption(caption).simplified());
    fitCaption();
}

namespace {

constexpr int kLabelMargin = 2; // pixels between the frame and the caption

} // namespace

// The caption wraps between words, so the widest word sets the width: at 50.3 pixels it gives 51 +
// 1 + 2 * 2 = 56.
int CaptionButton::narrowestWidth() const
{
    // The smallest face fitCaption() steps down to.
    QFont face = font();
    const qreal smallest = smallestReadable(face.pointSizeF());
    while (face.pointSizeF() - 0.25 >= smallest)
        face.setPointSizeF(face.pointSizeF() - 0.25);
    const QString shown = shownCaption(m_caption);
    const QFontMetricsF metrics(face);
    qreal widest = 0;
    for (const QString& word : shown.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    // A pixel more: the label lays its rich text out a fraction wider than
    // the metrics measure it.
    return int(std::ceil(widest)) + 1 + 2 * kLabelMargin;
}

// Starts from the button's own font on every call, so a caption made smaller grows again when
// there is room. At the smallest face it stops, whether or not the caption fits.
void CaptionButton::fitCaption()
{
    const qreal room = m_label->width();
    const QStringList words = accessibleName().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QFont face = font();
    const qreal smallest = smallestReadable(face.pointSizeF());
    const auto widest = [&] {
        const QFontMetricsF metrics(face);
        qreal w = 0;
        for (const QString& word : words)
            w = qMax(w, metrics.horizontalAdvance(word));
        return w;
    };
    // The lines the words wrap into must fit the label's height as well.
    const auto tallerThanRoom = [&] {
        QTextDocument document;
        // The document's default margin would add to the measured height.
        document.setDocumentMargin(0);
        document.setDefaultFont(face);
        document.setHtml(m_label->text());
        document.setTextWidth(room);
        return document.size().height() > m_label->contentsRect().height();
    };
    while (face.pointSizeF() - 0.25 >= smallest && (widest() > room || tallerThanRoom()))
        face.setPointSizeF(face.pointSizeF() - 0.25);
    // Set on the label only: font() stays the size to start from, and no FontChange comes back to
    // the button.
    m_label->setFont(face);
}

void CaptionButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Placed before the fit, which measures the label.
    m_label->setGeometry(rect().adjusted(kLabelMargin, 1, -kLabelMargin, -1));
    fitCaption();
}

void CaptionButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_label->setEnabled(isEnabled());
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

} // namespace quillcast
