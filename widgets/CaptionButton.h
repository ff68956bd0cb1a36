#pragma once

#include <QPushButton>

class QLabel;

namespace quillcast {

// A push button whose caption wraps onto further lines where it is wider
// than the button. "&" marks the access key, "&&" shows one ampersand.
class CaptionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // The narrowest the button can be with every word of its caption whole
    // at the smallest face the caption may take.
    int narrowestWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Makes the caption's face smaller where its widest word would not fit
    // the button, so no word is cut.
    void fitCaption();

    QString m_caption;
    QLabel* m_label;
};

// The caption as rich text: the access key underlined, "&&" as "&".
QString captionToHtml(const QString& caption);
// The caption as it reads: the access key's mark gone, "&&" as "&".
QString shownCaption(const QString& caption);

} // namespace quillcast
