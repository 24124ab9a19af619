// The wall clock's local time turned into the calendar clock, seconds since
// 1970-01-01 00:00 UTC, by the time zone of a POSIX TZ string:
//   std offset [dst [offset] [,start[/time],end[/time]]]
// DOS keeps local time, and knows of no time zone but the TZ in its
// environment. The rules are those of POSIX, and of glibc where POSIX leaves
// a choice: a rule's time may be -167 to 167 hours, and a daylight saving
// time named without rules changes the clock as the United States do.
#pragma once

#include <cstdint>

// A time of the wall clock, of 1970 or later (DOS's clock begins in 1980).
struct LocalTime {
    std::int32_t year;
    std::int32_t month;  // 1..12
    std::int32_t day;    // 1..31
    std::int32_t hour;   // 0..23
    std::int32_t minute;
    std::int32_t second;
};

// How a rule names the day of a change of clock.
enum RuleForm : std::uint8_t {
    JulianDay,       // Jn: day n of 1..365, where 29 February is never counted
    DayOfYear,       // n: day n of 0..365, where 29 February counts in a leap year
    WeekdayOfMonth,  // Mm.w.d: weekday d (0 is Sunday) of week w (5: the last) of month m
};

struct ChangeRule {
    RuleForm form;
    std::int16_t day;  // n, of Jn and n
    std::int8_t month;
    std::int8_t week;
    std::int8_t weekday;
    std::int32_t time;  // the change's local time, in seconds after the day's midnight
};

struct TimeZone {
    // What is added to local time to make UTC, in seconds, as TZ writes it:
    // positive west of Greenwich.
    std::int32_t standard_offset;
    std::int32_t daylight_offset;
    bool has_daylight_time;
    ChangeRule start;  // of daylight saving time, told in standard time
    ChangeRule end;    // of daylight saving time, told in daylight saving time
};

// The time zone of a TZ string. No string (null), or one that cannot be read
// whole, gives UTC.
TimeZone time_zone_of(const char* text);

// The seconds since 1970-01-01 00:00 UTC of a local time in zone. A local
// time that the change to daylight saving time skips is read as standard
// time; one that the change back repeats, as the earlier of its two instants.
std::int64_t seconds_of_local_time(const TimeZone& zone, const LocalTime& local);
