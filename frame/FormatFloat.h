#pragma once

#include <QChar>
#include <QString>

namespace desossa {

// Formats a number with a picture such as "##,###,##0.000", "0000" or "#,0;-#,0":
//   '0' digit, always shown;  '#' digit, shown when significant;  '.' the decimal point
//   (first one);  ',' anywhere in a section: thousands separators in the integer part;
//   "..." or '...' literal text;  any other character literal.
// Up to three sections separated by ';' serve positive, negative and zero values; an absent
// or empty section falls back to the first one (with a leading '-' for negatives). The
// value is rounded half away from zero on its shortest decimal form, so 0.3 stays 0.3.
// A value that rounds to zero counts as zero (no "-0.00"). An empty picture gives the
// shortest decimal form.
QString FormatFloat(const QString& picture, double value, QChar thousandSeparator = QLatin1Char(','),
                    QChar decimalSeparator = QLatin1Char('.'));

} // namespace desossa
