// The web build's floating-point from_chars (hosts/web/shim/web_charconv.h) against the full
// library's: the same verdict, the same end and the same value for every input.
#include "hosts/web/shim/web_charconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Covers partial matches, rejected prefixes, hex text, infinities, NaN spellings and values beyond
// the range of one or both types.
const char* const kInputs[] = {
    "0", "12.5", "-3", "-0", ".5", "5.", "1e5", "1E-3", "2.5e+2", "1e", "1e+", "7x", "12.5 ", "  1",
    "+1", "-", "", ".", "-.", "e5", "0x1p3", "-0x10", "0X", "inf", "-inf", "INFINITY", "infinite",
    "nan", "NaN", "nan(123)", "nanx", "1e400", "-1e400", "1e-400", "4.9e-324", "3.5e38", "1e39",
    "1.17549435e-38", "1e-46", "00012", "1,5", "1..2", "123456789012345678901234567890",
};

template <typename T, typename Parse>
void compareAll(Parse parse, const char* type)
{
    for (const char* input : kInputs) {
        const char* end = input + std::strlen(input);
        // Both start at the same sentinel. Invalid input such as "" must leave it untouched, so a
        // parser that writes a value despite failing is caught by the comparison below.
        T expected = T(42), actual = T(42);
        const std::from_chars_result want = std::from_chars(input, end, expected);
        const std::from_chars_result got = parse(input, end, actual);
        SCOPED_TRACE(std::string(type) + " \"" + input + "\"");
        EXPECT_EQ(int(got.ec), int(want.ec));
        // Compares how much was consumed: "12.5 " must stop after 4 characters, and "1e" after 1
        // because the exponent has no digits.
        EXPECT_EQ(got.ptr - input, want.ptr - input);
        // NaN never equals itself, so it needs its own check.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual));
        } else {
            EXPECT_EQ(actual, expected);
            // Equality treats -0 and 0 as the same, so the sign of "-0" has to be compared
            // separately.
            EXPECT_EQ(std::signbit(actual), std::signbit(expected));
        }
    }
}

TEST(WebCharconv, ReadsNumbersAsTheFullLibraryDoes)
{
    compareAll<double>(pocket_web::parseReal<double>, "double");
    // Float needs its own run because its limits differ: "1e39" fits a double but overflows a
    // float.
    compareAll<float>(pocket_web::parseReal<float>, "float");
}

} // namespace
