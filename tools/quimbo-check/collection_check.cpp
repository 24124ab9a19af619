#include "collection_check.h"

#include <algorithm>
#include <cstring>

#include "byte_names.h"
#include "collection_rules.h"
#include "colour_codes.h"
#include "failure_reason.h"
#include "quote_draw.h"
#include "quote_file.h"
#include "terminal_controls.h"
#include "text_encoding.h"
#include "text_reader.h"
#include "tool.h"
#include "utf8.h"

namespace {

constexpr std::size_t SHOWN_PIECE = LINE_CHUNK_LIMIT - 1;
constexpr long DELIMITERS_FOR_EVERY_DRAW = DRAWABLE_QUOTES + 1;
constexpr std::size_t MESSAGE_SIZE = FINDING_SIZE;
constexpr std::size_t COUNTING_BLOCK = 4096;
// The bytes after a 0x1A are counted up to this many, and beyond it the
// finding says "more than": quimbo reads nothing after the 0x1A, and an
// endless input (a device, a pipe that never closes) still ends the check.
constexpr unsigned long long COUNTED_AFTER_MARK = 1048576;
// The most bytes of a UTF-8 character that one chunk can end with, cut.
constexpr std::size_t LONGEST_CUT_CHARACTER = 3;

struct Reporter {
    const char* name;
    std::FILE* out;
    long findings;
    int write_error;  // the errno of the first failed write of a finding
};

void report(Reporter& reporter, long line, const char* message)
{
    if (std::fprintf(reporter.out, "%s:%ld: %s\n", reporter.name, line, message) < 0 &&
        reporter.write_error == 0) {
        reporter.write_error = last_failure_reason();
    }
    ++reporter.findings;
}

// Watches the bytes of the file as the reader reads them, for what the
// reading rules hide: CRs inside a line and the bytes after a 0x1A. The reads
// of a chunk hold its bytes alone, and the byte after a dropped CR is read
// into the same chunk, so what is found here belongs to the chunk just read.
struct RawTap {
    Reporter* reporter;
    long line;      // the line of the next byte
    bool after_cr;  // the last byte was a CR
    bool lone_cr;   // the chunk holds a CR that is followed by text
    bool mark_met;
    unsigned long long after_mark;  // bytes read after the 0x1A
};

void watch_raw_bytes(void* context, const char* bytes, std::size_t length)
{
    auto& tap = *static_cast<RawTap*>(context);
    for (std::size_t i = 0; i < length; ++i) {
        const char byte = bytes[i];
        if (byte == END_OF_FILE_MARK) {
            tap.mark_met = true;
            tap.after_mark = length - i - 1;
            return;
        }
        tap.lone_cr = tap.lone_cr || (tap.after_cr && byte != '\n' && byte != CARRIAGE_RETURN);
        tap.after_cr = byte == CARRIAGE_RETURN;
        if (byte == '\n') {
            ++tap.line;
        }
    }
}

void report_bytes_after_mark(const RawTap& tap)
{
    if (tap.after_mark == 0) {
        return;
    }
    char message[MESSAGE_SIZE];
    const bool one = tap.after_mark == 1;
    if (tap.after_mark > COUNTED_AFTER_MARK) {
        (void)std::snprintf(message, sizeof message,
                            "0x1A ends the file here: more than %llu bytes after it are never read",
                            COUNTED_AFTER_MARK);
    } else {
        (void)std::snprintf(message, sizeof message,
                            "0x1A ends the file here: the %llu byte%s after it %s never read", tap.after_mark,
                            one ? "" : "s", one ? "is" : "are");
    }
    report(*tap.reporter, tap.line, message);
}

// Once the reader has ended: the reader reads nothing after a 0x1A, so what
// follows it is counted here, as far as COUNTED_AFTER_MARK. Returns the errno
// of a read failure, and then the count is left out, since it would be short;
// or 0.
int finish_raw_bytes(RawTap& tap, std::FILE* file)
{
    if (!tap.mark_met) {
        return 0;
    }
    // What follows may be long, or endless: the findings so far are written
    // out first, so that a failed output ends the check before it.
    if (std::fflush(tap.reporter->out) != 0) {
        tap.reporter->write_error = last_failure_reason();
        return 0;
    }
    char block[COUNTING_BLOCK];
    std::size_t count = 0;
    while (tap.after_mark <= COUNTED_AFTER_MARK && (count = read_block(file, block, sizeof block)) > 0) {
        tap.after_mark += count;
    }
    if (std::ferror(file) != 0) {
        return last_failure_reason();
    }
    report_bytes_after_mark(tap);
    return 0;
}

// What the scan of the chunks has seen so far. Only what quimbo shows is
// judged: no line of the preamble, and no first chunk of a delimiter line;
// what a long delimiter line shows after that is judged as a quote line.
struct ChunkScan {
    const TextEncoding* encoding = nullptr;  // the 8-bit encoding of the text; null: UTF-8
    long line = 1;                           // the line of the next chunk
    bool at_line_start = true;
    std::size_t line_length = 0;  // characters of the line so far, its LF not counted
    bool line_is_delimiter = false;
    bool line_in_preamble = false;
    bool nul_reported = false;
    bool cr_reported = false;
    bool not_utf8_reported = false;
    bool undefined_reported = false;
    unsigned controls_reported = 0;  // the kinds of control already reported on the line, one bit each
    unsigned char cut[LONGEST_CUT_CHARACTER] = {};  // a UTF-8 character cut by the end of the last chunk
    std::size_t cut_length = 0;
    long delimiters = 0;
    long quote_lines = 0;  // lines of the quote after the last delimiter line
    long longest_quote = 0;
    unsigned long long preamble_bytes = 0;
    unsigned long long quote_bytes = 0;
};

// Lines that a writer may take for delimiter lines, and the program does not.
void check_look_alike(const ChunkScan& scan, Reporter& reporter, const char* chunk, std::size_t length)
{
    const DelimiterLookAlike look_alike = look_alike_delimiter(chunk, length);
    if (look_alike != NoLookAlike) {
        report(reporter, scan.line, look_alike_message(look_alike));
    }
}

void check_nul(ChunkScan& scan, Reporter& reporter, const char* chunk, std::size_t length)
{
    const void* nul = std::memchr(chunk, '\0', length);
    if (nul == nullptr || scan.nul_reported) {
        return;
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - chunk);
    if (at + 1 < length) {
        char message[MESSAGE_SIZE];
        (void)std::snprintf(message, sizeof message, "NUL at column %zu: the text after it is not shown",
                            scan.line_length + at + 1);
        report(reporter, scan.line, message);
        scan.nul_reported = true;
    }
}

// What a byte that acts on a terminal is reported as: one finding of each
// kind on a line at most.
enum ControlFinding {
    NoControlFinding,
    SequenceFinding,
    BellFinding,
    C1Finding,      // a byte 0x80..0x9F
    Utf8C1Finding,  // a character U+0080..U+009F
    ControlByteFinding,
    // On DOS's screen.
    AnsiFinding,  // ESC
    DosBellFinding,
    DosControlByteFinding,  // BS
};

// The kind of finding of the control that begins bytes[0..length). A tab is
// text, a colour code is quimbo's own, and a NUL has its finding already.
ControlFinding control_finding(TerminalControl control, const unsigned char* bytes, std::size_t length)
{
    const unsigned char byte = bytes[0];
    switch (control.kind) {
        case ControlSequence:
        case ControlString:
        case EscapeSequence:
            return SequenceFinding;
        case C1Control:
            return c1_control_length(bytes, length) == 1 ? C1Finding : Utf8C1Finding;
        case C0Control:
            if (byte == BELL) {
                return BellFinding;
            }
            if (byte == TAB || byte == '\0' || begins_colour_code(bytes, length)) {
                return NoControlFinding;
            }
            return ControlByteFinding;
        case NoControl:
            break;
    }
    return NoControlFinding;
}

// Of the control that begins bytes, which the finding names.
void report_control(ChunkScan& scan, Reporter& reporter, ControlFinding finding, const unsigned char* bytes)
{
    const unsigned bit = 1U << static_cast<unsigned>(finding);
    if (finding == NoControlFinding || (scan.controls_reported & bit) != 0) {
        return;
    }
    scan.controls_reported |= bit;
    char message[MESSAGE_SIZE];
    if (finding == SequenceFinding) {
        report(reporter, scan.line,
               "terminal control sequence: it acts on the terminal quimbo's output is shown on");
    } else if (finding == BellFinding) {
        report(reporter, scan.line, "bell: it rings the terminal quimbo's output is shown on");
    } else if (finding == AnsiFinding) {
        report(reporter, scan.line,
               "ESC: under ANSI.SYS it begins a control sequence that acts on the DOS screen");
    } else if (finding == DosBellFinding) {
        report(reporter, scan.line, "bell: DOS rings it instead of showing it");
    } else {
        // The bytes themselves are never written: only the value, in hex.
        const char* format = "control byte 0x%02X: the terminal acts on it instead of showing it";
        if (finding == C1Finding) {
            format = "C1 control 0x%02X: a terminal of 8-bit controls acts on it instead of showing it";
        } else if (finding == Utf8C1Finding) {
            format = "C1 control U+00%02X: a terminal that reads UTF-8 may act on it instead of showing it";
        } else if (finding == DosControlByteFinding) {
            format = "control byte 0x%02X: DOS's output acts on it instead of showing it";
        }
        (void)std::snprintf(message, sizeof message, format, bytes[finding == Utf8C1Finding ? 1 : 0]);
        report(reporter, scan.line, message);
    }
}

// How many bytes at the end of a chunk begin a UTF-8 character that the end
// cuts short: the next chunk of the line shows whether the split cut it.
std::size_t cut_length_at_end(const char* chunk, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk);
    for (std::size_t left = std::min(length, LONGEST_CUT_CHARACTER); left > 0; --left) {
        if (is_cut_utf8(bytes + length - left, left)) {
            return left;
        }
    }
    return 0;
}

void keep_cut(ChunkScan& scan, const char* chunk, std::size_t length)
{
    scan.cut_length = cut_length_at_end(chunk, length);
    std::memcpy(scan.cut, chunk + length - scan.cut_length, scan.cut_length);
}

// A byte alone of 0xA0 and above (0x80..0x9F are C1 controls) is no UTF-8
// character: a UTF-8 terminal shows a replacement character for it.
bool is_not_utf8(TerminalControl control, unsigned char byte)
{
    return control.kind == NoControl && control.length == 1 && byte > LAST_C1;
}

void report_not_utf8(ChunkScan& scan, Reporter& reporter)
{
    if (!scan.not_utf8_reported) {
        report(reporter, scan.line,
               "not UTF-8: shown as replacement characters on a UTF-8 terminal "
               "(quimbo-import --encoding=NAME converts it)");
        scan.not_utf8_reported = true;
    }
}

// How many bytes of a chunk are shown: those before a NUL and the line end.
std::size_t shown_length(const char* chunk, std::size_t length, bool ends_line)
{
    const void* nul = std::memchr(chunk, '\0', length);
    return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - chunk)
                          : length - (ends_line ? 1 : 0);
}

// Reports the bytes of bytes[0..shown) that would act on a terminal, and text
// that is not UTF-8. The bytes of a character that the split cuts, those
// that end it here (completed) and those that begin it at the end (cut_from
// on), have a finding of their own and are no text that is not UTF-8.
void check_terminal_controls(ChunkScan& scan, Reporter& reporter, const unsigned char* bytes,
                             std::size_t shown, std::size_t completed, std::size_t cut_from)
{
    for (std::size_t at = 0; at < shown;) {
        const TerminalControl control = recognise_control(bytes + at, shown - at);
        report_control(scan, reporter, control_finding(control, bytes + at, shown - at), bytes + at);
        if (at >= completed && at < cut_from && is_not_utf8(control, bytes[at])) {
            report_not_utf8(scan, reporter);
        }
        at += control.length;
    }
}

// Reports the bytes of a shown chunk of UTF-8 that would act on a terminal,
// and text that is not UTF-8, judged as quimbo writes them, each chunk behind
// a colour code of its own, so that nothing joins them to the chunk before.
void check_controls(ChunkScan& scan, Reporter& reporter, const char* chunk, std::size_t length,
                    bool ends_line, std::size_t completed)
{
    const std::size_t shown = shown_length(chunk, length, ends_line);
    // Only a chunk that a NUL or its line end does not end may end in a cut character.
    const std::size_t cut_from =
        !ends_line && shown == length ? shown - cut_length_at_end(chunk, length) : shown;
    check_terminal_controls(scan, reporter, reinterpret_cast<const unsigned char*>(chunk), shown, completed,
                            cut_from);
}

// What DOS's screen does with a byte: it shows a glyph for every byte but
// those that DOS's output acts on (a tab, like a terminal, moves on to its
// column, as text does) and ESC, which ANSI.SYS takes.
ControlFinding dos_control_finding(unsigned char byte)
{
    switch (byte) {
        case BELL:
            return DosBellFinding;
        case BACKSPACE:
            return DosControlByteFinding;
        case ESCAPE:
            return AnsiFinding;
        default:
            return NoControlFinding;
    }
}

// Of bytes[0..shown), which hold a byte the encoding leaves undefined: the first.
void report_undefined_byte(ChunkScan& scan, Reporter& reporter, const unsigned char* bytes, std::size_t shown)
{
    const auto* undefined = std::find_if(bytes, bytes + shown, [&scan](unsigned char byte) {
        return character_of(*scan.encoding, byte) == REPLACEMENT_CHARACTER;
    });
    char message[MESSAGE_SIZE];
    (void)std::snprintf(message, sizeof message,
                        "byte 0x%02X is no character of %s: it shows as a replacement character", *undefined,
                        scan.encoding->name);
    report(reporter, scan.line, message);
    scan.undefined_reported = true;
}

// Reports the bytes of a shown chunk of 8-bit text that act on the screen:
// on DOS's, each byte alone; on a terminal of the encoding, each byte is read
// as its character first, so that a C1 control of ISO 8859 is a control and
// no two bytes are taken for a UTF-8 character.
void check_eight_bit_controls(ChunkScan& scan, Reporter& reporter, const char* chunk, std::size_t length,
                              bool ends_line)
{
    const std::size_t shown = shown_length(chunk, length, ends_line);
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk);
    if (scan.encoding->dos_code_page) {
        for (std::size_t at = 0; at < shown; ++at) {
            report_control(scan, reporter, dos_control_finding(bytes[at]), bytes + at);
        }
        return;
    }
    char converted[UTF8_PER_BYTE * LINE_CHUNK_LIMIT];
    const Conversion conversion = convert_to_utf8(*scan.encoding, chunk, shown, converted);
    if (conversion.undefined > 0 && !scan.undefined_reported) {
        report_undefined_byte(scan, reporter, bytes, shown);
    }
    check_terminal_controls(scan, reporter, reinterpret_cast<const unsigned char*>(converted),
                            conversion.length, 0, 0);
}

// A UTF-8 character that the split into chunks cuts shows broken, and quimbo
// writes its colour code between the bytes, which leaves those after it alone
// to act on a terminal of 8-bit controls. Returns how many bytes of the chunk
// end the cut character.
std::size_t check_cut(ChunkScan& scan, Reporter& reporter, const char* chunk, std::size_t length)
{
    unsigned char joined[2 * LONGEST_CUT_CHARACTER];
    const std::size_t taken = std::min(length, LONGEST_CUT_CHARACTER);
    std::memcpy(joined, scan.cut, scan.cut_length);
    std::memcpy(joined + scan.cut_length, chunk, taken);
    const std::size_t character = utf8_character_length(joined, scan.cut_length + taken);
    if (character > scan.cut_length) {
        const std::size_t first = scan.line_length - scan.cut_length + 1;
        char message[MESSAGE_SIZE];
        (void)std::snprintf(message, sizeof message,
                            "UTF-8 character at characters %zu to %zu cut by the split after character %zu: "
                            "it shows broken, and its bytes after the colour code may act on the terminal",
                            first, first + character - 1, scan.line_length);
        report(reporter, scan.line, message);
        return character - scan.cut_length;
    }
    return 0;
}

void close_quote(ChunkScan& scan, Reporter& reporter)
{
    if (scan.delimiters > 0) {
        if (scan.quote_lines == 0) {
            char message[MESSAGE_SIZE];
            (void)std::snprintf(message, sizeof message, "quote %ld is empty", scan.delimiters - 1);
            report(reporter, scan.line, message);
        }
        scan.longest_quote = std::max(scan.longest_quote, scan.quote_lines);
    }
    ++scan.delimiters;
    scan.quote_lines = 0;
}

void end_line(ChunkScan& scan, Reporter& reporter)
{
    if (scan.line_length >= SHOWN_PIECE && !scan.line_in_preamble) {
        char message[MESSAGE_SIZE];
        if (scan.line_is_delimiter) {
            (void)std::snprintf(message, sizeof message,
                                "delimiter line of %zu characters: what follows its 80th character, its line "
                                "end included, is read as a line of the next quote",
                                scan.line_length);
        } else {
            (void)std::snprintf(message, sizeof message,
                                "line of %zu characters: it is shown in pieces of 80, each behind its own "
                                "colour code",
                                scan.line_length);
        }
        report(reporter, scan.line, message);
    }
    ++scan.line;
    scan.at_line_start = true;
    scan.line_length = 0;
    scan.nul_reported = false;
    scan.cr_reported = false;
    scan.not_utf8_reported = false;
    scan.undefined_reported = false;
    scan.controls_reported = 0;
    scan.cut_length = 0;
}

// A CR that text follows in the chunk just read, which the reader dropped.
void check_cr(ChunkScan& scan, Reporter& reporter, bool lone_cr)
{
    if (lone_cr && !scan.cr_reported) {
        report(reporter, scan.line, "CR inside the line: it is dropped on display");
        scan.cr_reported = true;
    }
}

void check_chunk(ChunkScan& scan, RawTap& tap, Reporter& reporter, const char* chunk, std::size_t length)
{
    const bool delimiter = is_delimiter_line(chunk, length);
    const bool shown = !delimiter && scan.delimiters > 0;
    const bool lone_cr = tap.lone_cr;
    tap.lone_cr = false;
    if (shown) {
        check_cr(scan, reporter, lone_cr);
    }
    if (scan.at_line_start) {
        scan.line_is_delimiter = delimiter;
        scan.line_in_preamble = !delimiter && scan.delimiters == 0;
        if (!delimiter) {
            check_look_alike(scan, reporter, chunk, length);
        }
    } else if (delimiter) {
        char message[MESSAGE_SIZE];
        (void)std::snprintf(message, sizeof message,
                            "characters %zu to %zu are \"*#*\": the line is read as a delimiter line there",
                            scan.line_length + 1, scan.line_length + QUOTE_DELIMITER_LENGTH);
        report(reporter, scan.line, message);
    }
    if (delimiter) {
        close_quote(scan, reporter);
    } else if (scan.delimiters > 0 && (scan.at_line_start || scan.quote_lines == 0)) {
        ++scan.quote_lines;
    }
    (scan.delimiters == 0 ? scan.preamble_bytes : scan.quote_bytes) += length;
    const bool ends_line = chunk[length - 1] == '\n';
    if (shown && scan.encoding != nullptr) {
        check_nul(scan, reporter, chunk, length);
        check_eight_bit_controls(scan, reporter, chunk, length, ends_line);
    } else if (shown) {
        const std::size_t completed = scan.cut_length > 0 ? check_cut(scan, reporter, chunk, length) : 0;
        check_nul(scan, reporter, chunk, length);
        check_controls(scan, reporter, chunk, length, ends_line, completed);
    }
    if (!ends_line && scan.encoding == nullptr) {
        keep_cut(scan, chunk, length);
    }
    scan.line_length += ends_line ? length - 1 : length;
    scan.at_line_start = false;
    if (ends_line) {
        end_line(scan, reporter);
    }
}

// The findings about the collection as a whole, once it has been read.
void check_whole(ChunkScan& scan, Reporter& reporter, CheckSummary& summary)
{
    if (!scan.at_line_start) {
        end_line(scan, reporter);
    }
    const long last_line = std::max(1L, scan.line - 1);
    char message[MESSAGE_SIZE];
    const bool unclosed = scan.delimiters > 0 && scan.quote_lines > 0;
    if (unclosed) {
        (void)std::snprintf(message, sizeof message, "the last quote, %ld, is not closed by a delimiter line",
                            scan.delimiters - 1);
        report(reporter, last_line, message);
        scan.longest_quote = std::max(scan.longest_quote, scan.quote_lines);
    }
    if (scan.delimiters == 0) {
        report(reporter, last_line, "no delimiter line: no draw shows a quote");
    } else if (scan.delimiters < DELIMITERS_FOR_EVERY_DRAW) {
        (void)std::snprintf(message, sizeof message,
                            "%ld delimiter line%s: draws %ld to %ld show no closed quote (it takes %ld)",
                            scan.delimiters, scan.delimiters == 1 ? "" : "s", scan.delimiters - 1,
                            DRAWABLE_QUOTES - 1, DELIMITERS_FOR_EVERY_DRAW);
        report(reporter, last_line, message);
    }
    if (scan.delimiters > 0 && scan.preamble_bytes > scan.quote_bytes) {
        describe_large_preamble(message, scan.preamble_bytes, scan.quote_bytes);
        report(reporter, 1, message);
    }
    const long closed = std::max(0L, scan.delimiters - 1);
    summary.quotes = closed + (unclosed ? 1 : 0);
    if (summary.quotes > DRAWABLE_QUOTES) {
        describe_undrawn_quotes(message, static_cast<unsigned long long>(summary.quotes));
        report(reporter, last_line, message);
    }
    summary.drawable_closed = std::min(closed, DRAWABLE_QUOTES);
    summary.longest_quote = scan.longest_quote;
}

}  // namespace

CheckSummary check_collection(std::FILE* file, const char* name, std::FILE* out, const TextEncoding* encoding)
{
    Reporter reporter{name, out, 0, 0};
    RawTap tap{&reporter, 1, false, false, false, 0};
    const RawBytesWatcher watcher{watch_raw_bytes, &tap};
    TextStream stream{file};
    ChunkScan scan;
    scan.encoding = encoding != nullptr && converts(*encoding) ? encoding : nullptr;
    char chunk[LINE_CHUNK_LIMIT];
    std::size_t length = 0;
    // A failed write ends the check at once, whatever input is left.
    while (reporter.write_error == 0 &&
           (length = read_text_chunk(stream, chunk, sizeof chunk, &watcher)) > 0) {
        check_chunk(scan, tap, reporter, chunk, length);
    }
    CheckSummary summary{};
    summary.read_error = stream.failed ? stream.error : 0;
    if (summary.read_error == 0 && reporter.write_error == 0) {
        summary.read_error = finish_raw_bytes(tap, file);
    }
    if (summary.read_error == 0 && reporter.write_error == 0) {
        check_whole(scan, reporter, summary);
    }
    summary.read_failed = summary.read_error != 0;
    summary.findings = reporter.findings;
    summary.write_error = reporter.write_error;
    return summary;
}
