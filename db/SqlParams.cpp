/*
 * Turns a statement with ":NAME" parameters into one with "$n" placeholders and tests whether a
 * text has the form of an identifier. The parser moves left to right: at each position it copies a
 * whole quoted, commented or dollar-quoted stretch, rewrites a parameter, or copies plain text.
 * Output text and name list grow together, so a placeholder's number is its name's index plus one.
 */
#include "db/SqlParams.h"

#include <QRegularExpression>

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Length of a dollar-quote tag ("$$" or "$tag$") starting at i, or 0.
int dollarTagLength(const QString& sql, int i)
{
    int j = i + 1;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) {
        if (j == i + 1 && sql[j].isDigit())
            return 0; // "$1" is a positional reference, not a tag
        ++j;
    }
    // The tag counts only when a second '$' closes it: "$fn$" stops j at i + 3 and gives 4, "$$"
    // gives 2.
    if (j < sql.size() && sql[j] == QLatin1Char('$'))
        return j - i + 1;
    return 0;
}

} // namespace

ParsedSql parseNamedParameters(const QString& sql)
{
    ParsedSql out;
    QString& text = out.text;
    text.reserve(sql.size() + 8);
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted identifier; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j equals n: mid() stops at the end of the text and i = n + 1
            // ends the loop.
            text += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('$') && dollarTagLength(sql, i) > 0) {
            const int len = dollarTagLength(sql, i);
            const QString tag = sql.mid(i, len);
            // Only the same tag closes the body, so "$$" may occur inside "$a$ ... $a$".
            int j = sql.indexOf(tag, i + len);
            j = j < 0 ? n : j + len;
            text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':')) {
            // Both colons are consumed together; otherwise the second one in "x::int" would start
            // a parameter INT.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                text += QStringLiteral("::");
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j == i + 1) {
                text += c; // ":=" and stray colons stay as they are
                ++i;
                continue;
            }
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            // A repeated name keeps its first number: ":a + :b + :A" becomes "$1 + $2 + $1" with
            // names A, B.
            int index = out.names.indexOf(name);
            if (index < 0) {
                out.names.append(name);
                index = out.names.size() - 1;
            }
            text += QLatin1Char('$') + QString::number(index + 1);
            i = j;
        } else {
            text += c;
            ++i;
        }
    }
    return out;
}

// Each part has 1 to 63 characters and cannot start with a digit: "a.b" matches, "a.b.c", "1a" and
// empty text do not.
bool isSafeIdentifier(const QString& text)
{
    // Anchored to the very end: '$' alone would also accept a trailing newline.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z_][A-Za-z0-9_$]{0,62}(\\.[A-Za-z_][A-Za-z0-9_$]{0,62})?")));
    return re.match(text).hasMatch();
}

} // namespace db
