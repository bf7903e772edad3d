#include "db/Value.h"

#include <gtest/gtest.h>

// A number becomes text without an exponent, a whole one as an integer: the text is bound as
// a key or stored as a value, and "1e+05" matches no integer key.
TEST(ValueText, FloatingPointNumbersAreWrittenOut)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100000.0, "100000"},
        {-100000.0, "-100000"},
        {1e16, "10000000000000000"},
        {123456789012.0, "123456789012"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {0.3, "0.3"},
        {100000.5, "100000.5"},
        {1e-7, "0.0000001"},
    };
    for (const auto& c : cases) {
        const db::Value v(c.value);
        EXPECT_EQ(v.asString(), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(v.toParameterText(), QByteArray(c.text)) << c.text;
        EXPECT_EQ(db::Value::fromVariant(QVariant(c.value)).asString(), QString::fromLatin1(c.text)) << c.text;
    }
}
