/*
 * Gives each warning flag its fixed text; those of the two look-alike lines come from
 * look_alike_message.
 */
#include "made_line_sink.h"

const char* line_warning_text(LineWarning warning)
{
    switch (warning) {
        case ControlByteDropped:
            return "control byte dropped";
        case ControlSequenceDropped:
            return "terminal control sequence dropped";
        case BlankPutBeforeDelimiter:
            return "line begins with \"*#*\": a blank put before it, so that it is no delimiter line";
        case BlanksBeforeDelimiter:
            return look_alike_message(BlankedDelimiter);
        case StarHashAlone:
            return look_alike_message(LoneStarHash);
        case StrayByteDropped:
            return "stray byte dropped: after the ones before it, it would read as a character";
        case UndefinedByteReplaced:
            return "byte that the encoding leaves undefined: shown as the replacement character U+FFFD";
    }
    // Reached only by a value that is no single flag: ControlByteDropped | ControlSequenceDropped
    // is 3, matches no case and gives empty text, never null.
    return "";
}
