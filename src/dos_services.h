// DOS's services, each an INT 21h call in a small function of its own: AH
// names the service, and a set carry flag tells a failure, with DOS's error
// code in AX. A .COM program runs in one segment, CS = DS = ES = SS, so an
// address of the program is the 16-bit offset that DOS takes.
#pragma once

#include <cstdint>

namespace dos {

constexpr std::uint16_t STANDARD_OUTPUT = 1;

// What a service gives back in AX, and whether it failed.
struct Result {
    std::uint16_t value;
    bool failed;
};

// 4Ch: ends the program with an exit status, which IF ERRORLEVEL reads.
[[noreturn]] inline void exit(std::uint8_t status)
{
    asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00U | status)));
    __builtin_unreachable();
}

// 3Dh, AL 0: opens the file name, a NUL-ended path, for reading; the handle.
inline Result open_for_reading(const char* name)
{
    std::uint16_t ax = 0;
    bool failed = false;
    asm volatile("int $0x21" : "=a"(ax), "=@ccc"(failed) : "a"(std::uint16_t{0x3D00}), "d"(name) : "memory");
    return {ax, failed};
}

// 3Fh and 40h, which move count bytes between a file and the buffer at
// address; how many they moved. The asm reads and writes memory alike.
inline Result transfer(std::uint16_t service, std::uint16_t handle, const void* address, std::uint16_t count)
{
    std::uint16_t ax = 0;
    bool failed = false;
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(failed)
                 : "a"(service), "b"(handle), "c"(count), "d"(address)
                 : "memory");
    return {ax, failed};
}

// 3Fh: reads at most count bytes of the file into buffer; how many, 0 at
// its end.
inline Result read(std::uint16_t handle, char* buffer, std::uint16_t count)
{
    return transfer(0x3F00, handle, buffer, count);
}

// 40h: writes count bytes (never 0, which cuts a file short there); how many
// were written, fewer on a full disk.
inline Result write(std::uint16_t handle, const char* bytes, std::uint16_t count)
{
    return transfer(0x4000, handle, bytes, count);
}

// 3Eh: closes the file.
inline void close(std::uint16_t handle)
{
    std::uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "memory");
}

// What a service of the clock gives back, in CX and DX.
struct ClockRegisters {
    std::uint16_t cx;
    std::uint16_t dx;
};

inline ClockRegisters clock_service(std::uint16_t ax)
{
    ClockRegisters registers{};
    asm volatile("int $0x21" : "+a"(ax), "=c"(registers.cx), "=d"(registers.dx));
    return registers;
}

inline std::uint8_t high_byte(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8U); }
inline std::uint8_t low_byte(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFFU); }

struct Date {
    std::uint16_t year;  // 1980..2099
    std::uint8_t month;
    std::uint8_t day;
};

// 2Ah: the date of DOS's clock, in CX, DH and DL.
inline Date date()
{
    const ClockRegisters registers = clock_service(0x2A00);
    return {registers.cx, high_byte(registers.dx), low_byte(registers.dx)};
}

struct Time {
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
};

// 2Ch: the time of DOS's clock, local time, in CH, CL and DH.
inline Time time()
{
    const ClockRegisters registers = clock_service(0x2C00);
    return {high_byte(registers.cx), low_byte(registers.cx), high_byte(registers.dx)};
}

// DOS's clock, read so that a midnight between the date and the time cannot
// pair one day's date with the next day's time.
struct Clock {
    Date date;
    Time time;
};

inline Clock clock()
{
    Clock now{date(), time()};
    const Date again = date();
    if (again.day != now.date.day) {
        now = {again, time()};
    }
    return now;
}

// The segment of the program, which begins with its PSP: DOS's record of the
// program, with the command line at offset 0x80.
inline std::uint16_t program_segment()
{
    std::uint16_t segment = 0;
    asm("movw %%ds, %0" : "=r"(segment));
    return segment;
}

// A byte of another segment than the program's, read through ES.
inline std::uint8_t far_byte(std::uint16_t segment, std::uint16_t offset)
{
    std::uint8_t byte = 0;
    asm volatile(
        "pushw %%es\n\t"
        "movw %1, %%es\n\t"
        "movb %%es:(%%bx), %0\n\t"
        "popw %%es"
        : "=q"(byte)
        : "r"(segment), "b"(offset)
        : "memory");
    return byte;
}

// The segment of the program's environment, the NUL-ended NAME=value strings
// that SET makes, which the word at offset 0x2C of the PSP names.
inline std::uint16_t environment_segment()
{
    constexpr std::uint16_t PSP_ENVIRONMENT = 0x2C;
    return static_cast<std::uint16_t>(far_byte(program_segment(), PSP_ENVIRONMENT) |
                                      far_byte(program_segment(), PSP_ENVIRONMENT + 1) << 8U);
}

}  // namespace dos
