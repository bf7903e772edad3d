/*
 * Converts a typed value to and from Qt variants, plain types and the text sent as a parameter.
 * The type tag decides which storage fields count: Boolean shares the integer with Integer,
 * Numeric the text with Text, and Date and DateTime the date. Conversions switch on that tag, and
 * a pairing without a meaning gives zero, false or an invalid date instead of an error. Display
 * text puts the day first and drops milliseconds, while parameter text uses ISO dates and keeps
 * them.
 */
#include "db/Value.h"

#include <QLocale>

#include <cmath>

namespace db {

QString floatText(double v)
{
    if (v == 0.0)
        return QStringLiteral("0"); // also for -0.0
    // QString::number ignores the user's locale, so the decimal separator is '.' everywhere.
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

// The text is trimmed but not checked to be a number, and its trailing zeros stay.
Value Value::numeric(const QString& text)
{
    Value v;
    v.type_ = Type::Numeric;
    v.text_ = text.trimmed();
    return v;
}

Value Value::fromVariant(const QVariant& v)
{
    // A variant can have a type and still be null; without this test it would become that type's
    // zero or empty value.
    if (!v.isValid() || v.isNull())
        return Value();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QByteArray:
        return Value(v.toByteArray());
    // Types not listed, such as ULongLong, become Text through their string form.
    default:
        return Value(v.toString());
    }
}

qint64 Value::asInteger() const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        return int_;
    case Type::Float:
        return static_cast<qint64>(std::llround(float_));
    case Type::Numeric:
    case Type::Text: {
        bool ok = false;
        // Whole numbers are read directly because a double cannot hold every integer above 2^53.
        // Other text goes through a double and rounds halves away from zero: "12.5" gives 13,
        // "-2.5" gives -3, and "abc" gives 0.
        const qint64 i = text_.trimmed().toLongLong(&ok);
        if (ok)
            return i;
        return static_cast<qint64>(std::llround(text_.trimmed().toDouble()));
    }
    default:
        return 0;
    }
}

double Value::asFloat() const
{
    switch (type_) {
    case Type::Integer:
    case Type::Boolean:
        return static_cast<double>(int_);
    case Type::Float:
        return float_;
    case Type::Numeric:
    case Type::Text:
        // Only '.' is accepted as the decimal separator: "1.5" gives 1.5, "1,5" gives 0.
        return text_.trimmed().toDouble();
    default:
        return 0.0;
    }
}

QString Value::asString() const
{
    switch (type_) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(int_);
    case Type::Float:
        return floatText(float_);
    case Type::Numeric:
    case Type::Text:
        return text_;
    case Type::Date:
        return date_.toString(QStringLiteral("dd/MM/yyyy"));
    case Type::DateTime:
        return date_.toString(QStringLiteral("dd/MM/yyyy ")) + time_.toString(QStringLiteral("HH:mm:ss"));
    case Type::Boolean:
        return int_ ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Bytes:
        return QString::fromLatin1(bytes_);
    }
    return QString();
}

QDate Value::asDate() const
{
    // The stored date is returned without building a QDateTime; Text takes the longer way through
    // asDateTime(), and the remaining types end there as an invalid date.
    if (type_ == Type::Date || type_ == Type::DateTime)
        return date_;
    return asDateTime().date();
}

QDateTime Value::asDateTime() const
{
    switch (type_) {
    case Type::Date:
        return QDateTime(date_, QTime(0, 0));
    case Type::DateTime:
        return QDateTime(date_, time_);
    case Type::Text: {
        // ISO is tried first, then day first: "05/03/2024" fails as ISO and becomes 5 March at
        // midnight. When both fail the result is invalid.
        QDateTime d = QDateTime::fromString(text_, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime(QDate::fromString(text_, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        return d;
    }
    default:
        return QDateTime();
    }
}

bool Value::asBoolean() const
{
    switch (type_) {
    case Type::Boolean:
    case Type::Integer:
        return int_ != 0;
    case Type::Float:
        return float_ != 0.0;
    case Type::Numeric:
        return text_.toDouble() != 0.0;
    case Type::Text: {
        // Case and outer spaces do not matter, so the "True" written by asString() reads back as
        // true; other words, "yes" included, are false.
        const QString t = text_.trimmed().toLower();
        return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("1");
    }
    default:
        return false;
    }
}

QByteArray Value::asBytes() const
{
    // Bytes skip asString(), whose Latin-1 characters from 0x80 up would each turn into two bytes
    // in UTF-8.
    return type_ == Type::Bytes ? bytes_ : asString().toUtf8();
}

QVariant Value::toVariant() const
{
    switch (type_) {
    case Type::Null:
        return QVariant();
    case Type::Integer:
        return QVariant(int_);
    case Type::Float:
        return QVariant(float_);
    case Type::Numeric:
        // The variant holds a double, so the written scale is gone: "12.500" becomes 12.5.
        return QVariant(text_.toDouble());
    case Type::Text:
        return QVariant(text_);
    case Type::Date:
        return QVariant(date_);
    case Type::DateTime:
        return QVariant(QDateTime(date_, time_));
    case Type::Boolean:
        return QVariant(int_ != 0);
    case Type::Bytes:
        return QVariant(bytes_);
    }
    return QVariant();
}

// An empty result does not by itself mean Null, since Text and Bytes can be empty too; isNull()
// tells them apart. Bytes are returned raw, without escaping.
QByteArray Value::toParameterText() const
{
    switch (type_) {
    case Type::Null:
        return QByteArray();
    case Type::Integer:
        return QByteArray::number(int_);
    case Type::Float:
        return floatText(float_).toLatin1();
    case Type::Numeric:
    case Type::Text:
        return text_.toUtf8();
    case Type::Date:
        return date_.toString(Qt::ISODate).toLatin1();
    case Type::DateTime:
        // Gives for example "2024-03-05 10:20:30.000"; no time zone is written.
        return (date_.toString(Qt::ISODate) + QLatin1Char(' ') + time_.toString(QStringLiteral("HH:mm:ss.zzz"))).toLatin1();
    case Type::Boolean:
        return int_ ? QByteArray("t") : QByteArray("f");
    case Type::Bytes:
        return bytes_;
    }
    return QByteArray();
}

// Values of different types are never equal, even Integer 1 and Boolean true, which store the same
// number. Two Nulls are equal, unlike in SQL. Numeric compares its text, so "12.5" and "12.50"
// differ.
bool Value::operator==(const Value& other) const
{
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case Type::Null:
        return true;
    case Type::Integer:
    case Type::Boolean:
        return int_ == other.int_;
    case Type::Float:
        return float_ == other.float_;
    case Type::Numeric:
    case Type::Text:
        return text_ == other.text_;
    case Type::Date:
    case Type::DateTime:
        // Values built as Date leave the time at its default, so for them the date alone decides.
        return date_ == other.date_ && time_ == other.time_;
    case Type::Bytes:
        return bytes_ == other.bytes_;
    }
    return false;
}

} // namespace db
