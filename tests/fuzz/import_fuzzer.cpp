// Feeds arbitrary bytes, in the format the first byte names, through the
// readers, the line making and the writer of quimbo-import, followed by a
// second file of 188 plain quotes, and checks what must hold for every input:
// the collection has CR LF lines alone, each under 80 bytes and free of
// control bytes, and one final 0x1A; its quotes hold the words of the input's
// quotes in their order (a word too long for a line may be cut in pieces); read
// back without --from it is told to be a collection and gives the same bytes
// (read as a file can be, read on past its first 64 KiB, when its preamble
// leaves no delimiter line there; else as a pipe is, by those alone);
// quimbo-check reads it and counts the same quotes, and finds nothing in it
// when no warning was given. A pick keeps some of the same quotes, in their
// order. Written in an 8-bit encoding, its lines fit, and it reads back the
// same. The input stored rotated (ROT13) and decoded gives the same bytes. A
// collection that quimbo-check passes (the input, or the input before 188
// quotes of filler) is told to be a collection.
//
// The words of the input come from its lines, each mended whole of text
// mis-encoded with C1 controls, through a plain model of a terminal that holds
// the whole line: the shared recogniser tells its text from its controls, which
// are dropped (a colour becomes a colour code, which the words leave out),
// but that a C1 control (U+0080..U+009F among them) goes alone, unless it
// begins a colour, and so does an ESC before a blank; no-break spaces count for nothing in a word, and a byte
// alone that would make a character with those alone before it goes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "break_classes.h"
#include "collection_check.h"
#include "fortune_index.h"
#include "import_run.h"
#include "line_making.h"
#include "sgr_colours.h"
#include "terminal_controls.h"
#include "text_encoding.h"
#include "text_mending.h"
#include "utf8.h"

namespace {

using Words = std::vector<std::string>;

constexpr int FILLER_QUOTES = 188;
constexpr std::size_t MOST_LINE_BYTES = 79;

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

struct Imported {
    std::string bytes;
    std::string messages;
    long warnings;
    unsigned long long quotes;
};

// The import, run as the program runs it, into a collection in memory; its
// messages are kept, and its warnings counted. The first file has the traits
// given, the others none.
Imported import(const std::vector<std::string>& files, const ImportSettings& settings,
                InputTraits first_traits = {})
{
    char* bytes = nullptr;
    std::size_t length = 0;
    char* messages = nullptr;
    std::size_t messages_length = 0;
    std::FILE* out = open_memstream(&bytes, &length);
    std::FILE* messages_out = open_memstream(&messages, &messages_length);
    require(out != nullptr && messages_out != nullptr, "the output streams open");
    Imported imported{};
    {
        ImportRun run(settings, out, messages_out);
        for (std::size_t k = 0; k < files.size(); ++k) {
            const std::string& file = files[k];
            std::FILE* in = fmemopen(const_cast<char*>(file.data()), file.size(), "r");
            require(in != nullptr || file.empty(), "a memory stream opens");
            if (in != nullptr) {
                require(run.import_input(in, "fuzz", k == 0 ? first_traits : InputTraits{}) == InputImported,
                        "a memory stream reads");
                (void)std::fclose(in);
            }
        }
        run.finish();
        imported.warnings = run.warnings();
        imported.quotes = run.quotes_written();
    }
    (void)std::fclose(messages_out);
    (void)std::fclose(out);
    imported.bytes = std::string(bytes, length);
    imported.messages = std::string(messages, messages_length);
    std::free(bytes);
    std::free(messages);
    return imported;
}

Imported import(const std::vector<std::string>& files, InputFormat format, InputTraits first_traits = {})
{
    return import(files, ImportSettings{true, format, false, 0, 0}, first_traits);
}

// The import of one file whose format its start tells, which its messages
// say; a rereadable one is read as a regular file is, else as a pipe.
Imported import_told(const std::string& file, bool rereadable)
{
    ImportSettings told{false, FortuneFormat, false, 0, 0};
    told.verbose = true;
    return import({file}, told, InputTraits{false, rereadable});
}

constexpr char TOLD_A_COLLECTION[] = "quimbo-import: fuzz: read as --from=collection\n";

// The collection, line by line: the preamble, and each quote's lines; and
// where the "*#*" of its first delimiter line ends.
struct Collection {
    std::vector<std::string> preamble;
    std::vector<std::vector<std::string>> quotes;
    std::size_t first_mark_end = 0;
};

Collection parse_collection(const std::string& bytes)
{
    require(!bytes.empty() && bytes.back() == '\x1A' && bytes.find('\x1A') == bytes.size() - 1,
            "one 0x1A, at the end");
    Collection collection;
    bool closed = false;
    for (std::size_t at = 0; at + 1 < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        require(end != std::string::npos, "every line ends in CR LF");
        const std::string line = bytes.substr(at, end - at);
        at = end + 2;
        require(line.size() <= MOST_LINE_BYTES, "every line holds at most 79 bytes");
        for (std::size_t k = 0; k < line.size(); ++k) {
            const auto value = static_cast<unsigned char>(line[k]);
            if (value == 0x03) {
                require(k + 1 < line.size() && line[k + 1] >= '0' && line[k + 1] <= '9',
                        "a 0x03 only in a colour code 0..9");
                ++k;
                continue;
            }
            require(value >= 0x20 && value != 0x7F, "no control byte in a line");
        }
        require(!closed, "nothing after the closing delimiter line");
        if (line.compare(0, 3, "*#*") == 0) {
            if (collection.first_mark_end == 0) {
                collection.first_mark_end = end - line.size() + 3;
            }
            closed = line == "*#* end";
            require(closed || line == "*#* " + std::to_string(collection.quotes.size()),
                    "each quote after its numbered delimiter line");
            if (!closed) {
                collection.quotes.emplace_back();
            }
        } else if (collection.quotes.empty()) {
            collection.preamble.push_back(line);
        } else {
            collection.quotes.back().push_back(line);
        }
    }
    require(closed, "the closing delimiter line ends the collection");
    return collection;
}

const std::string NO_BREAK_SPACES[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x87"};

// The words of text: what lies between blanks, without colour codes and
// no-break spaces.
void add_words(Words& words, const std::string& text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\x03') {
            ++at;
        } else {
            plain += text[at];
        }
    }
    for (const std::string& space : NO_BREAK_SPACES) {
        for (std::size_t at = 0; (at = plain.find(space, at)) != std::string::npos;) {
            plain.erase(at, space.size());
        }
    }
    std::size_t at = 0;
    while ((at = plain.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = plain.find(' ', at);
        words.push_back(plain.substr(at, end - at));
        at = end;
    }
}

std::uint32_t code_point_of(const std::string& character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        return lead;
    }
    std::uint32_t value = lead & (0x7FU >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k) {
        value = (value << 6) | (static_cast<unsigned char>(character[k]) & 0x3FU);
    }
    return value;
}

// The text of a terminal's cells. A byte alone in a cell, no part of a valid
// character, that with those alone in the cells just before it would make one
// goes: written together, they would read as that character.
std::string text_of(const std::vector<std::string>& cells)
{
    std::string text;
    std::string strays;
    for (const std::string& cell : cells) {
        if (cell.size() == 1 && static_cast<unsigned char>(cell[0]) >= 0x80) {
            bool completes = false;
            for (std::size_t from = 0; from < strays.size(); ++from) {
                const std::string joined = strays.substr(from) + cell;
                const TerminalControl control =
                    recognise_control(reinterpret_cast<const unsigned char*>(joined.data()), joined.size());
                completes = completes || (control.kind == NoControl && control.length == joined.size());
            }
            if (completes) {
                continue;
            }
            strays = (strays + cell).substr(strays.size() == 3 ? 1 : 0);
        } else {
            strays.clear();
        }
        text += cell;
    }
    return text;
}

// A terminal as wide as the line: a line's words as it shows them.
struct ShownLine {
    Words words;
    std::size_t columns;
};

// What the import takes of the control that begins bytes[0..length): a C1
// control goes alone, but for a colour sequence, as long as the import holds
// one, that the C1 CSI begins; and so does an ESC before a blank.
TerminalControl imported_control(const unsigned char* bytes, std::size_t length)
{
    if (length >= 2 && bytes[0] == 0x1B && bytes[1] == ' ') {
        return {C0Control, 1};
    }
    const std::size_t c1 = c1_control_length(bytes, length);
    if (c1 == 0 || colour_sequence_length(bytes, length) > 0) {
        return recognise_control(bytes, length);
    }
    return {C1Control, c1};
}

// A collection's colour code (0x03 and a digit 0 to 9) gives a colour.
ShownLine shown(const std::string& line, bool colour_codes)
{
    std::vector<std::string> cells;
    std::size_t cursor = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    for (std::size_t at = 0; at < line.size();) {
        const TerminalControl control = imported_control(bytes + at, line.size() - at);
        if (colour_codes && line[at] == '\x03' && at + 1 < line.size() && line[at + 1] >= '0' &&
            line[at + 1] <= '9') {
            at += 2;
            continue;
        }
        if (line[at] == '\t') {
            std::size_t column = 0;
            for (std::size_t k = 0; k < cursor; ++k) {
                column += break_traits_of(code_point_of(cells[k])).width;
            }
            for (const std::size_t stop = (column / 8 + 1) * 8; column < stop;) {
                if (cursor == cells.size()) {
                    cells.emplace_back(" ");
                }
                column += break_traits_of(code_point_of(cells[cursor++])).width;
            }
        } else if (line[at] == '\b') {
            cursor -= cursor > 0 ? 1 : 0;
        } else if (control.kind == NoControl) {
            if (cursor == cells.size()) {
                cells.emplace_back();
            }
            cells[cursor++] = line.substr(at, control.length);
        }
        at += line[at] == '\t' || line[at] == '\b' ? 1 : control.length;
    }
    ShownLine shown_line{{}, cells.size()};
    add_words(shown_line.words, text_of(cells));
    return shown_line;
}

// The input's quotes as word lists, and its preamble's words, by the rules
// of its format read plainly; whether every line fits the held characters.
struct Expected {
    Words preamble;
    std::vector<Words> quotes;
    bool within_reach = true;
};

// The bytes of the longest stretch of characters U+0080..U+00FF in line: a
// collection's line is mended 80 bytes at a time, and only so much of a
// stretch waits for the next 80.
std::size_t longest_latin_stretch(const std::string& line)
{
    std::size_t longest = 0;
    std::size_t stretch = 0;
    for (std::size_t at = 0; at < line.size();) {
        const bool latin = at + 1 < line.size() && (line[at] == '\xC2' || line[at] == '\xC3') &&
                           is_utf8_continuation(static_cast<unsigned char>(line[at + 1]));
        stretch = latin ? stretch + 2 : 0;
        longest = std::max(longest, stretch);
        at += latin ? 2 : 1;
    }
    return longest;
}

std::vector<std::string> plain_lines(const std::string& input, InputFormat format)
{
    std::string text = input;
    if (format == CollectionFormat) {
        const std::size_t mark = text.find('\x1A');
        if (mark != std::string::npos) {
            text.resize(mark);
        }
        std::string without_crs;
        for (const char byte : text) {
            if (byte != '\r') {
                without_crs += byte;
            }
        }
        text = without_crs;
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (end != std::string::npos && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

Expected expected_words(const std::string& input, InputFormat format)
{
    Expected expected;
    bool in_preamble = format == CollectionFormat;
    Words quote;
    const auto end_quote = [&]() {
        if (!quote.empty()) {
            expected.quotes.push_back(quote);
        }
        quote.clear();
    };
    for (const std::string& line : plain_lines(input, format)) {
        if ((format == FortuneFormat && line == "%") ||
            (format == CollectionFormat && line.compare(0, 3, "*#*") == 0)) {
            in_preamble = false;
            end_quote();
            continue;
        }
        std::size_t length = line.size();
        TextMending mending;
        const char* text = mend_text(mending, line.data(), length, true);
        const ShownLine shown_line = shown(std::string(text, length), format == CollectionFormat);
        expected.within_reach = expected.within_reach && shown_line.columns <= OVERSTRIKE_REACH &&
                                longest_latin_stretch(line) <= MENDING_HELD;
        if (format == ParagraphsFormat && shown_line.words.empty()) {
            end_quote();
        }
        Words& words = in_preamble ? expected.preamble : quote;
        words.insert(words.end(), shown_line.words.begin(), shown_line.words.end());
    }
    end_quote();
    return expected;
}

// The words of the made lines are those of the input, but that a word too
// long for a line may come in pieces.
void check_words(const Words& wanted, const std::vector<std::string>& lines)
{
    Words made;
    for (const std::string& line : lines) {
        add_words(made, line);
    }
    std::size_t next = 0;
    for (const std::string& word : wanted) {
        std::string joined;
        while (joined.size() < word.size() && next < made.size()) {
            joined += made[next++];
        }
        require(joined == word, "the words of the input, in order");
    }
    require(next == made.size(), "no word but those of the input");
}

CheckSummary check(const std::string& bytes)
{
    std::FILE* in = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    char* report = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&report, &length);
    require((in != nullptr || bytes.empty()) && out != nullptr, "memory streams open");
    if (in == nullptr) {
        in = std::fopen("/dev/null", "r");
    }
    const CheckSummary summary = check_collection(in, "fuzz", out);
    (void)std::fclose(in);
    (void)std::fclose(out);
    std::free(report);
    return summary;
}

void check_the_check(const std::string& bytes, const Imported& imported)
{
    const CheckSummary summary = check(bytes);
    require(!summary.read_failed, "the check reads the collection");
    require(summary.quotes == static_cast<long>(imported.quotes), "the check counts the quotes written");
    if (imported.warnings == 0) {
        require(summary.findings == 0, "no finding in a collection of 188 quotes made without a warning");
    }
}

std::string filler(InputFormat format)
{
    std::string quotes;
    for (int k = 0; k < FILLER_QUOTES; ++k) {
        const std::string line = "Filler " + std::to_string(k) + "\n";
        quotes += format == FortuneFormat      ? line + "%\n"
                  : format == ParagraphsFormat ? line + "\n"
                                               : "*#*\n" + line;
    }
    return quotes;
}

// A collection that quimbo-check passes is told to be one, as a file and as
// a pipe: the quotes it needs to pass are within the first 64 KiB here.
void check_passed_is_told(const std::string& candidate)
{
    const CheckSummary summary = check(candidate);
    if (summary.read_failed || summary.findings != 0) {
        return;
    }
    require(import_told(candidate, true).messages.rfind(TOLD_A_COLLECTION, 0) == 0 &&
                import_told(candidate, false).messages.rfind(TOLD_A_COLLECTION, 0) == 0,
            "a collection that quimbo-check passes is read as a collection");
}

// A pick keeps quotes of the whole import, in their order.
void check_pick(const std::vector<std::string>& files, InputFormat format, const Collection& all,
                std::uint8_t byte)
{
    const Collection picked =
        parse_collection(import(files, ImportSettings{true, format, true, byte % 16 + 1U, byte}).bytes);
    require(picked.quotes.size() == std::min<std::size_t>(byte % 16 + 1, all.quotes.size()),
            "N quotes picked");
    std::size_t next = 0;
    for (const auto& quote : picked.quotes) {
        while (next < all.quotes.size() && all.quotes[next] != quote) {
            ++next;
        }
        require(next++ < all.quotes.size(), "the picked quotes are quotes of the input, in order");
    }
}

// The quotes that a warning of the messages says were left out as mostly '?'.
std::size_t quotes_left_out(const std::string& messages)
{
    const std::size_t warning = messages.find(" left out: more than half");
    if (warning == std::string::npos) {
        return 0;
    }
    return std::strtoull(messages.c_str() + messages.rfind(": ", warning) + 2, nullptr, 10);
}

// Written for a DOS screen, in CP437, or, as the byte says, in KOI8-R with its
// colour codes: every line of at most 77 bytes, or 79, with no control byte,
// nor for DOS a colour code; no more quotes than in UTF-8 but for those left
// out as mostly '?', which their warning counts (a quote of characters that
// are written as nothing is none); read back in its encoding and written in
// it again, the same bytes.
void check_encoded(const std::vector<std::string>& files, InputFormat format, const Collection& all,
                   std::uint8_t byte)
{
    const bool for_dos = byte % 2 == 0;
    ImportSettings settings{true, format, false, 0, 0};
    settings.output_encoding = find_encoding(for_dos ? "cp437" : "koi8-r");
    settings.for_dos = for_dos;
    const Imported encoded = import(files, settings);
    const Collection written = parse_collection(encoded.bytes);
    for (const auto& quote : written.quotes) {
        for (const std::string& line : quote) {
            require(line.size() <= (for_dos ? MOST_LINE_BYTES - 2 : MOST_LINE_BYTES),
                    "every line written for DOS holds at most 77 bytes");
            require(!for_dos || line.find('\x03') == std::string::npos, "no colour code in a line for DOS");
        }
    }
    require(written.quotes.size() + quotes_left_out(encoded.messages) <= all.quotes.size(),
            "no more quotes than in UTF-8, but those left out");
    ImportSettings again = settings;
    again.format_given = false;
    again.encoding = settings.output_encoding;
    require(import({encoded.bytes}, again, InputTraits{false, true}).bytes == encoded.bytes,
            "read back in its encoding and written in it again, the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const auto format = static_cast<InputFormat>(data[0] % 3);
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> files{input, filler(format)};

    const Imported imported = import(files, format);
    const Collection collection = parse_collection(imported.bytes);
    require(collection.quotes.size() == imported.quotes, "the quotes counted are those written");

    const Expected expected = expected_words(input, format);
    require(collection.quotes.size() == expected.quotes.size() + FILLER_QUOTES, "the quotes of the input");
    if (expected.within_reach) {
        for (std::size_t k = 0; k < expected.quotes.size(); ++k) {
            check_words(expected.quotes[k], collection.quotes[k]);
        }
        if (format == CollectionFormat) {
            check_words(expected.preamble, collection.preamble);
        }
    }
    const bool beyond_the_look = collection.first_mark_end > FORMAT_LOOK;
    const Imported again = import_told(imported.bytes, beyond_the_look);
    require(again.messages.rfind(TOLD_A_COLLECTION, 0) == 0, "read back without --from, it is a collection");
    require(again.bytes == imported.bytes, "read back without --from, it gives the same bytes");
    check_the_check(imported.bytes, imported);
    check_pick(files, format, collection, data[0]);
    check_encoded(files, format, collection, data[0]);

    std::string rotated = input;
    decode_rot13(rotated.data(), rotated.size());
    require(import({rotated, filler(format)}, format, InputTraits{true, false}).bytes == imported.bytes,
            "stored rotated and decoded, it gives the same bytes");

    check_passed_is_told(input);
    check_passed_is_told(input + "\n" + filler(CollectionFormat) + "*#*\n");
    return 0;
}
