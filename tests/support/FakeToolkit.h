#pragma once

#include "platform/Toolkit.h"

#include <QList>

namespace quillcast::test {

// Records every message box and beep; message boxes are answered from a
// queue (OK, or the box's first button, when the queue is empty).
class FakeToolkit : public Toolkit
{
public:
    QList<Message> shown;
    QList<Answer> answers;
    int beeps = 0;

    Answer messageBox(const Message& message) override
    {
        shown.append(message);
        if (!answers.isEmpty())
            return answers.takeFirst();
        switch (message.buttons) {
        case Buttons::YesNo:
            return Answer::Yes;
        case Buttons::SaveDiscardCancel:
            return Answer::Save;
        default:
            return Answer::Ok;
        }
    }
    void beep() override { ++beeps; }
    // The save-file dialog answers with this path (empty: cancelled).
    QString savePath;
    QString saveFileName(const QString&, const QString&, const QString&) override
    {
        return savePath;
    }
};

} // namespace quillcast::test
