/*
 * Runs a line through reader, terminal line and wrap, whose state lives in the LineMaker and is
 * begun anew for each line. A line given whole first tries the shortcut past the stages; only when
 * that declines are they begun, fed and finished. A line in parts goes through start_line,
 * add_to_line and finish_line, and never tries the shortcut.
 */
#include "line_making.h"

namespace {

void start_stages(LineMaker& maker, MadeLineSink& sink)
{
    // The empty set of given warnings lets warn_once warn again on each new line.
    maker.output = LineOutput{&sink, 0};
    start_wrap(maker.wrap, maker.output, maker.wrap_settings);
    start_reading(maker.reader, maker.line, maker.output, maker.reads_colour_codes);
}

const unsigned char* bytes_of(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// A line that needs no change passes every stage as it stands, where the
// wrap's settings let it.
bool read_as_it_stands(const LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length,
                       bool printable)
{
    return lines_may_pass_as_they_stand(maker.wrap_settings) &&
           read_as_it_stands(maker.reader, maker.reads_colour_codes, sink, bytes_of(bytes), length,
                             printable);
}

}  // namespace

// Neither start_line nor make_line calls this, so the colour in force can carry over between a
// quote's lines.
void start_quote(LineMaker& maker) { start_quote(maker.reader); }

void start_line(LineMaker& maker, MadeLineSink& sink)
{
    start_stages(maker, sink);
    start_held_terminal_line(maker.line, maker.wrap);
}

void add_to_line(LineMaker& maker, const char* bytes, std::size_t length)
{
    (void)read_bytes(maker.reader, bytes_of(bytes), length, false);
}

void finish_line(LineMaker& maker)
{
    // Finished in the order the bytes flow, as a stage may still hand on what it holds.
    finish_reading(maker.reader);
    finish_terminal_line(maker.line);
    finish_wrap(maker.wrap);
}

bool make_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length)
{
    if (read_as_it_stands(maker, sink, bytes, length, false)) {
        return true;
    }
    start_stages(maker, sink);
    start_terminal_line(maker.line, maker.wrap, bytes, length);
    const bool byte_alone_above_ascii = read_bytes(maker.reader, bytes_of(bytes), length, true);
    finish_line(maker);
    return !byte_alone_above_ascii;
}

void make_printable_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length)
{
    if (!read_as_it_stands(maker, sink, bytes, length, true)) {
        start_stages(maker, sink);
        start_plain_terminal_line(maker.line, maker.wrap);
        (void)read_bytes(maker.reader, bytes_of(bytes), length, true);
        finish_line(maker);
    }
}
