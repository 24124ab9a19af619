/*
 * Checks which stream open_input returns for "-", and that unusable paths give null.
 */
#include "tool.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenInput, DashIsStandardInput) { EXPECT_EQ(open_input("-"), stdin); }

TEST(OpenInput, RefusesADirectoryAndAMissingFile)
{
    EXPECT_EQ(open_input("/"), nullptr);
    EXPECT_EQ(open_input("/nonexistent/file"), nullptr);
}

}  // namespace
