// Feeds arbitrary lines of one quote to the line making of quimbo-import in
// two ways and checks that they agree: each line whole, as the readers give
// it and where the quick ways apply (told when it is printable ASCII, as the
// readers tell it, and not told), and the same line a byte at a time, as
// the part of a longer one, where every character is held and written as a
// terminal writes it. The first byte tells whether the lines are those of a
// collection, whose 0x03 and a digit is a colour code, and how the wrap is
// set: as for UTF-8, a character a byte, or for a DOS screen; each made line
// takes no more than the limit, and without colour codes holds none.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "byte_names.h"
#include "line_making.h"

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

class Collect final : public MadeLineSink {
public:
    void made_line(const char* text, std::size_t length) override { lines.emplace_back(text, length); }
    void line_warning(LineWarning warning) override { warnings.push_back(warning); }

    std::vector<std::string> lines;
    std::vector<LineWarning> warnings;
};

// Both makers keep their colour from line to line, to the end of the quote.
LineMaker whole_maker;
LineMaker told_maker;
LineMaker byte_maker;

void check_line(const char* line, std::size_t length)
{
    Collect whole;
    make_line(whole_maker, whole, line, length);
    Collect told;
    if (std::all_of(line, line + length,
                    [](char byte) { return is_printable_ascii(static_cast<unsigned char>(byte)); })) {
        make_printable_line(told_maker, told, line, length);
    } else {
        make_line(told_maker, told, line, length);
    }
    require(told.lines == whole.lines && told.warnings == whole.warnings,
            "a line told to be printable ASCII makes what it makes untold");
    Collect by_byte;
    start_line(byte_maker, by_byte);
    for (std::size_t i = 0; i < length; ++i) {
        add_to_line(byte_maker, line + i, 1);
    }
    finish_line(byte_maker);
    require(whole.lines == by_byte.lines, "a line whole makes the lines it makes a byte at a time");
    const WrapSettings& settings = whole_maker.wrap_settings;
    for (const std::string& made : whole.lines) {
        require(taken_by(settings, made.data(), made.size()) <= settings.limit, "a made line fits its limit");
        require(settings.colour_codes || made.find('\x03') == std::string::npos,
                "a wrap set without colour codes writes none");
    }
    // Whole, a piece is passed on as soon as it is made, and its warnings may
    // come before those of controls later in the line: the order of a line's
    // warnings is no part of what they say.
    std::sort(whole.warnings.begin(), whole.warnings.end());
    std::sort(by_byte.warnings.begin(), by_byte.warnings.end());
    require(whole.warnings == by_byte.warnings, "a line whole gives the warnings it gives a byte at a time");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool collection = (data[0] & 1U) != 0;
    // As for UTF-8; a character a byte; for a DOS screen.
    constexpr WrapSettings SETTINGS[] = {{}, {MADE_LINE_LIMIT, true, true}, {MADE_LINE_LIMIT - 2, true, false}};
    const WrapSettings& settings = SETTINGS[(data[0] >> 1U) % 3];
    for (LineMaker* maker : {&whole_maker, &told_maker, &byte_maker}) {
        maker->reads_colour_codes = collection;
        maker->wrap_settings = settings;
        start_quote(*maker);
    }
    const char* at = reinterpret_cast<const char*>(data + 1);
    const char* const end = reinterpret_cast<const char*>(data + size);
    while (at < end) {
        const auto* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* line_end = lf != nullptr ? lf : end;
        check_line(at, static_cast<std::size_t>(line_end - at));
        at = line_end + 1;
    }
    return 0;
}
