#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <utility>

namespace db {

// A floating-point number as text: the shortest digits that read back as the same number, in
// plain notation ("100000", "0.3", "0.0000001"), never with an exponent.
QString floatText(double v);

// A typed database value: what a parameter is bound to and what a field holds.
class Value {
public:
    enum class Type { Null, Integer, Float, Numeric, Text, Date, DateTime, Boolean, Bytes };

    Value() = default;
    Value(int v) : type_(Type::Integer), int_(v) {}
    Value(qint64 v) : type_(Type::Integer), int_(v) {}
    Value(double v) : type_(Type::Float), float_(v) {}
    Value(bool v) : type_(Type::Boolean), int_(v ? 1 : 0) {}
    Value(const QString& v) : type_(Type::Text), text_(v) {}
    Value(QString&& v) : type_(Type::Text), text_(std::move(v)) {}
    Value(const char* v) : type_(Type::Text), text_(QString::fromUtf8(v)) {}
    Value(const QDate& v) : type_(v.isValid() ? Type::Date : Type::Null), date_(v) {}
    Value(const QDateTime& v)
        : type_(v.isValid() ? Type::DateTime : Type::Null), date_(v.date()), time_(v.time())
    {
    }
    Value(const QDate& d, const QTime& t) : type_(d.isValid() ? Type::DateTime : Type::Null), date_(d), time_(t) {}
    Value(const QByteArray& v) : type_(Type::Bytes), bytes_(v) {}

    static Value null() { return Value(); }
    // An exact decimal kept as its text ("12.500").
    static Value numeric(const QString& text);
    // Converts a QVariant by its type; an invalid or null variant is Null.
    static Value fromVariant(const QVariant& v);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Conversions in the manner of a dataset field: Null gives 0, "" or an invalid date.
    qint64 asInteger() const;
    double asFloat() const;
    QString asString() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    QVariant toVariant() const;

    // Text sent to the server as a bound parameter (ISO dates, '.' decimals).
    QByteArray toParameterText() const;

    bool operator==(const Value& other) const;

private:
    Type type_ = Type::Null;
    qint64 int_ = 0;
    double float_ = 0.0;
    QString text_;
    // Kept apart: building a QDateTime means a time-zone lookup, paid only when asked for.
    QDate date_;
    QTime time_;
    QByteArray bytes_;
};

} // namespace db

Q_DECLARE_TYPEINFO(db::Value, Q_RELOCATABLE_TYPE);
