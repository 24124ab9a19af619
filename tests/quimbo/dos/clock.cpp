// CLOCK.COM, the DOS suite's own program: writes the date and time of DOS's
// clock as "YYYY-MM-DD HH:MM:SS" and CR LF. Given a time of day, "CLOCK
// HH:MM:SS", it first waits until the clock shows that second, for at most
// a minute, so that the program run next starts at the beginning of it.
#include <cstddef>
#include <cstdint>

#include "dos_services.h"

namespace {

constexpr std::uint16_t COMMAND_TAIL = 0x81;  // in the PSP, after its length
constexpr std::uint16_t TIME_LENGTH = 8;
constexpr std::int32_t LONGEST_WAIT = 60;

std::int32_t second_of_day(const dos::Time& time)
{
    return (time.hour * 60 + time.minute) * 60 + time.second;
}

// The second of the day that the command line names, or -1 for none.
std::int32_t asked_second()
{
    std::uint16_t at = COMMAND_TAIL;
    while (dos::far_byte(dos::program_segment(), at) == ' ') {
        ++at;
    }
    char text[TIME_LENGTH];
    for (std::uint16_t i = 0; i < TIME_LENGTH; ++i) {
        text[i] =
            static_cast<char>(dos::far_byte(dos::program_segment(), static_cast<std::uint16_t>(at + i)));
    }
    std::int32_t fields[3] = {};
    for (std::size_t field = 0; field < 3; ++field) {
        const char tens = text[field * 3];
        const char ones = text[field * 3 + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') {
            return -1;
        }
        fields[field] = (tens - '0') * 10 + (ones - '0');
    }
    return (fields[0] * 60 + fields[1]) * 60 + fields[2];
}

void put_number(char* at, std::uint16_t value, std::uint16_t digits)
{
    for (std::uint16_t i = digits; i > 0; --i) {
        at[i - 1] = static_cast<char>('0' + value % 10);
        value = static_cast<std::uint16_t>(value / 10);
    }
}

}  // namespace

int main()
{
    const std::int32_t target = asked_second();
    if (target >= 0) {
        const std::int32_t first = second_of_day(dos::time());
        std::int32_t second = first;
        while (second < target && second >= first && second - first < LONGEST_WAIT) {
            second = second_of_day(dos::time());
        }
    }
    const dos::Clock now = dos::clock();
    char line[] = "YYYY-MM-DD HH:MM:SS\r\n";
    put_number(line, now.date.year, 4);
    put_number(line + 5, now.date.month, 2);
    put_number(line + 8, now.date.day, 2);
    put_number(line + 11, now.time.hour, 2);
    put_number(line + 14, now.time.minute, 2);
    put_number(line + 17, now.time.second, 2);
    const dos::Result written = dos::write(dos::STANDARD_OUTPUT, line, sizeof line - 1);
    return written.failed ? 1 : 0;
}
