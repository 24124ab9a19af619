#include "quote_readers.h"

#include <cerrno>

#include "collection_reader.h"
#include "format_recognition.h"
#include "line_reader.h"
#include "quote_assembly.h"

const char* format_name(InputFormat format) { return FORMAT_NAMES[format]; }

int read_quotes(std::FILE* file, const char* head, std::size_t head_length, InputFormat format,
                bool keep_preamble, QuoteSink& sink, bool rotated, const TextEncoding* encoding,
                const OutputEncoding* output)
{
    // Each file has an assembly of its own: its end ends its last quote.
    QuoteAssembly assembly(format, keep_preamble, sink, encoding, output);
    const int error = format == CollectionFormat ? read_collection(file, head, head_length, assembly, rotated)
                                                 : read_lines(file, head, head_length, assembly, rotated);
    if (error == 0 && assembly.wants_more()) {
        assembly.finish();
    }
    return error == 0 && assembly.out_of_memory() ? ENOMEM : error;
}

int read_input_quotes(std::FILE* file, const QuoteReading& reading, QuoteSink& sink)
{
    // The start read to tell the format is the first block the readers read.
    static char head[FORMAT_LOOK];
    std::size_t head_length = 0;
    InputFormat format = reading.format.value_or(FortuneFormat);
    if (!reading.format) {
        if (const int error = tell_format(file, reading.rereadable, head, head_length, format)) {
            return error;
        }
    }
    sink.format_known(format, !reading.format);
    return read_quotes(file, head, head_length, format, reading.keep_preamble, sink, reading.rotated,
                       reading.encoding, reading.output);
}
