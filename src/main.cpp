// quimbo: shows one quotation, drawn at random, from QUIMBO.TXT in the
// current directory. It takes no arguments and reports only through its
// exit status.
#include <cstdio>

#include "quote_draw.h"
#include "quote_file.h"
#include "text_reader.h"

namespace {

// The banner is an empty line, the title and the credit each behind its
// colour code, and an empty line. The title ends with its separator, so the
// credit's colour code follows it directly.
constexpr char TITLE_SEGMENT[] = "Quimbo Quotes - Quotations copyright the quimbo authors - ";
constexpr char CREDIT_SEGMENT[] = "Program written by the quimbo authors.";

constexpr int EXIT_SHOWN = 0;          // the collection was read, whatever was found in it
constexpr int EXIT_NO_COLLECTION = 1;  // the collection file cannot be opened
constexpr int EXIT_FAILED = 2;         // the output could not be written or the file not read

// A failed write leaves the error flag of stdout set, and finish() reads it.
void write_banner()
{
    (void)std::fputs("\n", stdout);
    write_colour_code(stdout, TITLE_COLOUR);
    (void)std::fputs(TITLE_SEGMENT, stdout);
    write_colour_code(stdout, CREDIT_COLOUR);
    (void)std::fputs(CREDIT_SEGMENT, stdout);
    (void)std::fputs("\n\n", stdout);
}

// Nothing is reported but the status, so a failed write must show in it.
int finish(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return EXIT_FAILED;
    }
    return status;
}

}  // namespace

int main()
{
    const std::int16_t k = draw_quote_number();
    write_banner();
    std::FILE* file = open_text_file(QUOTE_FILE_NAME);
    if (file == nullptr) {
        return finish(EXIT_NO_COLLECTION);
    }
    const ScanResult result = show_quote(file, k, stdout);
    close_text_file(file);
    return finish(result.read_failed ? EXIT_FAILED : EXIT_SHOWN);
}
