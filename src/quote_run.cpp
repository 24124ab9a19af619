#include "quote_run.h"

#include "quote_file.h"

namespace {

// The title ends with its separator, so the credit's colour code follows it
// directly. A DOS screen shows each colour code as two characters, so the two
// segments take 75 characters at most, and the line fits one of 80 columns.
constexpr char TITLE_SEGMENT[] = "Quimbo Quotes - Copyright the quimbo authors - ";
constexpr char CREDIT_SEGMENT[] = "Made by the quimbo authors.";

}  // namespace

void write_banner(TextOutput* out)
{
    write_bytes(out, "\n", 1);
    write_colour_code(out, TITLE_COLOUR);
    write_bytes(out, TITLE_SEGMENT, sizeof TITLE_SEGMENT - 1);
    write_colour_code(out, CREDIT_COLOUR);
    write_bytes(out, CREDIT_SEGMENT, sizeof CREDIT_SEGMENT - 1);
    write_bytes(out, "\n\n", 2);
}

QuoteRun show_drawn_quote(TextFile* collection, std::int16_t k, TextOutput* out)
{
    if (collection == nullptr) {
        return {EXIT_NO_COLLECTION, 0};
    }
    const ScanResult result = show_quote(collection, k, out);
    return {result.read_failed ? EXIT_FAILED : EXIT_SHOWN, result.read_error};
}
