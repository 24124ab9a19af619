// The tables against the C library's own: every byte of every encoding,
// under each of its names, converts as glibc's iconv converts it, but for the
// two rules of the import: a C1 control stays its byte, and an undefined byte
// becomes U+FFFD.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "text_encoding.h"

namespace {

const std::string REPLACEMENT = "\xEF\xBF\xBD";

// What iconv makes of one byte read as from: its UTF-8, or REPLACEMENT when
// from leaves it undefined; and a C1 control as its own byte.
std::string iconv_of(iconv_t from, char byte)
{
    char in[1] = {byte};
    char out[8];
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = sizeof in;
    std::size_t out_left = sizeof out;
    (void)iconv(from, nullptr, nullptr, nullptr, nullptr);
    if (iconv(from, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
        return errno == EILSEQ || errno == EINVAL ? REPLACEMENT : "iconv failed";
    }
    const std::string utf8(out, static_cast<std::size_t>(out_at - out));
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const bool c1_control = utf8.size() == 2 && bytes[0] == 0xC2 && bytes[1] < 0xA0;
    return c1_control ? std::string(1, byte) : utf8;
}

std::string converted(const TextEncoding& encoding, char byte)
{
    char output[UTF8_PER_BYTE];
    const Conversion done = convert_to_utf8(encoding, &byte, 1, output);
    std::string utf8(output, done.length);
    EXPECT_EQ(done.undefined, utf8 == REPLACEMENT ? 1U : 0U) << testing::PrintToString(utf8);
    return utf8;
}

class AgainstIconv : public testing::TestWithParam<std::size_t> {};

// A test's name of its own: iso_8859_1.
std::string encoding_case(const testing::TestParamInfo<std::size_t>& info)
{
    std::string name = TEXT_ENCODINGS[info.param].name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

TEST_P(AgainstIconv, ConvertsEveryByteAsTheCLibraryDoes)
{
    const std::size_t index = GetParam();
    const TextEncoding& encoding = TEXT_ENCODINGS[index];
    std::vector<const char*> unknown;
    std::size_t known = 0;
    for (std::size_t n = 0; n < ENCODING_NAME_COUNT; ++n) {
        if (ENCODING_NAMES[n].encoding != index) {
            continue;
        }
        const char* name = ENCODING_NAMES[n].name;
        iconv_t from = iconv_open("UTF-8", name);
        if (reinterpret_cast<std::intptr_t>(from) == -1) {  // iconv_open's failure
            unknown.push_back(name);
            continue;
        }
        ++known;
        // UTF-8 is copied, not converted: its names alone are compared.
        for (int byte = 0; converts(encoding) && byte < 0x100; ++byte) {
            EXPECT_EQ(converted(encoding, static_cast<char>(byte)), iconv_of(from, static_cast<char>(byte)))
                << name << ", byte " << byte;
        }
        iconv_close(from);
    }
    if (known == 0) {
        GTEST_SKIP() << "the C library's iconv knows no name of " << encoding.name;
    }
    // The aliases are glibc's: it knows all of an encoding's names or none.
    for (const char* name : unknown) {
        ADD_FAILURE() << "iconv knows " << encoding.name << " by some names, but not by " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, AgainstIconv, testing::Range<std::size_t>(0, TEXT_ENCODING_COUNT),
                         encoding_case);

}  // namespace
