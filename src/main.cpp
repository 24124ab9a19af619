// quimbo: shows one quotation, drawn at random, from QUIMBO.TXT in the
// current directory. It takes no arguments and reports only through its
// exit status. The same entry serves every system.
#include "platform_io.h"
#include "quote_draw.h"
#include "quote_file.h"
#include "quote_run.h"

int main()
{
    const std::int16_t k = draw_quote_number();
    TextOutput* out = standard_output();
    write_banner(out);
    TextFile* file = open_text_file(QUOTE_FILE_NAME);
    const QuoteRun run = show_drawn_quote(file, k, out);
    if (file != nullptr) {
        close_text_file(file);
    }
    // Nothing is reported but the status, so a failed write must show in it.
    return flush_output(out) ? run.status : EXIT_FAILED;
}
