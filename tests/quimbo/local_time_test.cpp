// The local time of the wall clock turned into seconds by a TZ string, held
// to glibc's own reading of the same strings: a sweep over many dates of
// many years and every second around each change of clock, for zones of both
// hemispheres, of half- and quarter-hour offsets and of every form of rule.
#include "local_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 86400;

struct ZoneCase {
    const char* name;
    const char* tz;
};

void PrintTo(const ZoneCase& test_case, std::ostream* os) { *os << test_case.name; }

#if defined(__GLIBC__)

LocalTime local_time_of(const std::tm& fields)
{
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
            fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

// The wall clock a number of seconds after 1970-01-01 00:00 shows, as glibc
// counts the calendar.
LocalTime wall_clock(std::int64_t wall_seconds)
{
    const auto seconds = static_cast<std::time_t>(wall_seconds);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return local_time_of(fields);
}

std::tm fields_of(const LocalTime& local)
{
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    return fields;
}

std::int64_t wall_seconds_of(const LocalTime& local)
{
    std::tm fields = fields_of(local);
    return timegm(&fields);
}

bool operator==(const LocalTime& a, const LocalTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// glibc reads each TZ string as POSIX text, not as the name of a zone file:
// its directory of zone files is an empty one.
class AgainstGlibc : public testing::TestWithParam<ZoneCase> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quimbo-no-zones-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        no_zones_ = pattern;
        setenv("TZDIR", no_zones_.c_str(), 1);
        setenv("TZ", GetParam().tz, 1);
        tzset();
    }

    void TearDown() override
    {
        unsetenv("TZ");
        unsetenv("TZDIR");
        tzset();
        rmdir(no_zones_.c_str());
    }

    // The instant glibc gives a local time: the one whose local time it is,
    // the earlier of two where the clock is put back, and the local time read
    // as standard time where it is put forward past it.
    static std::int64_t glibc_instant(const LocalTime& local)
    {
        std::vector<std::time_t> instants;
        for (const int daylight : {-1, 0, 1}) {
            std::tm fields = fields_of(local);
            fields.tm_isdst = daylight;
            const std::time_t instant = std::mktime(&fields);
            std::tm back{};
            localtime_r(&instant, &back);
            if (local_time_of(back) == local) {
                instants.push_back(instant);
            }
        }
        if (instants.empty()) {
            return wall_seconds_of(local) + timezone;
        }
        return *std::min_element(instants.begin(), instants.end());
    }

    static LocalTime glibc_local_time(std::int64_t instant)
    {
        const auto seconds = static_cast<std::time_t>(instant);
        std::tm fields{};
        localtime_r(&seconds, &fields);
        return local_time_of(fields);
    }

    static bool glibc_daylight_at(std::int64_t instant)
    {
        const auto seconds = static_cast<std::time_t>(instant);
        std::tm fields{};
        localtime_r(&seconds, &fields);
        return fields.tm_isdst > 0;
    }

    // The first instants after a change of clock in the year, as glibc has
    // them: found a day at a time, then to the second.
    static std::vector<std::int64_t> glibc_changes(std::int32_t year)
    {
        std::vector<std::int64_t> changes;
        const std::int64_t first = wall_seconds_of({year, 1, 1, 0, 0, 0}) - 2 * DAY;
        const std::int64_t last = wall_seconds_of({year + 1, 1, 1, 0, 0, 0}) + 2 * DAY;
        for (std::int64_t day = first; day < last; day += DAY) {
            if (glibc_daylight_at(day) == glibc_daylight_at(day + DAY)) {
                continue;
            }
            std::int64_t before = day;
            std::int64_t after = day + DAY;
            while (after - before > 1) {
                const std::int64_t middle = before + (after - before) / 2;
                (glibc_daylight_at(middle) == glibc_daylight_at(before) ? before : after) = middle;
            }
            changes.push_back(after);
        }
        return changes;
    }

    static void expect_as_glibc(const TimeZone& zone, const LocalTime& local)
    {
        EXPECT_EQ(seconds_of_local_time(zone, local), glibc_instant(local))
            << GetParam().tz << " at " << local.year << "-" << local.month << "-" << local.day << " "
            << local.hour << ":" << local.minute << ":" << local.second;
    }

private:
    std::string no_zones_;
};

TEST_P(AgainstGlibc, ReadsEveryLocalTimeAsGlibcDoes)
{
    const TimeZone zone = time_zone_of(GetParam().tz);
    // The 28 years of 2012..2039, which begin on each weekday, as leap years
    // and as others; 1971 and 1980, and 2099, the ends of DOS's clock; 2000
    // and 2100, a leap year and no leap year of a new century.
    std::vector<std::int32_t> years{1971, 1980, 2000, 2099, 2100};
    for (std::int32_t year = 2012; year < 2040; ++year) {
        years.push_back(year);
    }
    for (const std::int32_t year : years) {
        const std::int64_t start = wall_seconds_of({year, 1, 1, 0, 0, 0});
        const std::int64_t end = wall_seconds_of({year + 1, 1, 1, 0, 0, 0});
        // Every third day, an hour, a minute and a second later each time.
        for (std::int64_t wall = start; wall < end; wall += 3 * DAY + HOUR + 61) {
            expect_as_glibc(zone, wall_clock(wall));
        }
        // The hours around the new year, where the instant may fall in
        // another year than the local time, and the changes of that year hold.
        for (std::int64_t wall = start - 3 * HOUR; wall <= start + 3 * HOUR; wall += HOUR / 2) {
            expect_as_glibc(zone, wall_clock(wall));
            expect_as_glibc(zone, wall_clock(wall - 1));
        }
        // The seconds at the edges of each skipped or repeated hour, and
        // half-way through it, told by the clock before and after the change.
        for (const std::int64_t change : glibc_changes(year)) {
            const std::int64_t before = wall_seconds_of(glibc_local_time(change - 1));
            const std::int64_t after = wall_seconds_of(glibc_local_time(change));
            for (const std::int64_t step : {-2 * HOUR - 1, -HOUR - 1, -HOUR, -HOUR / 2, -1L, 0L, 1L, HOUR / 2,
                                            HOUR - 1, HOUR, HOUR + 1, 2 * HOUR + 1}) {
                expect_as_glibc(zone, wall_clock(before + step));
                expect_as_glibc(zone, wall_clock(after + step));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, AgainstGlibc,
    testing::Values(
        ZoneCase{"utc", "UTC0"}, ZoneCase{"east_without_daylight_time", "JST-9"},
        ZoneCase{"half_hour", "IST-5:30"}, ZoneCase{"quarter_hour_quoted_name", "<+0545>-5:45"},
        ZoneCase{"west_with_a_plus_sign", "<-03>+3"}, ZoneCase{"united_states", "EST5EDT,M3.2.0,M11.1.0"},
        ZoneCase{"daylight_time_without_rules", "EST5EDT"}, ZoneCase{"pacific_without_rules", "PST8PDT"},
        ZoneCase{"central_europe", "CET-1CEST,M3.5.0,M10.5.0/3"},
        ZoneCase{"britain_at_one", "GMT0BST,M3.5.0/1,M10.5.0"},
        ZoneCase{"half_hour_west", "NST3:30NDT,M3.2.0,M11.1.0"},
        ZoneCase{"half_hour_south", "ACST-9:30ACDT,M10.1.0,M4.1.0/3"},
        ZoneCase{"half_hour_change", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"},
        ZoneCase{"quarter_hour_south", "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45"},
        ZoneCase{"south", "NZST-12NZDT,M9.5.0,M4.1.0/3"},
        ZoneCase{"rule_at_24", "<-04>4<-03>,M9.1.6/24,M4.1.6/24"},
        ZoneCase{"negative_rule_time", "<-02>2<-01>,M3.5.0/-1,M10.5.0/0"},
        ZoneCase{"daylight_time_behind", "IST-1GMT0,M10.5.0,M3.5.0/1"},
        ZoneCase{"two_hour_change", "<+01>-1<+03>-3,M3.5.0,M10.5.0/3"},
        ZoneCase{"offsets_and_times_to_the_second", "XXX-1:02:03YYY-2:02:03,M3.2.0/1:02:03,M11.1.0/4:05:06"},
        ZoneCase{"julian_days", "EST5EDT,J60,J300"}, ZoneCase{"days_of_the_year", "EST5EDT,59,299"},
        ZoneCase{"first_and_last_days", "<+03>-3<+04>,J1/0,J365/23"},
        ZoneCase{"fifth_weekday_of_february", "EST5EDT,M2.5.6,M12.5.6"},
        ZoneCase{"fifth_weekdays_of_january_and_april", "<+01>-1<+02>,M1.5.0,M4.5.1"},
        ZoneCase{"fifth_weekdays_of_may_and_june", "<+01>-1<+02>,M5.5.2,M6.5.3"},
        ZoneCase{"fifth_weekdays_of_july_and_august", "<+01>-1<+02>,M7.5.4,M8.5.5"},
        ZoneCase{"fifth_weekday_of_november", "<+01>-1<+02>,M10.1.6,M11.5.0"},
        ZoneCase{"east_daylight_time_into_the_new_year", "<+10>-10<+11>,M12.1.0,J365/30"},
        ZoneCase{"west_daylight_time_from_the_old_year", "<-10>10<-09>,J1/-30,M1.5.0"},
        ZoneCase{"daylight_offset_with_a_plus_sign", "<-03>3<-02>+2,M3.2.0,M11.1.0"},
        ZoneCase{"lower_case_names", "azt5zat,M3.2.0,M11.1.0"},
        ZoneCase{"longest_rule_times", "EST5EDT,M3.2.0/-167,M11.1.0/167"},
        ZoneCase{"rule_times_across_the_year", "<-10>10<-09>,J1/-167,J365/167"}),
    CaseName{});

#endif

class UnreadableZone : public testing::TestWithParam<ZoneCase> {};

// 2027-07-14 12:00:00 and 2027-01-14 12:00:00, in UTC.
constexpr LocalTime SUMMER{2027, 7, 14, 12, 0, 0};
constexpr std::int64_t SUMMER_UTC = 1815566400;
constexpr LocalTime WINTER{2027, 1, 14, 12, 0, 0};
constexpr std::int64_t WINTER_UTC = 1799928000;

TEST_P(UnreadableZone, IsTakenAsUtc)
{
    const TimeZone zone = time_zone_of(GetParam().tz);
    EXPECT_EQ(seconds_of_local_time(zone, SUMMER), SUMMER_UTC);
    EXPECT_EQ(seconds_of_local_time(zone, WINTER), WINTER_UTC);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableZone,
    testing::Values(
        ZoneCase{"none", nullptr}, ZoneCase{"empty", ""}, ZoneCase{"name_too_short", "ES5"},
        ZoneCase{"no_offset", "EST"}, ZoneCase{"sign_alone", "EST+"},
        ZoneCase{"digit_in_a_bare_name", "E5T5"}, ZoneCase{"at_sign_in_a_bare_name", "E@T5"},
        ZoneCase{"bracket_in_a_bare_name", "E[T5"}, ZoneCase{"back_quote_in_a_bare_name", "E`T5"},
        ZoneCase{"brace_in_a_bare_name", "E{T5"}, ZoneCase{"blank_in_a_quoted_name", "<+0 3>-3"},
        ZoneCase{"quoted_name_too_short", "<+3>-3"}, ZoneCase{"quoted_name_unclosed", "<+0330-3:30"},
        ZoneCase{"offset_of_25_hours", "EST25"}, ZoneCase{"minute_60", "EST5:60"},
        ZoneCase{"second_60", "EST5:00:60"}, ZoneCase{"minute_missing", "EST5:"},
        ZoneCase{"text_after_the_offset", "EST5 EDT"},
        ZoneCase{"daylight_name_too_short", "CET-1CE,M3.5.0,M10.5.0/3"},
        ZoneCase{"daylight_offset_of_25_hours", "CET-1CEST-25,M3.5.0,M10.5.0/3"},
        ZoneCase{"one_rule", "CET-1CEST,M3.5.0"}, ZoneCase{"comma_without_rules", "CET-1CEST,"},
        ZoneCase{"month_0", "CET-1CEST,M0.5.0,M10.5.0/3"},
        ZoneCase{"month_13", "CET-1CEST,M13.5.0,M10.5.0/3"}, ZoneCase{"week_0", "CET-1CEST,M3.0.0,M10.5.0/3"},
        ZoneCase{"week_6", "CET-1CEST,M3.6.0,M10.5.0/3"}, ZoneCase{"weekday_7", "CET-1CEST,M3.5.7,M10.5.0/3"},
        ZoneCase{"week_missing", "CET-1CEST,M3,M10.5.0/3"}, ZoneCase{"julian_day_0", "CET-1CEST,J0,J300"},
        ZoneCase{"julian_day_366", "CET-1CEST,J60,J366"}, ZoneCase{"day_366", "CET-1CEST,60,366"},
        ZoneCase{"rule_time_of_168_hours", "CET-1CEST,M3.5.0/168,M10.5.0/3"},
        ZoneCase{"rule_time_missing", "CET-1CEST,M3.5.0/,M10.5.0/3"},
        ZoneCase{"text_after_the_rules", "CET-1CEST,M3.5.0,M10.5.0/3x"},
        ZoneCase{"rules_without_a_daylight_name", "CET-1,M3.5.0,M10.5.0/3"}),
    CaseName{});

struct ChangeCase {
    const char* name;
    const char* tz;
    LocalTime local;
    std::int64_t seconds;
};

void PrintTo(const ChangeCase& test_case, std::ostream* os) { *os << test_case.name; }

class AroundAChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(AroundAChange, ReadsTheLocalTimeAsTheClockShowedIt)
{
    EXPECT_EQ(seconds_of_local_time(time_zone_of(GetParam().tz), GetParam().local), GetParam().seconds);
}

// Central Europe puts its clock forward from 02:00 to 03:00 on 2027-03-28
// and back from 03:00 to 02:00 on 2027-10-31; New Zealand forward on
// 2027-09-26 at 02:00; Lord Howe Island by half an hour.
INSTANTIATE_TEST_SUITE_P(
    Cases, AroundAChange,
    testing::Values(
        ChangeCase{"before_the_skip", "CET-1CEST,M3.5.0,M10.5.0/3", {2027, 3, 28, 1, 59, 59}, 1806195599},
        ChangeCase{
            "skipped_is_standard_time", "CET-1CEST,M3.5.0,M10.5.0/3", {2027, 3, 28, 2, 30, 0}, 1806197400},
        ChangeCase{"after_the_skip", "CET-1CEST,M3.5.0,M10.5.0/3", {2027, 3, 28, 3, 0, 0}, 1806195600},
        ChangeCase{
            "repeated_is_the_earlier", "CET-1CEST,M3.5.0,M10.5.0/3", {2027, 10, 31, 2, 30, 0}, 1824942600},
        ChangeCase{"after_the_repeat", "CET-1CEST,M3.5.0,M10.5.0/3", {2027, 10, 31, 3, 0, 0}, 1824948000},
        ChangeCase{
            "skipped_in_the_south", "NZST-12NZDT,M9.5.0,M4.1.0/3", {2027, 9, 26, 2, 15, 0}, 1821881700},
        ChangeCase{"half_hour_skipped",
                   "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
                   {2027, 10, 3, 2, 15, 0},
                   1822491900}),
    CaseName{});

}  // namespace
