/*
 * Turns script dates, real numbers that count days, into calendar fields and back. The usual path
 * is that Date_Breakdown splits the number into a std::tm, a function reads or changes the fields,
 * and MakeSeconds with DateOrFail makes a date of them again. The choice between local time and
 * UTC is shared state behind Date_SetUtc, so the same number can give different fields after a
 * switch. Much of the work is done by templates, which Date_RegisterBuiltins instantiates per
 * script name with the field, unit or format they need.
 */
#include "library/builtins/Builtins_Date.h"

#include "base/console/ReportError.h"
#include "library/builtins/Date_Time.h"
#include "library/builtins/LibraryBuiltin.h"

#include <clocale>
#include <cmath>
#include <ctime>
#include <locale.h>

namespace
{
// A failed conversion (-1) and a moment before the epoch both become the date -1.
double DateOrFail(int64_t seconds) { return seconds < 0 ? -1.0 : Date_FromSeconds(seconds); }

// Builds a date from its fields in the selected zone, the daylight-saving
// flag left to the C library.
int64_t MakeSeconds(std::tm fields)
{
    // A negative flag means "unknown" in std::tm. A flag kept from Date_Breakdown could tie a
    // shifted date to the daylight-saving state of the old one. The fields are passed by value, so
    // the caller's copy does not change.
    fields.tm_isdst = -1;
    return Date_MakeSeconds(&fields);
}

void F_DateCurrentDatetime(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, Date_FromSeconds(static_cast<int64_t>(std::time(nullptr))));
}

void F_DateCreateDatetime(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm fields = {};
    const int32_t year = Arg_GetInt32(args, 0);
    // tm_year counts from 1900, so 2024 is stored as 124, and years before 1900 are raised to
    // 1900.
    fields.tm_year = year - 1900 < 0 ? 0 : year - 1900;
    // tm_mon counts from 0, so the script's month 1 is stored as 0.
    fields.tm_mon = Arg_GetInt32(args, 1) - 1;
    fields.tm_mday = Arg_GetInt32(args, 2);
    fields.tm_hour = Arg_GetInt32(args, 3);
    fields.tm_min = Arg_GetInt32(args, 4);
    fields.tm_sec = Arg_GetInt32(args, 5);
    const int64_t seconds = MakeSeconds(fields);
    // On failure the error is reported and the result stays as it was passed in.
    if (seconds == -1)
    {
        ReportError("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        return;
    }
    RValue_FromReal(&result, Date_FromSeconds(seconds));
}

void F_DateValidDatetime(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t year = Arg_GetInt32(args, 0);
    const int32_t month = Arg_GetInt32(args, 1);
    const int32_t day = Arg_GetInt32(args, 2);
    const int32_t hour = Arg_GetInt32(args, 3);
    const int32_t minute = Arg_GetInt32(args, 4);
    const int32_t second = Arg_GetInt32(args, 5);
    // The order matters: && stops at the first false part, so Date_DaysInMonth is asked only about
    // months 1 to 12. 29 February passes for 2024 and fails for 2023.
    const bool valid = year >= 1970 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= Date_DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                       minute <= 59 && second >= 0 && second <= 59;
    RValue_FromReal(&result, valid ? 1.0 : 0.0);
}

// Shifts one field by amount × Scale and lets the C library normalise it.
template <int std::tm::*Field, int Scale>
void F_DateIncrement(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double date = Arg_GetReal(args, 0);
    const int32_t amount = Arg_GetInt32(args, 1);
    std::tm fields = {};
    if (!Date_Breakdown(date, &fields))
    {
        RValue_FromReal(&result, -1.0);
        return;
    }
    // Wrapping, not overflowing, for amounts the field cannot hold.
    fields.*Field = static_cast<int>(static_cast<uint32_t>(fields.*Field) +
                                     static_cast<uint32_t>(amount) * static_cast<uint32_t>(Scale));
    // The shifted field may be out of its normal range here. December plus 2 months is stored as
    // month 13 and becomes February of the next year; 31 January plus 1 month asks for 31 February
    // and rolls on into March.
    RValue_FromReal(&result, DateOrFail(MakeSeconds(fields)));
}

// Reads one field and adds Offset to get from the C numbering to the script's: tm_year 124 plus
// 1900 gives 2024, and tm_mon 0 plus 1 gives 1. A date that cannot be broken down gives -1.
template <int std::tm::*Field, int Offset>
void F_DateGetField(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm fields = {};
    RValue_FromReal(&result, Date_Breakdown(Arg_GetReal(args, 0), &fields) ? fields.*Field + Offset : -1.0);
}

// Seconds into the year of the date; the day-based readers pass the
// following day so that 1 January counts as day 1.
bool SecondsIntoYear(const RValue* args, int32_t dayOffset, int32_t* out)
{
    std::tm f = {};
    // On failure the output is left alone, and callers choose their own fallback value.
    if (!Date_Breakdown(Arg_GetReal(args, 0), &f))
        return false;
    *out = Date_SecondsIntoYear(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday + dayOffset, f.tm_hour, f.tm_min,
                                f.tm_sec);
    return true;
}

// Weeks are counted from 0 in blocks of seven days of the year, without regard to the weekday. As
// 1 January is day 1, 6 January gives 6 / 7 = 0 and 7 January gives 7 / 7 = 1.
void F_DateGetWeek(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    int32_t seconds = 0;
    RValue_FromReal(&result, SecondsIntoYear(args, 1, &seconds) ? (seconds / 86400) / 7 : -1.0);
}

// Seconds into the year divided by Unit; 0 when the date fails.
template <int32_t DayOffset, int32_t Unit>
void F_DateGetOfYear(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    int32_t seconds = 0;
    // The division is done in integers before the value becomes a real, so a started unit is
    // dropped: 02:30 on 1 January is 9000 seconds, and 9000 / 3600 gives hour 2.
    RValue_FromReal(&result, SecondsIntoYear(args, DayOffset, &seconds) ? seconds / Unit : 0.0);
}

// Days between two dates in each span's unit (a template index rather than a
// floating-point template argument, which not every compiler takes).
enum SpanUnit : int { SPAN_YEAR, SPAN_MONTH, SPAN_DAY, SPAN_HOUR, SPAN_MINUTE, SPAN_SECOND };
// Indexed by SpanUnit, so both must keep the same order. The factors convert days to the unit. The
// year factor is about 1 / 365.25 and the month factor about 12 / 365.25, so these spans use
// average lengths and not calendar boundaries.
constexpr double kSpanFactors[] = {0.0027378507871321013, 0.03285420944558522, 1.0, 24.0, 1440.0, 86400.0};

// The absolute difference makes the order of the two dates irrelevant, and the fraction is kept:
// dates 1.5 days apart have an hour span of 1.5 * 24 = 36.
template <int Unit>
void F_DateSpan(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double a = Arg_GetReal(args, 0);
    RValue_FromReal(&result, std::fabs(a - Arg_GetReal(args, 1)) * kSpanFactors[Unit]);
}

void F_DateWeekSpan(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double a = Arg_GetReal(args, 0);
    RValue_FromReal(&result, std::fabs(a - Arg_GetReal(args, 1)) / 7.0);
}

// Three-way comparison: 0 for equal, 1 when the first is greater, -1 otherwise. Reals are compared
// exactly, with no epsilon.
template <typename T>
double Compare(T a, T b)
{
    if (a == b)
        return 0.0;
    return a > b ? 1.0 : -1.0;
}

// Compares the date numbers themselves without a breakdown, so the selected zone has no influence
// and even a difference below one second counts.
void F_DateCompareDatetime(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const double a = Arg_GetReal(args, 0);
    RValue_FromReal(&result, Compare(a, Arg_GetReal(args, 1)));
}

// Compares a key of both dates' fields; -1, as the readers give, when either
// date cannot be broken down.
template <int32_t (*Key)(const std::tm&)>
void F_DateCompareFields(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm a = {};
    std::tm b = {};
    const bool ok = Date_Breakdown(Arg_GetReal(args, 0), &a);
    if (!Date_Breakdown(Arg_GetReal(args, 1), &b) || !ok)
    {
        RValue_FromReal(&result, -1.0);
        return;
    }
    RValue_FromReal(&result, Compare(Key(a), Key(b)));
}

int32_t DayKey(const std::tm& t) { return t.tm_year * 366 + t.tm_mon * 31 + t.tm_mday; }
// Seconds since midnight. The day is left out, so 01:00 on two different days gives the same key,
// 3600, and compares as equal.
int32_t TimeKey(const std::tm& t) { return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec; }

void F_DateDateOf(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm f = {};
    if (!Date_Breakdown(Arg_GetReal(args, 0), &f))
    {
        RValue_FromReal(&result, -1.0);
        return;
    }
    // The fields are rebuilt through MakeSeconds, so this is midnight in the selected zone.
    f.tm_hour = f.tm_min = f.tm_sec = 0;
    RValue_FromReal(&result, DateOrFail(MakeSeconds(f)));
}

void F_DateTimeOf(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm f = {};
    if (!Date_Breakdown(Arg_GetReal(args, 0), &f))
    {
        RValue_FromReal(&result, -1.0);
        return;
    }
    // Moves the time to 1 January 1970, so that two results differ by their time of day and not by
    // their day. The weekday (4, a Thursday) and day of the year are set to agree with that date.
    f.tm_year = 70;
    f.tm_mon = 0;
    f.tm_mday = 1;
    f.tm_wday = 4;
    f.tm_yday = 0;
    RValue_FromReal(&result, DateOrFail(MakeSeconds(f)));
}

// The user's own locale, loaded once; the process locale stays untouched so
// that other threads' formatting is not switched under them.
locale_t UserLocale()
{
    // A local static is initialised once even when several threads arrive together. If the first
    // newlocale fails, the C locale takes its place. The handle is kept for the life of the
    // process, so callers must not free it.
    static const locale_t locale = []
    {
        locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        return user != static_cast<locale_t>(nullptr) ? user
                                                      : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

template <const char* Format>
void F_DateString(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm f = {};
    if (!Date_Breakdown(Arg_GetReal(args, 0), &f))
    {
        RValue_InitString(&result, "invalid time");
        return;
    }
    char text[1024];
    // strftime_l returns 0 when the text does not fit, and the buffer contents are then
    // unspecified. Ending it at once makes the result an empty string.
    if (strftime_l(text, sizeof(text), Format, &f, UserLocale()) == 0)
        text[0] = '\0';
    RValue_InitString(&result, text);
}

// These are named arrays because a string literal cannot be a template argument. The three formats
// stand for date with time, date alone and time alone, each in the form the locale prefers.
constexpr char kDatetimeFormat[] = "%c";
constexpr char kDateFormat[] = "%x";
constexpr char kTimeFormat[] = "%X";

void F_DateDaysInMonth(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm f = {};
    const bool ok = Date_Breakdown(Arg_GetReal(args, 0), &f);
    // A failed date gives 0, which no month can have. Both offsets undo the C numbering of year
    // and month.
    RValue_FromReal(&result, ok ? Date_DaysInMonth(f.tm_year + 1900, f.tm_mon + 1) : 0.0);
}

void F_DateDaysInYear(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm f = {};
    // The breakdown must come first, since it fills the year that the leap test reads. A date that
    // fails counts as a common year and gives 365.
    const bool leap = Date_Breakdown(Arg_GetReal(args, 0), &f) && Date_IsLeapYear(f.tm_year + 1900);
    RValue_FromReal(&result, leap ? 366.0 : 365.0);
}

void F_DateLeapYear(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm f = {};
    // Uses the same test as F_DateDaysInYear, so a failed date reads as not leap.
    const bool leap = Date_Breakdown(Arg_GetReal(args, 0), &f) && Date_IsLeapYear(f.tm_year + 1900);
    RValue_FromReal(&result, leap ? 1.0 : 0.0);
}

void F_DateIsToday(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    std::tm f = {};
    std::tm now = {};
    Date_GetNow(&now);
    // Year and day of the year together fix one calendar day, so the time of day plays no part. A
    // failed date is not today.
    const bool today = Date_Breakdown(Arg_GetReal(args, 0), &f) && f.tm_year == now.tm_year &&
                       f.tm_mon == now.tm_mon && f.tm_yday == now.tm_yday;
    RValue_FromReal(&result, today ? 1.0 : 0.0);
}

// Zero selects local time and other values select UTC. Existing date numbers are not changed;
// later calls just break them down differently.
void F_DateSetTimezone(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Date_SetUtc(Arg_GetInt32(args, 0) != 0);
    RValue_FromReal(&result, 0.0);
}

void F_DateGetTimezone(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, Date_IsUtc() ? 1.0 : 0.0);
}
} // namespace

void Date_RegisterBuiltins()
{
    // The template arguments carry the differences between related builtins: date_inc_week is the
    // day field with a scale of 7, and date_get_day_of_year passes a day offset of 1 where the
    // hour, minute and second readers pass 0.
    const LibraryBuiltinRow rows[] = {
        {"date_current_datetime", F_DateCurrentDatetime, 0},
        {"date_create_datetime", F_DateCreateDatetime, 6},
        {"date_valid_datetime", F_DateValidDatetime, 6},
        {"date_inc_year", F_DateIncrement<&std::tm::tm_year, 1>, 2},
        {"date_inc_month", F_DateIncrement<&std::tm::tm_mon, 1>, 2},
        {"date_inc_week", F_DateIncrement<&std::tm::tm_mday, 7>, 2},
        {"date_inc_day", F_DateIncrement<&std::tm::tm_mday, 1>, 2},
        {"date_inc_hour", F_DateIncrement<&std::tm::tm_hour, 1>, 2},
        {"date_inc_minute", F_DateIncrement<&std::tm::tm_min, 1>, 2},
        {"date_inc_second", F_DateIncrement<&std::tm::tm_sec, 1>, 2},
        {"date_get_year", F_DateGetField<&std::tm::tm_year, 1900>, 1},
        {"date_get_month", F_DateGetField<&std::tm::tm_mon, 1>, 1},
        {"date_get_week", F_DateGetWeek, 1},
        {"date_get_day", F_DateGetField<&std::tm::tm_mday, 0>, 1},
        {"date_get_hour", F_DateGetField<&std::tm::tm_hour, 0>, 1},
        {"date_get_minute", F_DateGetField<&std::tm::tm_min, 0>, 1},
        {"date_get_second", F_DateGetField<&std::tm::tm_sec, 0>, 1},
        {"date_get_weekday", F_DateGetField<&std::tm::tm_wday, 0>, 1},
        {"date_get_day_of_year", F_DateGetOfYear<1, 86400>, 1},
        {"date_get_hour_of_year", F_DateGetOfYear<0, 3600>, 1},
        {"date_get_minute_of_year", F_DateGetOfYear<0, 60>, 1},
        {"date_get_second_of_year", F_DateGetOfYear<0, 1>, 1},
        {"date_year_span", F_DateSpan<SPAN_YEAR>, 2},
        {"date_month_span", F_DateSpan<SPAN_MONTH>, 2},
        {"date_week_span", F_DateWeekSpan, 2},
        {"date_day_span", F_DateSpan<SPAN_DAY>, 2},
        {"date_hour_span", F_DateSpan<SPAN_HOUR>, 2},
        {"date_minute_span", F_DateSpan<SPAN_MINUTE>, 2},
        {"date_second_span", F_DateSpan<SPAN_SECOND>, 2},
        {"date_compare_datetime", F_DateCompareDatetime, 2},
        {"date_compare_date", F_DateCompareFields<DayKey>, 2},
        {"date_compare_time", F_DateCompareFields<TimeKey>, 2},
        {"date_date_of", F_DateDateOf, 1},
        {"date_time_of", F_DateTimeOf, 1},
        {"date_datetime_string", F_DateString<kDatetimeFormat>, 1},
        {"date_date_string", F_DateString<kDateFormat>, 1},
        {"date_time_string", F_DateString<kTimeFormat>, 1},
        {"date_days_in_month", F_DateDaysInMonth, 1},
        {"date_days_in_year", F_DateDaysInYear, 1},
        {"date_leap_year", F_DateLeapYear, 1},
        {"date_is_today", F_DateIsToday, 1},
        {"date_set_timezone", F_DateSetTimezone, 1},
        {"date_get_timezone", F_DateGetTimezone, 0},
    };
    Library_AddRows(rows);
}
