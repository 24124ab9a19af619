/*
 * Tells from the header of a strfile index whether a quote file is stored in ROT13, and recognises
 * such an index when it is itself given as a file. is_stored_rotated finds and opens the index
 * beside a quote file and passes its header to judge_fortune_index; a verdict that is not sound
 * leaves the caller's own choice standing. is_fortune_index starts from the same verdict but adds
 * stricter checks, so a file may serve as an index beside its quotes and still not be taken for
 * one on its own.
 */
#include "fortune_index.h"

#include <cstdint>
#include <cstring>

#include "platform.h"
#include "tool.h"

namespace {

constexpr std::size_t WORD = 4;
constexpr std::uint32_t FIRST_VERSION = 1;
constexpr std::uint32_t LAST_VERSION = 2;
constexpr std::uint32_t ROTATED_FLAG = 0x4;
// Every flag strfile sets: random, ordered, rotated and comments.
constexpr std::uint32_t STRFILE_FLAGS = 0xF;
// The delimiter byte and the three pad bytes after the header's words.
constexpr std::size_t DELIMITER_AT = 20;
constexpr std::size_t PAD_BYTES = 3;
constexpr unsigned char NO_PAD[PAD_BYTES] = {};
constexpr unsigned int BITS_PER_BYTE = 8;

// The header's words, by their places.
enum IndexWord { VersionWord, QuotesWord, LongestWord, ShortestWord, FlagsWord };

constexpr int ROT13_TURN = 13;
constexpr int LETTERS = 26;

// Puts the bytes together from the most significant down, so the byte order of the machine does
// not matter: 00 00 01 02 gives 258. The caller must have checked that the header is whole.
std::uint32_t word_at(const unsigned char* header, IndexWord word)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < WORD; ++i) {
        value = (value << BITS_PER_BYTE) | header[static_cast<std::size_t>(word) * WORD + i];
    }
    return value;
}

// The name of the index of the first length bytes of quote_file, or false
// when it does not fit.
bool index_name(char* name, std::size_t size, const char* quote_file, std::size_t length)
{
    const int written =
        std::snprintf(name, size, "%.*s%s", static_cast<int>(length), quote_file, FORTUNE_INDEX_SUFFIX);
    // snprintf returns the length the full name needs without its NUL, so a result equal to size
    // already means a name cut short.
    return written > 0 && static_cast<std::size_t>(written) < size;
}

bool index_name(char* name, std::size_t size, const char* quote_file)
{
    return index_name(name, size, quote_file, std::strlen(quote_file));
}

constexpr std::size_t MOST_NAME = 4096;

}  // namespace

IndexVerdict judge_fortune_index(const unsigned char* header, std::size_t header_length,
                                 unsigned long long index_length)
{
    // A read can end before the length the file claims, so both are tested: the first guards
    // word_at, the second keeps the subtraction below from wrapping.
    if (header_length < FORTUNE_INDEX_HEADER || index_length < FORTUNE_INDEX_HEADER) {
        return IndexTooShort;
    }
    const std::uint32_t version = word_at(header, VersionWord);
    if (version < FIRST_VERSION || version > LAST_VERSION) {
        return IndexUnknownVersion;
    }
    const std::uint32_t quotes = word_at(header, QuotesWord);
    // Widened before the product, as a count near 2^32 would wrap in 32 bits. Three quotes need 12
    // bytes here; the one further offset is asked for only by is_fortune_index.
    if (index_length - FORTUNE_INDEX_HEADER < static_cast<unsigned long long>(quotes) * WORD) {
        return IndexTooShort;
    }
    if (quotes > 0 && word_at(header, LongestWord) < word_at(header, ShortestWord)) {
        return IndexAbsurdCounts;
    }
    return (word_at(header, FlagsWord) & ROTATED_FLAG) != 0 ? IndexRotated : IndexPlain;
}

bool is_fortune_index(const unsigned char* header, std::size_t header_length, unsigned long long file_length)
{
    const IndexVerdict verdict = judge_fortune_index(header, header_length, file_length);
    if (verdict != IndexPlain && verdict != IndexRotated) {
        return false;
    }
    const unsigned long long offsets = static_cast<unsigned long long>(word_at(header, QuotesWord)) + 1;
    return (word_at(header, FlagsWord) & ~STRFILE_FLAGS) == 0 && header[DELIMITER_AT] != '\0' &&
           std::memcmp(header + DELIMITER_AT + 1, NO_PAD, PAD_BYTES) == 0 &&
           file_length == FORTUNE_INDEX_HEADER + offsets * WORD;
}

bool shared_index_name(char* name, std::size_t size, const char* quote_file)
{
    constexpr std::size_t suffix = sizeof UTF8_NAME_SUFFIX - 1;
    const std::size_t length = std::strlen(quote_file);
    // The length is compared first, so that the pointer cannot fall before the start of the name.
    // "jokes.u8" gives "jokes.dat".
    return length > suffix && std::strcmp(quote_file + length - suffix, UTF8_NAME_SUFFIX) == 0 &&
           index_name(name, size, quote_file, length - suffix);
}

const char* index_verdict_text(IndexVerdict verdict)
{
    switch (verdict) {
        case IndexPlain:
        case IndexRotated:
            break;
        case IndexTooShort:
            return "index ignored: too short for its header and offsets";
        case IndexUnknownVersion:
            return "index ignored: of an unknown version";
        case IndexAbsurdCounts:
            return "index ignored: its longest quote is shorter than its shortest";
        case IndexNotRegular:
            return "index ignored: not a regular file";
    }
    return "";
}

bool is_stored_rotated(const char* quote_file, bool rot13_asked, std::FILE* messages)
{
    char name[MOST_NAME];
    if (std::strcmp(quote_file, STANDARD_INPUT_NAME) == 0 || !index_name(name, sizeof name, quote_file)) {
        return rot13_asked;
    }
    // A FIFO or a device would wait to open, or to read, for ever.
    std::FILE* index = open_without_waiting(name);
    // Tried only when the file's own index does not open. It overwrites name, so a later warning
    // names the index that was really opened.
    if (index == nullptr && shared_index_name(name, sizeof name, quote_file)) {
        index = open_without_waiting(name);
    }
    if (index == nullptr) {
        return rot13_asked;
    }
    IndexVerdict verdict = IndexNotRegular;
    std::uint64_t index_length = 0;
    if (is_regular_file(index, index_length)) {
        unsigned char header[FORTUNE_INDEX_HEADER];
        const std::size_t header_length = std::fread(header, 1, sizeof header, index);
        verdict = judge_fortune_index(header, header_length, index_length);
    }
    (void)std::fclose(index);
    if (verdict == IndexPlain || verdict == IndexRotated) {
        // A sound index overrules rot13_asked both ways: one without the flag turns decoding off
        // even under --rot13.
        return verdict == IndexRotated;
    }
    warn(messages, about_name(name), "%s", index_verdict_text(verdict));
    return rot13_asked;
}

void decode_rot13(char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const int base = byte >= 'a' && byte <= 'z' ? 'a' : byte >= 'A' && byte <= 'Z' ? 'A' : 0;
        if (base != 0) {
            // For 'z', (25 + 13) % 26 is 12, which gives 'm'. A second pass restores the text.
            bytes[i] = static_cast<char>(base + (byte - base + ROT13_TURN) % LETTERS);
        }
    }
}
