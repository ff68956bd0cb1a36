#pragma once

#include "platform/Toolkit.h"

namespace quillcast {

class QtToolkit : public Toolkit
{
public:
    Answer messageBox(const Message& message) override;
    void beep() override;
    // How often the program has beeped; the beep itself cannot be observed.
    int beepCount() const { return m_beeps; }

private:
    int m_beeps = 0;
};

} // namespace quillcast
