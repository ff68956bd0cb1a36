#include "platform/RandomPassword.h"

#include <sodium.h>

#include <cstdlib>
#include <string_view>

namespace quillcast {

QString randomPassword(int length)
{
    if (sodium_init() < 0)
        std::abort(); // no source of random bytes: nothing may be made without one
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString password(length, Qt::Uninitialized);
    for (QChar& c : password) {
        // randombytes_uniform() draws without the bias of a modulo.
        const auto index = randombytes_uniform(static_cast<uint32_t>(kAlphabet.size()));
        c = QLatin1Char(kAlphabet[index]);
    }
    return password;
}

} // namespace quillcast
