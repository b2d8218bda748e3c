// Calendar dates as real numbers of days since 30 December 1899, with the
// time of day as the fraction, tied to the C library's seconds since 1970
// UTC. One process-wide switch chooses whether calendar fields read and
// build in local time or in UTC.
#pragma once

#include <cstdint>
#include <ctime>

// Days from 30 December 1899 to 1 January 1970.
constexpr double DATE_UNIX_EPOCH_DAYS = 25569.0;

void Date_SetUtc(bool utc);
bool Date_IsUtc();

// (seconds + 0.5) / 86400 + 25569: the half second makes the way back land
// on the same second.
double Date_FromSeconds(int64_t seconds);
// (date - 25569) × 86400, truncated toward zero.
int64_t Date_ToSeconds(double date);

// The date's fields in the selected zone; false when the time cannot be
// broken down (before 1970 or out of the C library's range).
bool Date_Breakdown(double date, std::tm* out);
// The fields (normalised by the C library) back to seconds in the selected
// zone; -1 when the time is refused.
int64_t Date_MakeSeconds(std::tm* fields);
// Now, broken down in the selected zone (the current_* variables read it).
void Date_GetNow(std::tm* out);

bool Date_IsLeapYear(int32_t year);
// Month 1-12 of year; 0 for a month outside that range.
int32_t Date_DaysInMonth(int32_t year, int32_t month);
// Seconds from 1 January 00:00 of year to the given day (1-based) and time;
// 0 for a negative year.
int32_t Date_SecondsIntoYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second);
