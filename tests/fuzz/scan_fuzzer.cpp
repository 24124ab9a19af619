// Feeds arbitrary bytes as a collection, with the quote number taken from the
// first byte, through the reader and the scan that quimbo runs (and through
// quimbo-check, which must agree on the closed quotes and find the bytes that
// act on a terminal exactly where quimbo shows them), and checks what must
// hold for every input. A plain byte-at-a-time reading of the same rules is
// the yardstick: the program's output must be exactly its output.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "collection_check.h"
#include "plain_reading.h"
#include "quote_draw.h"
#include "quote_file.h"
#include "terminal_controls.h"

namespace {

constexpr std::size_t MOST_CHUNK_CHARACTERS = LINE_CHUNK_LIMIT - 1;

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// quimbo-check reads the same input without failing and counts the closed
// quotes that the draws can show as the reading rules give them. Returns its
// report.
std::string check_the_check(const std::uint8_t* data, std::size_t size)
{
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    char* bytes = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&bytes, &length);
    require(in != nullptr && out != nullptr, "memory streams open");
    const CheckSummary summary = check_collection(in, "fuzz", out);
    (void)std::fclose(in);
    (void)std::fclose(out);
    const std::string report(bytes, length);
    std::free(bytes);
    require(!summary.read_failed, "the check reads a memory stream without failing");
    const long closed = std::max(0L, plain_delimiters(data, size) - 1);
    require(summary.drawable_closed == std::min(closed, DRAWABLE_QUOTES),
            "the check counts the closed quotes as the reading rules give them");
    return report;
}

// Whether a line that quimbo writes, behind its colour code, holds bytes that
// act on a terminal: a control other than a tab, the line end and a colour code.
bool acts_on_a_terminal(const std::string& line)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t end = line.size() - (!line.empty() && line.back() == '\n' ? 1 : 0);
    for (std::size_t at = 0; at < end;) {
        const TerminalControl control = recognise_control(bytes + at, end - at);
        const bool code = bytes[at] == 0x03 && at + 1 < end && bytes[at + 1] >= '0' && bytes[at + 1] <= '9';
        if (control.kind != NoControl && bytes[at] != '\t' && !code) {
            return true;
        }
        at += control.length;
    }
    return false;
}

bool shows_what_acts(const PlainScan& scan)
{
    return std::any_of(scan.lines.begin(), scan.lines.end(), acts_on_a_terminal);
}

bool reports_what_acts(const std::string& report)
{
    for (const char* finding :
         {": terminal control sequence: ", ": bell: ", ": C1 control ", ": control byte "}) {
        if (report.find(finding) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The quotes of a collection of a few delimiter lines, all of them: when none
// shows what acts on a terminal, the check reports none.
constexpr long FEW_DELIMITERS = 8;

void check_the_shown_controls(const std::uint8_t* data, std::size_t size, const PlainScan& drawn,
                              const std::string& report)
{
    require(!shows_what_acts(drawn) || reports_what_acts(report),
            "the check reports the bytes that act on a terminal in a quote quimbo shows");
    const long delimiters = plain_delimiters(data, size);
    if (delimiters > FEW_DELIMITERS) {
        return;
    }
    bool any = false;
    for (int k = 0; k < delimiters && !any; ++k) {
        any = shows_what_acts(plain_scan(data, size, k));
    }
    require(any || !reports_what_acts(report),
            "the check reports no byte that acts on a terminal where quimbo shows none");
}

struct Shown {
    std::string output;
    ScanEnd end;
    long position;
};

Shown real_scan(const std::uint8_t* data, std::size_t size, int k)
{
    // fmemopen does not write to a stream opened for reading.
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    char* bytes = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&bytes, &length);
    require(in != nullptr && out != nullptr, "memory streams open");
    const ScanResult result = show_quote(in, static_cast<std::int16_t>(k), out);
    require(!result.read_failed, "a memory stream never fails to read");
    const long position = std::ftell(in);
    (void)std::fclose(in);
    (void)std::fclose(out);
    Shown shown{std::string(bytes, length), result.end, position};
    std::free(bytes);
    return shown;
}

// Checks the shape of the expected output against the input it came from.
void check_expected(const PlainScan& expected, const std::uint8_t* data, std::size_t size)
{
    std::size_t end_of_text = 0;
    while (end_of_text < size && data[end_of_text] != 0x1A) {
        ++end_of_text;
    }
    std::size_t from = 0;  // shown bytes come from the input before any 0x1A, in order
    for (const std::string& line : expected.lines) {
        require(line.size() <= MOST_CHUNK_CHARACTERS, "a quote line holds at most 80 characters");
        require(line.find('\0') == std::string::npos, "a quote line holds no NUL");
        for (const char byte : line) {
            while (from < end_of_text && data[from] != static_cast<std::uint8_t>(byte)) {
                ++from;
            }
            require(from < end_of_text, "shown bytes come from the input, in order, before any 0x1A");
            ++from;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const int k = data[0] % 8;
    const std::uint8_t* collection = data + 1;
    const std::size_t collection_size = size - 1;

    const PlainScan expected = plain_scan(collection, collection_size, k);
    check_expected(expected, collection, collection_size);
    const Shown shown = real_scan(collection, collection_size, k);
    require(shown.output == plain_output(expected), "the output is the quote the reading rules give");
    require(shown.end == expected.end, "the scan ends as the reading rules give");
    if (expected.end == Closed && !expected.mark_met) {
        require(shown.position == static_cast<long>(expected.consumed),
                "nothing is read after the closing delimiter line");
    }
    const Shown again = real_scan(collection, collection_size, k);
    require(again.output == shown.output && again.end == shown.end, "the same input gives the same output");
    check_the_shown_controls(collection, collection_size, expected,
                             check_the_check(collection, collection_size));
    return 0;
}
