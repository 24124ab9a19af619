// What the line making gives: made lines, each of at most MADE_LINE_LIMIT
// bytes, and the warnings about them, which go to a MadeLineSink.
#pragma once

#include <cstddef>

#include "collection_rules.h"
#include "quote_file.h"

// The most bytes of a made line: with its LF, a chunk of the reader holds it.
constexpr std::size_t MADE_LINE_LIMIT = LINE_CHUNK_LIMIT - 2;

// Each a flag, so that the warnings given of a line make one set.
enum LineWarning : unsigned int {
    // A C0 byte other than tab and backspace, a DEL, a C1 control, a stray CR.
    ControlByteDropped = 1U << 0,
    // A terminal control sequence, string or escape other than a colour.
    ControlSequenceDropped = 1U << 1,
    // The line began with "*#*".
    BlankPutBeforeDelimiter = 1U << 2,
    // The line is blanks and "*#*": no delimiter line, but it looks like one.
    BlanksBeforeDelimiter = 1U << 3,
    // The line is "*#" alone: no delimiter line, but it looks like one.
    StarHashAlone = 1U << 4,
    // A byte alone that, after those before it, would read as a character.
    StrayByteDropped = 1U << 5,
    // A byte that the encoding of --encoding leaves undefined: it shows as U+FFFD.
    UndefinedByteReplaced = 1U << 6,
};

// What a warning says, after "FILE:LINE: ".
const char* line_warning_text(LineWarning warning);

// Where made lines go: each without its line end, and the warnings about them.
class MadeLineSink {
public:
    virtual void made_line(const char* text, std::size_t length) = 0;
    virtual void line_warning(LineWarning warning) = 0;
    // A byte that is no part of a UTF-8 character went on a made line, where
    // it shows as a replacement character.
    virtual void byte_not_utf8() {}

protected:
    MadeLineSink() = default;
    MadeLineSink(const MadeLineSink&) = default;
    MadeLineSink& operator=(const MadeLineSink&) = default;
    ~MadeLineSink() = default;
};

// The sink of the line being made, and the warnings of it given so far: the
// warnings about dropped bytes and controls are given once a line.
struct LineOutput {
    MadeLineSink* sink;
    unsigned int given;  // a set of LineWarning
};

inline void warn_once(LineOutput& output, LineWarning warning)
{
    if ((output.given & warning) == 0) {
        output.given |= warning;
        output.sink->line_warning(warning);
    }
}

// Passes a made line on, with the warning of a line that quimbo-check would
// take for a mistaken delimiter line; guarded: a blank was put before its
// "*#*". Inline: most lines of a quote file are passed on as they stand.
inline void pass_made_line(MadeLineSink& sink, const char* text, std::size_t length, bool guarded)
{
    sink.made_line(text, length);
    if (guarded) {
        sink.line_warning(BlankPutBeforeDelimiter);
        return;
    }
    switch (look_alike_delimiter(text, length)) {
        case BlankedDelimiter:
            sink.line_warning(BlanksBeforeDelimiter);
            break;
        case LoneStarHash:
            sink.line_warning(StarHashAlone);
            break;
        case NoLookAlike:
        case NulInDelimiter:  // a made line holds no NUL
            break;
    }
}
