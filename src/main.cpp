// quimbo: shows one quotation, drawn at random, from QUIMBO.TXT in the
// current directory. It takes no arguments and reports only through its
// exit status.
#include <cstdio>

#include "quote_draw.h"
#include "quote_file.h"
#include "quote_run.h"
#include "text_reader.h"

namespace {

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
    write_banner(stdout);
    std::FILE* file = open_text_file(QUOTE_FILE_NAME);
    const QuoteRun run = show_drawn_quote(file, k, stdout);
    if (file != nullptr) {
        close_text_file(file);
    }
    return finish(run.status);
}
