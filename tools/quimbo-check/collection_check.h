// The check of a quote collection: it reads the file exactly as quimbo does
// and reports every place where what is shown differs from what was written,
// judging the bytes as quimbo writes them, each chunk of a line behind a
// colour code of its own. What quimbo never shows, the preamble and the first
// chunk of a delimiter line, is not judged for what it would show.
#pragma once

#include <cstdio>

struct TextEncoding;

struct CheckSummary {
    long findings;
    long quotes;           // closed quotes, and an unclosed last one that holds lines
    long drawable_closed;  // how many of the drawable numbers show a closed quote
    long longest_quote;    // in lines
    bool read_failed;
    int read_error;   // the errno of the read failure
    int write_error;  // the errno of a failed write to out, which ended the check at once
};

// Reads file once, from its start, in constant memory (after a 0x1A, which
// ends the collection, no more than the 1 MiB it counts), and writes one line
// "name:LINE: message" to out for each finding, in the order of lines; the
// findings about the collection as a whole come last. After a read failure
// those are left out: the file was not seen whole. A failed write to out ends
// the check at once.
//
// The text is judged as UTF-8 on a terminal, unless encoding names an 8-bit
// one: then each byte is one character of it, never cut, and never "not
// UTF-8"; a code page of DOS is judged as DOS's screen shows it (a glyph for
// every byte but BEL, BS, TAB and the line ends, which DOS's output acts on,
// and ESC, which ANSI.SYS takes), any other as a terminal of that encoding
// shows its characters (a C1 control of ISO 8859 acts on it).
CheckSummary check_collection(std::FILE* file, const char* name, std::FILE* out,
                              const TextEncoding* encoding = nullptr);
