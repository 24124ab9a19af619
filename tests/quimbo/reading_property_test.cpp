// The reader and the scan against the plain reading of the rules, on many
// thousands of inputs made by a seeded generator from every class of byte
// the rules treat apart, with lines around the chunk's 80 characters. The
// seed is fixed, so a failure repeats; the failing input is printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plain_reading.h"
#include "quote_file.h"
#include "test_streams.h"
#include "text_reader.h"

namespace {

constexpr std::uint32_t SEED = 20261223;
constexpr int INPUTS = 6000;
constexpr int LARGEST_K = 3;

// Bytes that the rules treat apart, and a few of the kinds they do not:
// letters, a high byte, which is negative as a char, and another control byte.
constexpr char SPECIAL_BYTES[] = {'\n', '\r', '\0', '*', '#', '\x03', '\xE9', '\xFF', '\x80', '\x01', '\x09'};
constexpr char LINE_STARTS[][4] = {"*#*", "*#", "*", "#", " *#"};
constexpr std::size_t LINE_LENGTHS[] = {0, 1, 2, 3, 7, 40, 78, 79, 80, 81, 82, 159, 160, 161};

class InputMaker {
public:
    explicit InputMaker(std::uint32_t seed) : random_(seed) {}

    std::string next_input()
    {
        std::string input;
        const int lines = below(12) + 1;
        for (int line = 0; line < lines; ++line) {
            add_line(input);
        }
        return input;
    }

private:
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

    char next_byte()
    {
        const int roll = below(1000);
        if (roll == 0) {
            return END_OF_FILE_MARK;
        }
        if (roll < 120) {
            return SPECIAL_BYTES[static_cast<std::size_t>(below(sizeof SPECIAL_BYTES))];
        }
        return static_cast<char>('a' + below(26));
    }

    void add_line(std::string& input)
    {
        if (below(3) == 0) {
            input += LINE_STARTS[below(2) == 0 ? 0 : below(std::size(LINE_STARTS))];
        }
        const std::size_t length = LINE_LENGTHS[static_cast<std::size_t>(below(std::size(LINE_LENGTHS)))];
        for (std::size_t i = 0; i < length; ++i) {
            input += next_byte();
        }
        const int end = below(10);
        input += end < 6 ? "\n" : end < 9 ? "\r\n" : "";
    }

    std::mt19937 random_;
};

std::vector<std::string> real_chunks(std::FILE* file)
{
    TextStream stream{file, false, false};
    std::vector<std::string> chunks;
    char buffer[LINE_CHUNK_LIMIT];
    std::size_t length = 0;
    while ((length = read_text_chunk(stream, buffer, sizeof buffer)) > 0) {
        chunks.emplace_back(buffer, length);
    }
    return chunks;
}

std::vector<std::string> plain_chunks(const std::string& input)
{
    PlainReader reader(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    std::vector<std::string> chunks;
    std::string chunk;
    while (reader.next_chunk(chunk)) {
        chunks.push_back(chunk);
    }
    return chunks;
}

struct RealScan {
    std::string output;
    ScanEnd end;
    long position;  // where reading stopped
};

// Scans file from its start, writing to out from its start: the bytes after
// what this scan wrote are left from earlier scans and are not read.
RealScan real_scan(std::FILE* file, int k, std::FILE* out)
{
    std::rewind(file);
    std::rewind(out);
    const ScanResult result = show_quote(file, static_cast<std::int16_t>(k), out);
    const long written = std::ftell(out);
    std::string output(static_cast<std::size_t>(written), '\0');
    std::rewind(out);
    const std::size_t read = std::fread(output.data(), 1, output.size(), out);
    output.resize(read);
    return {output, result.end, std::ftell(file)};
}

TEST(ReadingProperty, ReaderAndScanGiveWhatThePlainReadingGives)
{
    InputMaker maker(SEED);
    std::FILE* out = output_file();
    for (int i = 0; i < INPUTS; ++i) {
        const std::string input = maker.next_input();
        const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
        std::FILE* file = file_holding(input);
        ASSERT_EQ(real_chunks(file), plain_chunks(input)) << "input " << escaped(input);
        for (int k = 0; k <= LARGEST_K; ++k) {
            const PlainScan expected = plain_scan(data, input.size(), k);
            const RealScan scan = real_scan(file, k, out);
            const bool stopped_in_time = expected.end != Closed || expected.mark_met ||
                                         scan.position == static_cast<long>(expected.consumed);
            ASSERT_TRUE(scan.output == plain_output(expected) && scan.end == expected.end && stopped_in_time)
                << "k = " << k << ", input " << escaped(input) << "\nwrote " << escaped(scan.output);
        }
        std::fclose(file);
    }
    std::fclose(out);
}

}  // namespace
