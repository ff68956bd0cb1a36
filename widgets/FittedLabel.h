#pragma once

#include <QLabel>

namespace quillcast {

// A single-line label whose text shows whole: where the text is wider than
// the label, the label's face is made smaller until it fits, but not below
// a readable size (see smallestReadable()).
class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FittedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setText(const QString& text);

signals:
    // The text set by setText() differs from the one before.
    void textChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QFont m_baseFont;
    bool m_fitting = false;
};

} // namespace quillcast
