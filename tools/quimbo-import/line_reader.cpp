#include "line_reader.h"

#include <cstring>
#include <utility>

#include "byte_names.h"
#include "failure_reason.h"
#include "fortune_index.h"
#include "text_reader.h"
#include "tool.h"

namespace {

// A line's end: by_lf when an LF ends it, whose CR LF loses its CR; begun
// when part of the line was passed on already.
void end_line(QuoteAssembly& assembly, const char* bytes, std::size_t length, bool begun, bool by_lf)
{
    if (by_lf && length > 0 && bytes[length - 1] == CARRIAGE_RETURN) {
        --length;
    }
    if (begun) {
        assembly.continue_long_line(bytes, length);
        assembly.end_long_line();
    } else {
        assembly.whole_line(bytes, length);
    }
    assembly.next_line();
}

}  // namespace

int read_lines(std::FILE* file, const char* head, std::size_t head_length, QuoteAssembly& assembly,
               bool rotated)
{
    char block[READ_BLOCK];
    std::memcpy(block, head, head_length);
    std::size_t kept = 0;     // bytes of the line in progress, moved to the block's start
    bool line_begun = false;  // part of the line in progress was passed on
    std::size_t unread_head = head_length;
    while (assembly.wants_more()) {
        const std::size_t count = unread_head > 0 ? std::exchange(unread_head, 0)
                                                  : read_block(file, block + kept, sizeof block - kept);
        if (rotated) {
            decode_rot13(block + kept, count);
        }
        if (count == 0) {
            if (std::ferror(file) != 0) {
                return last_failure_reason();
            }
            if (kept > 0 || line_begun) {
                end_line(assembly, block, kept, line_begun, false);
            }
            return 0;
        }
        const char* at = block;
        const char* const end = block + kept + count;
        for (;;) {
            // Most lines are printable ASCII to their LF: found and known as such in one look.
            const auto left = static_cast<std::size_t>(end - at);
            const std::size_t printable =
                line_begun ? 0 : printable_ascii_prefix(reinterpret_cast<const unsigned char*>(at), left);
            if (printable < left && at[printable] == '\n') {
                assembly.whole_line(at, printable, true);
                assembly.next_line();
                at += printable + 1;
                continue;
            }
            const void* lf = std::memchr(at + printable, '\n', left - printable);
            if (lf == nullptr) {
                break;
            }
            end_line(assembly, at, static_cast<std::size_t>(static_cast<const char*>(lf) - at), line_begun,
                     true);
            line_begun = false;
            at = static_cast<const char*>(lf) + 1;
        }
        kept = static_cast<std::size_t>(end - at);
        if (kept == sizeof block) {
            // A line longer than the block goes on in parts; a CR at the end
            // waits, as it may be the CR of a CR LF.
            const std::size_t passed = kept - (block[kept - 1] == CARRIAGE_RETURN ? 1 : 0);
            if (line_begun) {
                assembly.continue_long_line(block, passed);
            } else {
                assembly.begin_long_line(block, passed);
            }
            line_begun = true;
            at += passed;
            kept -= passed;
        }
        std::memmove(block, at, kept);
    }
    return 0;
}
