#pragma once

#include <QObject>
#include <QString>

namespace quillcast {

// One line that says what Quillcast just did on the page or in the list:
// the article filled, the sign-up sent, a site's refusal, the end of the
// list. The main window shows it, and screen readers are told of each new
// line, so nothing of it needs a dialog.
class StatusLine : public QObject
{
    Q_OBJECT
public:
    explicit StatusLine(QObject* parent = nullptr);

    // A new line; said again when it repeats the last one, as the same
    // thing happened again (the end of the list reached once more).
    void say(const QString& text);
    QString text() const { return m_text; }

signals:
    void changed(const QString& text);

private:
    QString m_text;
};

} // namespace quillcast
