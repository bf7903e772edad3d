/*
 * Formats a double through a picture string by working on decimal digits instead of binary
 * arithmetic. The value becomes a digit string plus the position of its point, while the picture
 * is cut at semicolons and each section parsed into tokens and placeholder counts. The sign picks
 * the section, whose number of decimals then sets the rounding, and only after that is zero
 * tested, because rounding can produce it. Finally the section's tokens are walked in order, each
 * writing its literal text or its share of the digits.
 */
#include "frame/FormatFloat.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <string>

namespace desossa {

namespace {

// |value| = 0.digits × 10^point, digits without leading zeros ("" for zero).
struct Decimal {
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }

    // Rounds half away from zero to the given number of decimals.
    void round(int decimals)
    {
        // Number of leading digits that survive. For 12.345 at two decimals the digits are "12345"
        // and point is 2, so keep is 4 and the dropped '5' turns "1234" into "1235".
        const int keep = point + decimals;
        if (keep >= int(digits.size()))
            return;
        // The first significant digit lies beyond the rounding digit, as with 0.004 at one decimal
        // (keep is -1), so the result is zero. A keep of exactly 0 goes on, since 0.06 at one
        // decimal must still round up to 0.1.
        if (keep < 0) {
            digits.clear();
            return;
        }
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (!up)
            return;
        int i = keep - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i >= 0) {
            ++digits[size_t(i)];
        } else {
            // The carry ran off the front: 9.99 at one decimal goes from "99" to "00", then to
            // "100" with point 2, which is 10.0.
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }

    // Positions outside the stored digits read as '0', which supplies the zeros after the point in
    // 0.005 and those before it in 1200.
    char digitAt(int index) const
    {
        return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
    }

    // Integer digits without leading zeros.
    QString integerDigits() const
    {
        QString out;
        for (int i = 0; i < point; ++i)
            out += QLatin1Char(digitAt(i));
        while (out.startsWith(QLatin1Char('0')))
            out.remove(0, 1);
        return out;
    }

    QString fractionDigits(int count) const
    {
        QString out;
        for (int i = 0; i < count; ++i)
            out += QLatin1Char(digitAt(point + i));
        return out;
    }
};

// The shortest decimal form that reads back as the same double.
Decimal toDecimal(double value)
{
    char buf[64];
    // Without a precision argument to_chars gives the shortest digits that round-trip. The sign is
    // dropped here, so callers take it from the original value.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    Decimal d;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits += text[i];
    }
    // Scientific form has one digit before its point, hence the + 1: 1234.5 is "1.2345e+03",
    // giving digits "12345" and point 4.
    d.point = std::stoi(text.substr(e + 1)) + 1;
    if (d.isZero()) {
        d.digits.clear();
        d.point = 0;
    }
    return d;
}

struct Token {
    enum Kind { Literal, IntDigit, FracDigit, Point } kind;
    QChar placeholder; // '0' or '#'
    QString text;      // literal text
};

// A parsed section. intCount and fracCount count the placeholders, minInt and minFrac the digits
// written even when they are insignificant zeros; empty triggers the fallback to the first
// section.
struct Section {
    QList<Token> tokens;
    bool thousands = false;
    int intCount = 0, minInt = 0;
    int fracCount = 0, minFrac = 0;
    bool hasPoint = false;
    bool empty = true;
};

// A semicolon inside quotes does not split. The quotes stay in the pieces because parseSection has
// to recognise the literals again.
QStringList splitSections(const QString& picture)
{
    QStringList out{QString()};
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << QString();
            continue;
        }
        out.last() += c;
    }
    return out;
}

Section parseSection(const QString& text)
{
    Section s;
    s.empty = text.isEmpty();
    auto literal = [&](QChar c) {
        if (s.tokens.isEmpty() || s.tokens.last().kind != Token::Literal)
            s.tokens.append({Token::Literal, QChar(), QString()});
        s.tokens.last().text += c;
    };
    QChar quote;
    int firstIntZero = -1, lastFracZero = -1;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (s.hasPoint) {
                if (c == QLatin1Char('0'))
                    lastFracZero = s.fracCount;
                ++s.fracCount;
                s.tokens.append({Token::FracDigit, c, QString()});
            } else {
                if (c == QLatin1Char('0') && firstIntZero < 0)
                    firstIntZero = s.intCount;
                ++s.intCount;
                s.tokens.append({Token::IntDigit, c, QString()});
            }
        } else if (c == QLatin1Char('.') && !s.hasPoint) {
            s.hasPoint = true;
            s.tokens.append({Token::Point, QChar(), QString()});
        } else if (c == QLatin1Char(',')) {
            s.thousands = true;
        } else {
            literal(c);
        }
    }
    // Every integer placeholder from the first '0' onwards is forced, even a '#': "#0##" has
    // intCount 4 and firstIntZero 1, so at least three digits appear.
    s.minInt = firstIntZero < 0 ? 0 : s.intCount - firstIntZero;
    // Forced decimals run up to the last '0', so "0.0#" shows 1.5 as "1.5" and 2 as "2.0".
    s.minFrac = lastFracZero + 1;
    return s;
}

// Expects d already rounded to the section's decimals and writes no sign.
QString formatSection(const Section& s, const Decimal& d, QChar thousandSep, QChar decimalSep)
{
    QString intDigits = d.integerDigits();
    if (intDigits.size() < s.minInt)
        intDigits = QString(s.minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    QString frac = d.fractionDigits(s.fracCount);
    while (frac.size() > s.minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);

    QString out;
    auto emitDigit = [&](int k) {
        out += intDigits[k];
        const int remaining = int(intDigits.size()) - 1 - k;
        if (s.thousands && remaining > 0 && remaining % 3 == 0)
            out += thousandSep;
    };
    // Integer digits are right-aligned on the placeholders; extra ones go to the first.
    const int offset = int(intDigits.size()) - s.intCount;
    int intIndex = 0, fracIndex = 0;
    // With no integer placeholder the whole integer part is written at the point instead, so ".00"
    // shows 12.5 as "12.50".
    bool integerDone = s.intCount > 0;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::IntDigit: {
            // Index of the digit that belongs to this placeholder; negative when there are more
            // placeholders than digits, and then nothing is written. For 1234567 in "#,##0" offset
            // is 3, so the first placeholder writes "1,234," and the other three write 5, 6 and 7.
            const int pos = offset + intIndex;
            for (int k = intIndex == 0 ? 0 : pos; k <= pos; ++k) {
                if (k >= 0)
                    emitDigit(k);
            }
            ++intIndex;
            break;
        }
        case Token::Point:
            if (!integerDone) {
                for (int k = 0; k < intDigits.size(); ++k)
                    emitDigit(k);
                integerDone = true;
            }
            // The separator disappears with the decimals: 5 in "0.##" gives "5".
            if (!frac.isEmpty())
                out += decimalSep;
            break;
        case Token::FracDigit:
            if (fracIndex < frac.size())
                out += frac[fracIndex];
            ++fracIndex;
            break;
        }
    }
    return out;
}

QString shortestForm(double value, QChar decimalSep)
{
    const Decimal d = toDecimal(value);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString intDigits = d.integerDigits();
    if (intDigits.isEmpty())
        intDigits = QStringLiteral("0");
    // The maximum guards whole numbers with trailing zeros: 1200 has two digits but point 4, so
    // the difference is negative.
    QString frac = d.fractionDigits(std::max(0, int(d.digits.size()) - d.point));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = value < 0 ? QStringLiteral("-") : QString();
    out += intDigits;
    if (!frac.isEmpty())
        out += decimalSep + frac;
    return out;
}

} // namespace

QString FormatFloat(const QString& picture, double value, QChar thousandSeparator, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (picture.isEmpty())
        return shortestForm(value, decimalSeparator);

    const QStringList texts = splitSections(picture);
    // value() yields an empty string past the end of the list, so absent and empty sections behave
    // alike.
    const Section positive = parseSection(texts.value(0));
    const Section negative = parseSection(texts.value(1));
    const Section zero = parseSection(texts.value(2));

    const bool useNegative = value < 0 && !negative.empty;
    const Section* section = useNegative ? &negative : &positive;
    Decimal d = toDecimal(value);
    d.round(section->fracCount);
    if (d.isZero()) {
        d = Decimal();
        return formatSection(zero.empty ? positive : zero, d, thousandSeparator, decimalSeparator);
    }
    const QString body = formatSection(*section, d, thousandSeparator, decimalSeparator);
    // The sign goes before the whole body, literals included: -5 in "kg 0.0" gives "-kg 5.0".
    return value < 0 && !useNegative ? QLatin1Char('-') + body : body;
}

} // namespace desossa
