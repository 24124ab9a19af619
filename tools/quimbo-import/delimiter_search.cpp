#include "delimiter_search.h"

#include <algorithm>
#include <cstring>

#include "quote_file.h"

namespace {

// The byte in the middle of a delimiter line's "*#*".
constexpr char DELIMITER_MIDDLE = QUOTE_DELIMITER[1];

// The first byte that is byte in [from, end), or null.
const char* find_byte(const char* from, const char* end, char byte)
{
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end - from)));
}

}  // namespace

bool finds_delimiter_line(DelimiterSearch& search, const char* bytes, std::size_t length)
{
    std::size_t at = 0;
    for (; !search.ruled_out && at < length; ++at) {
        if (bytes[at] != QUOTE_DELIMITER[search.matched]) {
            search.ruled_out = true;
            break;
        }
        if (++search.matched == QUOTE_DELIMITER_LENGTH) {
            return true;
        }
    }
    if (at == length) {
        return false;
    }
    // Past the line in progress a delimiter line begins after an LF: its
    // '#', a byte rare in text, is looked for, not every line's start.
    const char* const end = bytes + length;
    for (const char* hash = bytes + at; (hash = find_byte(hash, end, DELIMITER_MIDDLE)) != nullptr; ++hash) {
        const auto offset = static_cast<std::size_t>(hash - bytes);
        if (offset >= at + 2 && offset + 1 < length && bytes[offset - 2] == '\n' &&
            bytes[offset - 1] == QUOTE_DELIMITER[0] &&
            bytes[offset + 1] == QUOTE_DELIMITER[QUOTE_DELIMITER_LENGTH - 1]) {
            return true;
        }
    }
    // The line in progress is ruled out by now; one begun too near the end
    // to tell goes on in the next bytes.
    for (std::size_t from = std::max(at, length - std::min(length, QUOTE_DELIMITER_LENGTH)); from < length;
         ++from) {
        if (bytes[from] == '\n') {
            search = DelimiterSearch{};
        } else if (!search.ruled_out) {
            search.ruled_out = bytes[from] != QUOTE_DELIMITER[search.matched];
            search.matched += search.ruled_out ? 0 : 1;
        }
    }
    return false;
}
