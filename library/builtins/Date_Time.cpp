#include "library/builtins/Date_Time.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double kSecondsPerDay = 86400.0;
bool s_utc = false;

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
} // namespace

void Date_SetUtc(bool utc) { s_utc = utc; }
bool Date_IsUtc() { return s_utc; }

double Date_FromSeconds(int64_t seconds)
{
    return (static_cast<double>(seconds) + 0.5) / kSecondsPerDay + DATE_UNIX_EPOCH_DAYS;
}

int64_t Date_ToSeconds(double date)
{
    const double seconds = std::trunc((date - DATE_UNIX_EPOCH_DAYS) * kSecondsPerDay);
    // NaN and times beyond the 64-bit range give a time every breakdown refuses.
    if (!(std::fabs(seconds) < 9.2e18))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(seconds);
}

bool Date_Breakdown(double date, std::tm* out)
{
    // Times before 1970 are refused in both zones, as the calendar
    // conversions that stored dates were made with refuse them.
    const int64_t seconds = Date_ToSeconds(date);
    if (seconds < 0)
        return false;
    const auto t = static_cast<std::time_t>(seconds);
    return (s_utc ? gmtime_r(&t, out) : localtime_r(&t, out)) != nullptr;
}

int64_t Date_MakeSeconds(std::tm* fields)
{
    const std::time_t t = s_utc ? timegm(fields) : std::mktime(fields);
    return t < 0 ? -1 : static_cast<int64_t>(t);
}

void Date_GetNow(std::tm* out)
{
    const std::time_t now = std::time(nullptr);
    if (s_utc)
        gmtime_r(&now, out);
    else
        localtime_r(&now, out);
}

bool Date_IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0); }

int32_t Date_DaysInMonth(int32_t year, int32_t month)
{
    if (month < 1 || month > 12)
        return 0;
    return kMonthDays[month - 1] + (month == 2 && Date_IsLeapYear(year) ? 1 : 0);
}

int32_t Date_SecondsIntoYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second)
{
    if (year < 0)
        return 0;
    int32_t days = day - 1;
    for (int32_t m = 1; m < month && m <= 12; ++m)
        days += Date_DaysInMonth(year, m);
    // 32-bit arithmetic as the stored week and day numbers were made with;
    // unsigned so that absurd fields wrap instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(days) * 86400u + static_cast<uint32_t>(hour) * 3600u +
                                static_cast<uint32_t>(minute) * 60u + static_cast<uint32_t>(second));
}
