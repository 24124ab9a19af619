#include "local_time.h"

namespace {

constexpr std::int32_t SECONDS_PER_MINUTE = 60;
constexpr std::int32_t SECONDS_PER_HOUR = 3600;
constexpr std::int32_t SECONDS_PER_DAY = 86400;
constexpr std::int32_t LARGEST_MINUTE = 59;
constexpr std::int32_t LARGEST_OFFSET_HOURS = 24;
constexpr std::int32_t LARGEST_RULE_HOURS = 167;
constexpr std::int32_t LAST_DAY_NUMBER = 365;
constexpr std::int32_t FIRST_MARCH_JULIAN_DAY = 60;
constexpr std::int32_t SHORTEST_NAME = 3;
constexpr std::int32_t DAYS_PER_WEEK = 7;
constexpr std::int32_t THURSDAY = 4;  // the weekday of 1970-01-01
constexpr std::int32_t MONTHS = 12;
constexpr std::int32_t LAST_WEEK = 5;
constexpr std::int32_t SATURDAY = 6;

// A rule's change comes at 02:00 local time unless it says otherwise.
constexpr std::int32_t DEFAULT_CHANGE_TIME = 2 * SECONDS_PER_HOUR;
// A daylight saving time named without rules begins on the second Sunday of
// March and ends on the first Sunday of November.
constexpr ChangeRule DEFAULT_START{WeekdayOfMonth, 0, 3, 2, 0, DEFAULT_CHANGE_TIME};
constexpr ChangeRule DEFAULT_END{WeekdayOfMonth, 0, 11, 1, 0, DEFAULT_CHANGE_TIME};

constexpr TimeZone UTC{};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Moves text past the character c, if it stands there.
bool take(const char*& text, char c)
{
    if (*text != c) {
        return false;
    }
    ++text;
    return true;
}

// Reads a decimal number of at most largest.
bool read_number(const char*& text, std::int32_t largest, std::int32_t& value)
{
    if (!is_digit(*text)) {
        return false;
    }
    std::int32_t number = 0;
    while (is_digit(*text)) {
        number = number * 10 + (*text++ - '0');
        if (number > largest) {
            return false;
        }
    }
    value = number;
    return true;
}

// A zone's name: three letters or more, or three or more letters, digits,
// '+' and '-' between '<' and '>'. It only has to be passed over.
bool skip_name(const char*& text)
{
    const bool quoted = take(text, '<');
    const char* start = text;
    while (is_letter(*text) || (quoted && (is_digit(*text) || *text == '+' || *text == '-'))) {
        ++text;
    }
    return text - start >= SHORTEST_NAME && (!quoted || take(text, '>'));
}

// [+|-]hh[:mm[:ss]], hh at most largest_hours, as seconds.
bool read_time(const char*& text, std::int32_t largest_hours, std::int32_t& seconds)
{
    const bool negative = take(text, '-');
    if (!negative) {
        (void)take(text, '+');
    }
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t rest = 0;
    if (!read_number(text, largest_hours, hours) ||
        (take(text, ':') && (!read_number(text, LARGEST_MINUTE, minutes) ||
                             (take(text, ':') && !read_number(text, LARGEST_MINUTE, rest))))) {
        return false;
    }
    seconds = hours * SECONDS_PER_HOUR + minutes * SECONDS_PER_MINUTE + rest;
    if (negative) {
        seconds = -seconds;
    }
    return true;
}

// Jn, n or Mm.w.d, then /time or the default time.
bool read_rule(const char*& text, ChangeRule& rule)
{
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t week = 0;
    std::int32_t weekday = 0;
    if (take(text, 'J')) {
        if (!read_number(text, LAST_DAY_NUMBER, day) || day == 0) {
            return false;
        }
        rule.form = JulianDay;
    } else if (take(text, 'M')) {
        if (!read_number(text, MONTHS, month) || month == 0 || !take(text, '.') ||
            !read_number(text, LAST_WEEK, week) || week == 0 || !take(text, '.') ||
            !read_number(text, SATURDAY, weekday)) {
            return false;
        }
        rule.form = WeekdayOfMonth;
    } else if (read_number(text, LAST_DAY_NUMBER, day)) {
        rule.form = DayOfYear;
    } else {
        return false;
    }
    rule.day = static_cast<std::int16_t>(day);
    rule.month = static_cast<std::int8_t>(month);
    rule.week = static_cast<std::int8_t>(week);
    rule.weekday = static_cast<std::int8_t>(weekday);
    rule.time = DEFAULT_CHANGE_TIME;
    return !take(text, '/') || read_time(text, LARGEST_RULE_HOURS, rule.time);
}

bool read_zone(const char* text, TimeZone& zone)
{
    if (!skip_name(text) || !read_time(text, LARGEST_OFFSET_HOURS, zone.standard_offset)) {
        return false;
    }
    if (*text == '\0') {
        return true;
    }
    zone.has_daylight_time = true;
    zone.daylight_offset = zone.standard_offset - SECONDS_PER_HOUR;
    if (!skip_name(text) ||
        (*text != ',' && *text != '\0' && !read_time(text, LARGEST_OFFSET_HOURS, zone.daylight_offset))) {
        return false;
    }
    if (*text == '\0') {
        zone.start = DEFAULT_START;
        zone.end = DEFAULT_END;
        return true;
    }
    return take(text, ',') && read_rule(text, zone.start) && take(text, ',') && read_rule(text, zone.end) &&
           *text == '\0';
}

bool is_leap_year(std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::int32_t days_in_month(std::int32_t year, std::int32_t month)
{
    constexpr std::int8_t DAYS[MONTHS] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return DAYS[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

// Days from 1970-01-01 to a date of the Gregorian calendar, by eras of 400
// years that begin on 1 March, so that a leap day ends its year.
std::int32_t days_from_civil(std::int32_t year, std::int32_t month, std::int32_t day)
{
    constexpr std::int32_t YEARS_PER_ERA = 400;
    constexpr std::int32_t DAYS_PER_ERA = 146097;
    constexpr std::int32_t DAYS_BEFORE_1970 = 719468;  // from 0000-03-01
    if (month <= 2) {
        --year;
    }
    const std::int32_t era = year / YEARS_PER_ERA;
    const std::int32_t year_of_era = year - era * YEARS_PER_ERA;
    const std::int32_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int32_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * DAYS_PER_ERA + day_of_era - DAYS_BEFORE_1970;
}

// The day, counted from 1970-01-01, on which rule changes the clock in year.
std::int32_t change_day(const ChangeRule& rule, std::int32_t year)
{
    if (rule.form == JulianDay) {
        const bool after_leap_day = rule.day >= FIRST_MARCH_JULIAN_DAY && is_leap_year(year);
        return days_from_civil(year, 1, 1) + rule.day - 1 + (after_leap_day ? 1 : 0);
    }
    if (rule.form == DayOfYear) {
        return days_from_civil(year, 1, 1) + rule.day;
    }
    // The weekday of the month's first day, 0 for Sunday (less 7 before 1970,
    // which comes to the same modulo 7).
    const std::int32_t first = days_from_civil(year, rule.month, 1);
    const std::int32_t first_weekday = (first + THURSDAY) % DAYS_PER_WEEK;
    std::int32_t day =
        (rule.weekday - first_weekday + DAYS_PER_WEEK) % DAYS_PER_WEEK + (rule.week - 1) * DAYS_PER_WEEK;
    // Week 5 is the last such weekday, which is the fourth in some months.
    while (day >= days_in_month(year, rule.month)) {
        day -= DAYS_PER_WEEK;
    }
    return first + day;
}

std::int64_t seconds_of_day(std::int32_t days) { return static_cast<std::int64_t>(days) * SECONDS_PER_DAY; }

// The instant of a change, told in the local time whose offset is given.
std::int64_t change_instant(const ChangeRule& rule, std::int32_t year, std::int32_t offset)
{
    return seconds_of_day(change_day(rule, year)) + rule.time + offset;
}

// The year, in UTC, of an instant within a day of year near.
std::int32_t year_of(std::int64_t instant, std::int32_t near)
{
    if (instant < seconds_of_day(days_from_civil(near, 1, 1))) {
        return near - 1;
    }
    return instant < seconds_of_day(days_from_civil(near + 1, 1, 1)) ? near : near + 1;
}

// Whether daylight saving time holds at instant. The changes are those of the
// instant's year in UTC; where the end comes before the start, as in the
// southern hemisphere, it holds from the start into the next year.
bool is_daylight_time(const TimeZone& zone, std::int64_t instant, std::int32_t near_year)
{
    const std::int32_t year = year_of(instant, near_year);
    const std::int64_t start = change_instant(zone.start, year, zone.standard_offset);
    const std::int64_t end = change_instant(zone.end, year, zone.daylight_offset);
    if (start > end) {
        return instant < end || instant >= start;
    }
    return instant >= start && instant < end;
}

}  // namespace

TimeZone time_zone_of(const char* text)
{
    TimeZone zone = UTC;
    if (text == nullptr || !read_zone(text, zone)) {
        return UTC;
    }
    return zone;
}

std::int64_t seconds_of_local_time(const TimeZone& zone, const LocalTime& local)
{
    const std::int32_t time_of_day =
        local.hour * SECONDS_PER_HOUR + local.minute * SECONDS_PER_MINUTE + local.second;
    const std::int64_t wall =
        seconds_of_day(days_from_civil(local.year, local.month, local.day)) + time_of_day;
    const std::int64_t as_standard = wall + zone.standard_offset;
    if (!zone.has_daylight_time) {
        return as_standard;
    }
    const std::int64_t as_daylight = wall + zone.daylight_offset;
    const bool standard_holds = !is_daylight_time(zone, as_standard, local.year);
    const bool daylight_holds = is_daylight_time(zone, as_daylight, local.year);
    if (daylight_holds && (!standard_holds || as_daylight < as_standard)) {
        return as_daylight;
    }
    return as_standard;
}
