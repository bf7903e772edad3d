/*
 * Checks number formatting by picture: the table feeds one picture and one value at a time to
 * `FormatFloat` with its default separators, and a separate test passes others.
 */
#include "frame/FormatFloat.h"

#include <gtest/gtest.h>

using desossa::FormatFloat;

// Texts are UTF-8 and converted in the test; `expected` is compared exactly, so padding, signs and
// blanks count.
struct FormatCase {
    const char* picture;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatTest, FormatsLikeThePicture)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.expected))
        << c.picture << " " << c.value;
}

// Edge cases to keep: 1.005 is stored slightly below that value, yet must give 1.01, since
// rounding goes by the decimal digits. A value that rounds to zero loses its sign (-0.0004 gives
// 0.000) and takes the third section if there is one (-0.01 with "0.0;;zero" gives zero). Digits
// beyond the picture are kept: 123456 with "0000" stays whole.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatFloatTest,
    ::testing::Values(
        // weights
        FormatCase{"###0.000", 12.5, "12.500"}, FormatCase{"###0.000", 0.3, "0.300"},
        FormatCase{"###0.000", 0, "0.000"}, FormatCase{"###0.000", -1.2345, "-1.235"},
        FormatCase{"###0.000", 123456.7, "123456.700"}, FormatCase{"##,###,##0.000", 1234567.891, "1,234,567.891"},
        FormatCase{"##,###,##0.000", 999.9995, "1,000.000"}, FormatCase{"##,###,##0.000", -0.0004, "0.000"},
        // rounding half away from zero on the decimal value
        FormatCase{"0.00", 1.005, "1.01"}, FormatCase{"0.00", 2.675, "2.68"}, FormatCase{"0.00", -2.675, "-2.68"},
        FormatCase{"0.0", 0.25, "0.3"}, FormatCase{"0", 0.5, "1"}, FormatCase{"0", 0.4999, "0"},
        FormatCase{"0.00", 0.006, "0.01"}, FormatCase{"0.000", 0.1 + 0.2, "0.300"},
        // integers, padding, sections
        FormatCase{"0000", 7, "0007"}, FormatCase{"0000", 123456, "123456"}, FormatCase{"00000000", 4711, "00004711"},
        FormatCase{"##,###,##0", 1234567, "1,234,567"}, FormatCase{"##,###,##0", 12.6, "13"},
        FormatCase{"#,0;-#,0", -1234567, "-1,234,567"}, FormatCase{"#,0;-#,0", 1000, "1,000"},
        FormatCase{"#,0;(#,0)", -5, "(5)"}, FormatCase{"0.0;;zero", 0, "zero"}, FormatCase{"0.0;;zero", -0.01, "zero"},
        FormatCase{"0;", -3, "-3"}, FormatCase{"#", 0, ""}, FormatCase{"#.##", 0.5, ".5"},
        FormatCase{"0.##", 1, "1"}, FormatCase{"0.##", 1.2, "1.2"}, FormatCase{".00", 1.5, "1.50"},
        // literal text
        FormatCase{"0.000 kg", 3, "3.000 kg"}, FormatCase{"\"R$ \"#,##0.00", 1234.5, "R$ 1,234.50"},
        FormatCase{"'#'0", 9, "#9"}, FormatCase{"00-00", 1234, "12-34"}, FormatCase{"", 0.3, "0.3"},
        FormatCase{"", -12.5, "-12.5"}, FormatCase{"", 0, "0"}));

TEST(FormatFloatSeparators, OtherSeparatorsOnRequest)
{
    // The third argument separates thousands and the fourth decimals; the picture keeps its comma
    // and point as placeholders whatever is passed.
    EXPECT_EQ(FormatFloat(QStringLiteral("##,###,##0.000"), 1234567.5, QLatin1Char('.'), QLatin1Char(',')),
              QStringLiteral("1.234.567,500"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 0.5, QLatin1Char(' '), QLatin1Char(',')), QStringLiteral("0,50"));
}
