#pragma once

#include <QWidget>

namespace quillcast {

// A slim bar that shows how far a page has loaded. It lies along the top
// edge of the widget it follows and shows only while a page loads.
class LoadingBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 3; // pixels

    // Follows `target`, a sibling: same left, top and width.
    LoadingBar(QWidget* target, QWidget* parent);

    int progress() const { return m_progress; }

    void start();
    void setProgress(int percent);
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QWidget* m_target;
    int m_progress = 0;
};

} // namespace quillcast
