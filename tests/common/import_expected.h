// The bytes quimbo-import is expected to write, spelled out as the tests
// expect them.
#pragma once

#include <string>
#include <vector>

using Quotes = std::vector<std::vector<std::string>>;

const std::string OWN_PREAMBLE_LINES =
    "A quote collection made by quimbo-import. quimbo never shows these lines:\r\n"
    "quote K is the lines after the line \"*#* K\", up to the next such line.\r\n";

// The collection of the given quotes after the given preamble lines: each
// quote after "*#* K", then "*#* end", CR LF line ends and a final 0x1A.
inline std::string collection_of(const Quotes& quotes, const std::string& preamble = OWN_PREAMBLE_LINES)
{
    std::string bytes = preamble;
    for (std::size_t k = 0; k < quotes.size(); ++k) {
        bytes += "*#* " + std::to_string(k) + "\r\n";
        for (const std::string& line : quotes[k]) {
            bytes += line + "\r\n";
        }
    }
    return bytes + "*#* end\r\n\x1A";
}
