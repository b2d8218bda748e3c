/*
 * Answers questions about the user's locale, the screen, the network and the kernel by asking the
 * system afresh on each call, with no cached state. The locale and version queries only fetch a
 * text and leave the parsing to Os_LanguageOf, Os_RegionOf and Os_VersionOf, which work on a given
 * text alone.
 */
#include "platform/system/Os_Queries.h"

#include "host/window/HostDisplays.h"

#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

namespace {

constexpr size_t kLocaleNameLimit = 15;
constexpr double kDefaultDpi = 96.0;

const char* UserLocale()
{
    // The order follows POSIX precedence. A variable that is set but empty counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "C";
}

bool IsPlainLocale(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX";
}

// The locale name without its encoding and modifier.
std::string LocaleBase(const char* locale)
{
    // "pt_BR.UTF-8@euro" becomes "pt_BR", and "C.UTF-8" becomes "C", so it still counts as a plain
    // locale. A null name is treated as empty.
    std::string base = locale != nullptr ? locale : "";
    const size_t end = base.find_first_of(".@");
    return end == std::string::npos ? base : base.substr(0, end);
}

std::string Cut(std::string text)
{
    if (text.size() > kLocaleNameLimit)
        text.resize(kLocaleNameLimit);
    return text;
}

double Dpi(bool vertical)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!HostDisplays_GetDpi(&x, &y))
        return kDefaultDpi;
    return vertical ? y : x;
}

} // namespace

std::string Os_LanguageOf(const char* locale)
{
    const std::string base = LocaleBase(locale);
    if (IsPlainLocale(base))
        return "en";
    // Without a "_" the whole base is the language, since substr accepts npos as its length.
    return Cut(base.substr(0, base.find('_')));
}

std::string Os_RegionOf(const char* locale)
{
    const std::string base = LocaleBase(locale);
    const size_t split = base.find('_');
    if (IsPlainLocale(base) || split == std::string::npos)
        return "";
    return Cut(base.substr(split + 1));
}

std::string Os_GetLanguage()
{
    return Os_LanguageOf(UserLocale());
}

std::string Os_GetRegion()
{
    return Os_RegionOf(UserLocale());
}

double Os_GetDpiX()
{
    return Dpi(false);
}

double Os_GetDpiY()
{
    return Dpi(true);
}

bool Os_IsNetworkConnected()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    for (const ifaddrs* a = list; a != nullptr && !connected; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // Entries may come without an address, so the pointer is tested first. The loop stops at
        // the first interface that qualifies.
        connected = a->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                    (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return connected;
}

int32_t Os_VersionOf(const char* release)
{
    char* end = nullptr;
    const long major = std::strtol(release, &end, 10);
    if (end == release || *end != '.')
        return -1;
    const char* minorText = end + 1;
    const long minor = std::strtol(minorText, &end, 10);
    // These limits make the packed value fit: 32767 * 65536 + 65535 is exactly the largest
    // int32_t. "6.1.0-13-amd64" gives 6 * 65536 + 1 = 393217.
    if (end == minorText || major < 0 || major > 32767 || minor < 0 || minor > 65535)
        return -1;
    return static_cast<int32_t>(major * 65536 + minor);
}

int32_t Os_GetVersion()
{
    utsname name{};
    if (uname(&name) != 0)
        return -1;
    return Os_VersionOf(name.release);
}
