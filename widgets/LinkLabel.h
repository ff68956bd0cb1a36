#pragma once

#include <QLabel>

namespace quillcast {

// A label that acts as a hyperlink: blue, underlined text under a pointing
// hand. A left click on it, or Space while it has the keyboard focus, emits
// clicked(). It takes the focus by Tab only and then shows a focus mark.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace quillcast
