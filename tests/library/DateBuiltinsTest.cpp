/*
 * Checks the date builtins, which hold a date as a double counting days, with the time of day as
 * the fraction. Tests build dates with Create, read parts back with Get and compare them with
 * known values, mostly in UTC. The time zone is a setting that outlives a test, so the fixture
 * selects UTC (1) before each test and local time (0) after it. Further tests cover dates the
 * conversion refuses, the zone switch itself and a file of expected results.
 */
#include "library/builtins/Date_Time.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/library/ScriptCallback.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
class DateBuiltins : public ::testing::Test
{
protected:
    void SetUp() override { CallBuiltin("date_set_timezone", {Num(1)}); }
    void TearDown() override { CallBuiltin("date_set_timezone", {Num(0)}); }

    static double Create(int y, int mo, int d, int h, int mi, int s)
    {
        return CallReal("date_create_datetime", {Num(y), Num(mo), Num(d), Num(h), Num(mi), Num(s)});
    }
    static double Valid(int y, int mo, int d, int h, int mi, int s)
    {
        return CallReal("date_valid_datetime", {Num(y), Num(mo), Num(d), Num(h), Num(mi), Num(s)});
    }
    static double Get(const char* name, double date) { return CallReal(name, {Num(date)}); }

    LibraryTable m_table;
};

TEST_F(DateBuiltins, LeapDayAtNoonInUtc)
{
    const double date = Create(2024, 2, 29, 12, 0, 0);
    // A created date lies half a second after the moment asked for: noon is .5 of a day, and 0.5 /
    // 86400 adds about 0.0000058. Exact checks elsewhere therefore compare with another Create
    // result instead of a bare day number.
    EXPECT_DOUBLE_EQ(date, 45351.5 + 0.5 / 86400);
    EXPECT_NEAR(date, 45351.5000058, 5e-8);
    EXPECT_EQ(Get("date_get_day", date), 29);
    // Weekdays count from Sunday as 0, so this Thursday is 4.
    EXPECT_EQ(Get("date_get_weekday", date), 4);
    EXPECT_EQ(Get("date_get_month", date), 2);
    EXPECT_EQ(Get("date_get_year", date), 2024);
    EXPECT_EQ(Get("date_get_hour", date), 12);
    EXPECT_EQ(CallReal("date_get_timezone", {}), 1);
}

TEST_F(DateBuiltins, ValidityAndMonthEnds)
{
    // 2000 is a leap year and 2100 is not, hour 24 and minute or second 60 are out of range, and
    // 1969-12-31 is refused although it is a real day, because the accepted range starts at
    // 1970-01-01.
    const struct
    {
        int y, mo, d, h, mi, s;
        double valid;
    } cases[] = {
        {1900, 2, 29, 0, 0, 0, 0}, {2000, 2, 29, 23, 59, 59, 1}, {2000, 2, 29, 24, 0, 0, 0},
        {2100, 2, 29, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0, 1},    {2023, 2, 29, 0, 0, 0, 0},
        {2023, 4, 31, 0, 0, 0, 0}, {2023, 12, 31, 0, 0, 0, 1},   {2023, 13, 1, 0, 0, 0, 0},
        {2023, 0, 1, 0, 0, 0, 0},  {2023, 1, 0, 0, 0, 0, 0},     {1969, 12, 31, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 1},  {2023, 6, 1, 0, 60, 0, 0},    {2023, 6, 1, 0, 0, 60, 0},
        {-5, 1, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
        EXPECT_EQ(Valid(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid);
    }

    // Out-of-range fields are normalised: month 13 is January of the next
    // year, day 0 the previous month's last day.
    EXPECT_EQ(Create(2023, 13, 1, 0, 0, 0), Create(2024, 1, 1, 0, 0, 0));
    EXPECT_EQ(Create(2024, 3, 0, 0, 0, 0), Create(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(Create(2023, 3, 0, 0, 0, 0), Create(2023, 2, 28, 0, 0, 0));

    // 1900 + 200 is 2100, a century year that 400 does not divide, so its February has 28 days and
    // the year 365.
    const struct
    {
        int y, mo;
        double days, daysInYear, leap;
    } months[] = {
        {2024, 2, 29, 366, 1}, {2023, 2, 28, 365, 0}, {1900 + 200, 2, 28, 365, 0}, {2000, 2, 29, 366, 1},
        {2023, 4, 30, 365, 0}, {2023, 12, 31, 365, 0},
    };
    for (const auto& m : months)
    {
        const double date = Create(m.y, m.mo, 15, 0, 0, 0);
        SCOPED_TRACE(std::to_string(m.y) + "-" + std::to_string(m.mo));
        EXPECT_EQ(Get("date_days_in_month", date), m.days);
        EXPECT_EQ(Get("date_days_in_year", date), m.daysInYear);
        EXPECT_EQ(Get("date_leap_year", date), m.leap);
    }

    // 31 January plus one month keeps day 31 and runs into March.
    EXPECT_EQ(CallReal("date_inc_month", {Num(Create(2023, 1, 31, 0, 0, 0)), Num(1)}), Create(2023, 3, 3, 0, 0, 0));
    // The overflow depends on the length of February: 31 - 29 gives 2 March here, while 31 - 28
    // gave 3 March above.
    EXPECT_EQ(CallReal("date_inc_month", {Num(Create(2024, 1, 31, 0, 0, 0)), Num(1)}), Create(2024, 3, 2, 0, 0, 0));
    EXPECT_EQ(CallReal("date_inc_year", {Num(Create(2024, 2, 29, 0, 0, 0)), Num(1)}), Create(2025, 3, 1, 0, 0, 0));
    // 28 + 7 is 35, less the 31 days of December gives 4 January, with the hour kept.
    EXPECT_EQ(CallReal("date_inc_week", {Num(Create(2023, 12, 28, 6, 0, 0)), Num(1)}), Create(2024, 1, 4, 6, 0, 0));
    EXPECT_EQ(CallReal("date_inc_second", {Num(Create(2023, 12, 31, 23, 59, 59)), Num(1)}),
              Create(2024, 1, 1, 0, 0, 0));
}

TEST_F(DateBuiltins, WeeksAndPositionsInTheYear)
{
    // The week number goes up when the one-based day of the year reaches 7: 6 / 7 gives week 0 and
    // 7 / 7 gives week 1.
    EXPECT_EQ(Get("date_get_week", Create(2023, 1, 6, 12, 0, 0)), 0);
    EXPECT_EQ(Get("date_get_week", Create(2023, 1, 7, 0, 0, 0)), 1);
    // Days of the year count from 1, but hours, minutes and seconds from 0.
    EXPECT_EQ(Get("date_get_day_of_year", Create(2023, 1, 1, 0, 0, 0)), 1);
    EXPECT_EQ(Get("date_get_hour_of_year", Create(2023, 1, 1, 5, 0, 0)), 5);
    EXPECT_EQ(Get("date_get_minute_of_year", Create(2023, 1, 2, 0, 1, 0)), 1441);
    EXPECT_EQ(Get("date_get_second_of_year", Create(2023, 1, 1, 0, 0, 7)), 7);
    EXPECT_EQ(Get("date_get_day_of_year", Create(2024, 12, 31, 0, 0, 0)), 366);
}

TEST_F(DateBuiltins, SpansComparisonsAndParts)
{
    // A month is a twelfth of 365.25 days, 30.4375, and not a calendar month.
    EXPECT_DOUBLE_EQ(CallReal("date_month_span", {Num(1000), Num(1000 + 365.25)}), 12);
    // The later date comes first here, and the span is still positive.
    EXPECT_DOUBLE_EQ(CallReal("date_year_span", {Num(1000 + 365.25), Num(1000)}), 1);
    EXPECT_DOUBLE_EQ(CallReal("date_week_span", {Num(14), Num(0)}), 2);
    EXPECT_DOUBLE_EQ(CallReal("date_hour_span", {Num(0.5), Num(0)}), 12);
    EXPECT_DOUBLE_EQ(CallReal("date_second_span", {Num(1), Num(0)}), 86400);

    const double nan = std::nan("");
    EXPECT_EQ(CallReal("date_compare_datetime", {Num(5), Num(5)}), 0);
    // A NaN on either side gives -1, so swapping the arguments does not reverse the sign.
    EXPECT_EQ(CallReal("date_compare_datetime", {Num(nan), Num(5)}), -1);
    EXPECT_EQ(CallReal("date_compare_datetime", {Num(5), Num(nan)}), -1);
    EXPECT_EQ(CallReal("date_compare_datetime", {Num(6), Num(5)}), 1);

    const double morning = Create(2023, 5, 10, 8, 0, 0);
    const double evening = Create(2023, 5, 10, 20, 0, 0);
    const double nextMorning = Create(2023, 5, 11, 8, 0, 0);
    EXPECT_EQ(CallReal("date_compare_date", {Num(morning), Num(evening)}), 0);
    EXPECT_EQ(CallReal("date_compare_date", {Num(nextMorning), Num(evening)}), 1);
    EXPECT_EQ(CallReal("date_compare_time", {Num(morning), Num(nextMorning)}), 0);
    EXPECT_EQ(CallReal("date_compare_time", {Num(morning), Num(evening)}), -1);
    // A date that cannot be broken down compares as the readers fail: -1.
    EXPECT_EQ(CallReal("date_compare_date", {Num(1000), Num(morning)}), -1);

    EXPECT_EQ(Get("date_date_of", evening), Create(2023, 5, 10, 0, 0, 0));
    // A bare time is placed on 1 January 1970, the first day that counts as valid.
    EXPECT_EQ(Get("date_time_of", evening), Create(1970, 1, 1, 20, 0, 0));
    EXPECT_NEAR(Get("date_time_of", evening), DATE_UNIX_EPOCH_DAYS + 20.0 / 24, 1e-4);
}

TEST_F(DateBuiltins, DatesBefore1970Fail)
{
    // The year is clamped to 1900, which the conversion refuses.
    EXPECT_EQ(ReportedError([] { Create(1800, 1, 1, 0, 0, 0); }),
              "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    const double before = 1000; // 1902
    // Failure has no single value. Year, weekday, date_inc_day and date_date_of give -1; day of
    // year, days in month, leap year and the today check give 0; days in year falls back to the
    // 365 of a common year.
    EXPECT_EQ(Get("date_get_year", before), -1);
    EXPECT_EQ(Get("date_get_weekday", before), -1);
    EXPECT_EQ(Get("date_get_day_of_year", before), 0);
    EXPECT_EQ(Get("date_days_in_month", before), 0);
    EXPECT_EQ(Get("date_days_in_year", before), 365);
    EXPECT_EQ(Get("date_leap_year", before), 0);
    EXPECT_EQ(Get("date_is_today", before), 0);
    EXPECT_EQ(CallReal("date_inc_day", {Num(before), Num(1)}), -1);
    EXPECT_EQ(Get("date_date_of", before), -1);
    EXPECT_EQ(TextOf(CallBuiltin("date_date_string", {Num(before)})), "invalid time");
    EXPECT_EQ(Get("date_get_year", std::nan("")), -1);
    EXPECT_EQ(Get("date_get_year", 1e300), -1);
}

TEST_F(DateBuiltins, NowAndTodayAgree)
{
    const double now = CallReal("date_current_datetime", {});
    // The clock is read a second time, so the two readings may differ; 2 / 86400 allows two
    // seconds. The 0.5 below matches the half second that date values carry.
    const auto seconds = static_cast<double>(std::time(nullptr));
    EXPECT_NEAR(now, (seconds + 0.5) / 86400 + DATE_UNIX_EPOCH_DAYS, 2.0 / 86400);
    EXPECT_EQ(Get("date_is_today", now), 1);
    EXPECT_EQ(Get("date_is_today", now + 1), 0);

    // The current_* variables follow the zone switch.
    Variable_BuiltIn_Init();
    const int32_t hour = Variable_BuiltIn_Find("current_hour");
    ASSERT_GE(hour, 0);
    TestValue value;
    for (int zone : {1, 0})
    {
        CallBuiltin("date_set_timezone", {Num(zone)});
        const std::time_t t = std::time(nullptr);
        std::tm expected = {};
        zone != 0 ? gmtime_r(&t, &expected) : localtime_r(&t, &expected);
        ASSERT_TRUE(Variable_BuiltIn_Get(nullptr, hour, 0, &value.v));
        // Allow the hour to turn between the two readings.
        EXPECT_TRUE(value->real == expected.tm_hour || value->real == (expected.tm_hour + 1) % 24) << zone;
    }
    Variable_BuiltIn_Free();
}

TEST_F(DateBuiltins, LocalZoneFollowsTheEnvironment)
{
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text that getenv returned. After that, saved
    // is only tested for null.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("TZ", "EST5EDT", 1);
    // Makes the C library reread TZ; localtime_r alone need not do so.
    tzset();
    CallBuiltin("date_set_timezone", {Num(0)});
    const double local = Create(2023, 7, 1, 12, 0, 0); // 16:00 UTC in summer time
    const double winter = Create(2023, 1, 1, 12, 0, 0); // 17:00 UTC
    CallBuiltin("date_set_timezone", {Num(1)});
    // The stored value is the same moment whichever zone was used to make it. Local noon is 4
    // hours behind UTC in July, giving 16:00, and 5 hours behind in January, giving 17:00.
    EXPECT_EQ(local, Create(2023, 7, 1, 16, 0, 0));
    EXPECT_EQ(winter, Create(2023, 1, 1, 17, 0, 0));
    EXPECT_EQ(Get("date_get_hour", local), 16);
    // The environment is shared by the whole process, so a TZ that was not set is removed again
    // and not left empty.
    if (saved != nullptr)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(DateBuiltins, AgreesWithAnIndependentCalendarOnAThousandDates)
{
    // tests/fixtures/dates/make_dates.py writes the expectations.
    std::ifstream file(BM_SOURCE_DIR "/tests/fixtures/dates/dates.txt");
    ASSERT_TRUE(file.is_open());
    std::string line;
    int count = 0;
    while (std::getline(file, line))
    {
        std::istringstream in(line);
        // k is the number of days added to reach plusDays, and j the number of months added to
        // reach plusMonths. The extraction below has to follow the column order of the file.
        int y, mo, d, h, mi, s, weekday, dayOfYear, week, hourOfYear, minuteOfYear, secondOfYear, dim, leap, k, j;
        double date, plusDays, plusMonths;
        in >> y >> mo >> d >> h >> mi >> s >> date >> weekday >> dayOfYear >> week >> hourOfYear >> minuteOfYear >>
            secondOfYear >> dim >> leap >> k >> plusDays >> j >> plusMonths;
        // Stops at a short or malformed line, which would otherwise show up as confusing date
        // mismatches.
        ASSERT_FALSE(in.fail()) << line;
        SCOPED_TRACE(line);
        const double created = Create(y, mo, d, h, mi, s);
        EXPECT_DOUBLE_EQ(created, date);
        EXPECT_EQ(Valid(y, mo, d, h, mi, s), 1);
        EXPECT_EQ(Get("date_get_year", created), y);
        EXPECT_EQ(Get("date_get_month", created), mo);
        EXPECT_EQ(Get("date_get_day", created), d);
        EXPECT_EQ(Get("date_get_hour", created), h);
        EXPECT_EQ(Get("date_get_minute", created), mi);
        EXPECT_EQ(Get("date_get_second", created), s);
        EXPECT_EQ(Get("date_get_weekday", created), weekday);
        EXPECT_EQ(Get("date_get_day_of_year", created), dayOfYear);
        EXPECT_EQ(Get("date_get_week", created), week);
        EXPECT_EQ(Get("date_get_hour_of_year", created), hourOfYear);
        EXPECT_EQ(Get("date_get_minute_of_year", created), minuteOfYear);
        EXPECT_EQ(Get("date_get_second_of_year", created), secondOfYear);
        EXPECT_EQ(Get("date_days_in_month", created), dim);
        EXPECT_EQ(Get("date_leap_year", created), leap);
        EXPECT_DOUBLE_EQ(CallReal("date_inc_day", {Num(created), Num(k)}), plusDays);
        EXPECT_DOUBLE_EQ(CallReal("date_inc_month", {Num(created), Num(j)}), plusMonths);
        ++count;
    }
    // Catches a fixture that was cut short, which the loop alone would accept.
    EXPECT_EQ(count, 1000);
}
} // namespace
