#pragma once

#include <initializer_list>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillcast::test {

// While it lives, this thread obeys file permissions even when it runs as
// root: the capabilities that override them leave the effective set. They
// stay permitted and come back when it ends. As an ordinary user it
// changes nothing, since permissions apply anyway.
class FilePermissionsObeyed
{
public:
    FilePermissionsObeyed()
    {
        m_saved = capabilities();
        __user_cap_data_struct lowered[2] = {m_saved.data[0], m_saved.data[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        set(lowered);
    }
    ~FilePermissionsObeyed() { set(m_saved.data); }
    FilePermissionsObeyed(const FilePermissionsObeyed&) = delete;
    FilePermissionsObeyed& operator=(const FilePermissionsObeyed&) = delete;

private:
    struct Capabilities
    {
        __user_cap_data_struct data[2];
    };

    static Capabilities capabilities()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        Capabilities c{};
        syscall(SYS_capget, &header, c.data);
        return c;
    }
    static void set(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, data);
    }

    Capabilities m_saved;
};

} // namespace quillcast::test
