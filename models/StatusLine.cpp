#include "models/StatusLine.h"

namespace quillcast {

StatusLine::StatusLine(QObject* parent) : QObject(parent) {}

void StatusLine::say(const QString& text)
{
    m_text = text;
    emit changed(m_text);
}

} // namespace quillcast
