/*
 * Answers like an empty registry: no key opens, and a query yields the default NotFound value.
 */
#include "platform/LinuxRegistry.h"

namespace quillcast {

std::optional<Registry::Key> LinuxRegistry::openKey(Root, const QString&)
{
    return std::nullopt;
}

Registry::Value LinuxRegistry::queryValue(Key, const QString&, int)
{
    return {};
}

void LinuxRegistry::closeKey(Key) {}

} // namespace quillcast
