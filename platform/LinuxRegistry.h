#pragma once

#include "platform/Registry.h"

namespace quillcast {

// Linux keeps no registry: every key is missing, so every open fails.
class LinuxRegistry : public Registry
{
public:
    std::optional<Key> openKey(Root root, const QString& keyName) override;
    Value queryValue(Key key, const QString& valueName, int bufferSize) override;
    void closeKey(Key key) override;
};

} // namespace quillcast
