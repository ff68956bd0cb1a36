#pragma once

#include "platform/Toolkit.h"

#include <QStringList>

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
    // The names the save-file dialog was asked to suggest.
    QStringList suggested;
    QString saveFileName(const QString&, const QString& name, const QString&) override
    {
        suggested.append(name);
        return savePath;
    }
};

} // namespace quillcast::test
