// What the unit tests and the end-to-end tests share: the names of the cases
// of a table, and runs of one byte.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// Names each case of a parameterised table by its name member, so that a
// test reads "Cases/line_of_80" in place of the case's raw bytes.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};

// count copies of byte: the long lines of the tables.
inline std::string run_of(std::size_t count, char byte = 'x') { return std::string(count, byte); }

// times copies of bytes, one after another.
inline std::string repeated(const std::string& bytes, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += bytes;
    }
    return all;
}
