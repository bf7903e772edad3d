#include "db/DbError.h"
#include "db/Query.h"
#include "tests/support/DbFixture.h"

#include <optional>
#include <string>

using db::Query;
using db::Record;
using db::Value;

class RecordTest : public testsupport::DbTest {};

namespace {

// Columns 0..6: id, ID, nome, vazio, Ação, AÇÃO, Id.
const char* const kRow = "select 1 as id, 2 as \"ID\", 'x'::text as nome, null::int as vazio, 5 as \"Ação\", "
                         "6 as \"AÇÃO\", 7 as \"Id\"";

// What a lookup gives: nothing (absent), Null, or the value as text.
std::optional<std::string> seen(bool present, const Value& v)
{
    if (!present)
        return std::nullopt;
    return v.isNull() ? std::string("null") : v.asString().toStdString();
}

std::optional<std::string> fieldOf(const Query& q, const QString& name)
{
    try {
        return seen(true, q.field(name));
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

std::optional<std::string> valueOf(const Record& r, const QString& name)
{
    return seen(r.contains(name), r.value(name));
}

} // namespace

// FieldByName gives the first column of a name, a record the last one of its columns; names match
// in any case, ASCII or not.
TEST_F(RecordTest, NamesMatchInAnyCaseFirstByFieldLastByRecord)
{
    struct Case {
        const char* name;
        int index;
        std::optional<std::string> field;  // Query::field
        std::optional<std::string> all;    // a record of every column
        std::optional<std::string> middle; // a record of columns 1..4
    };
    const std::optional<std::string> absent;
    const Case cases[] = {
        {"id", 0, "1", "7", "2"},
        {"ID", 0, "1", "7", "2"},
        {"iD", 0, "1", "7", "2"},
        {"NOME", 2, "x", "x", "x"},
        {"vazio", 3, "null", "null", "null"},
        {"ação", 4, "5", "6", "5"},
        {"AÇÃO", 4, "5", "6", "5"},
        {"acao", -1, absent, absent, absent},
        {"id ", -1, absent, absent, absent},
        {"", -1, absent, absent, absent},
    };
    Query q(QString::fromUtf8(kRow));
    q.open();
    const Record all(q);
    const Record middle(q, 1, 5);
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(q.columnIndex(name), c.index);
        EXPECT_EQ(fieldOf(q, name), c.field);
        EXPECT_EQ(valueOf(all, name), c.all);
        EXPECT_EQ(valueOf(middle, name), c.middle);
    }
    EXPECT_EQ(valueOf(Record(q, 2, 4), QStringLiteral("id")), absent);
    EXPECT_TRUE(Record(q, 3, 3).isEmpty());
    EXPECT_FALSE(Record(q, 3, 4).isEmpty());
}

// Many columns: every name found, in either case, at its place.
TEST_F(RecordTest, EveryColumnOfAWideRowIsFoundByName)
{
    QStringList columns;
    for (int i = 0; i < 300; ++i)
        columns << QStringLiteral("%1 as col_%1").arg(i);
    Query q(QStringLiteral("select ") + columns.join(QStringLiteral(", ")));
    q.open();
    const Record r(q);
    for (int i = 0; i < 300; ++i) {
        const QString upper = QStringLiteral("COL_%1").arg(i);
        ASSERT_EQ(q.columnIndex(upper), i);
        ASSERT_EQ(r.value(upper).asInteger(), i);
        ASSERT_EQ(r.value(upper.toLower()).asInteger(), i);
    }
    EXPECT_FALSE(r.contains(QStringLiteral("col_300")));
}

// A record keeps its row when the query moves on, opens again or closes; values set by name hide
// the row's and add names; a record of a closed query or past its end is empty.
TEST_F(RecordTest, RecordKeepsItsRowAndSetValuesHideIt)
{
    Query q(QStringLiteral("select g as id, 'v' || g as v from generate_series(1, :n) g"));
    q.bind("n", 2);
    EXPECT_TRUE(Record(q).isEmpty());
    q.open();
    Record first(q);
    q.next();
    const Record second(q);
    q.next();
    EXPECT_TRUE(Record(q).isEmpty());
    q.bind("n", 0).open();
    EXPECT_TRUE(Record(q).isEmpty());
    q.close();
    EXPECT_EQ(first.value(QStringLiteral("V")).asString(), QStringLiteral("v1"));
    EXPECT_EQ(second.value(QStringLiteral("id")).asInteger(), 2);

    const Record copy = first;
    first.set(QStringLiteral("v"), Value());
    first.set(QStringLiteral("EXTRA"), 9);
    const Record beforeSecondSet = first;
    first.set(QStringLiteral("Extra"), 10);
    EXPECT_TRUE(first.contains(QStringLiteral("v")));
    EXPECT_TRUE(first.value(QStringLiteral("V")).isNull());
    EXPECT_EQ(first.value(QStringLiteral("extra")).asInteger(), 10);
    EXPECT_EQ(beforeSecondSet.value(QStringLiteral("extra")).asInteger(), 9);
    EXPECT_EQ(copy.value(QStringLiteral("v")).asString(), QStringLiteral("v1"));
    EXPECT_FALSE(copy.contains(QStringLiteral("extra")));

    // Values set by name alone, many of them, some names again in another case.
    Record set;
    EXPECT_TRUE(set.isEmpty());
    for (int i = 0; i < 200; ++i)
        set.set(QStringLiteral("n%1").arg(i), i);
    for (int i = 0; i < 200; i += 2)
        set.set(QStringLiteral("N%1").arg(i), -i);
    EXPECT_FALSE(set.isEmpty());
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(set.value(QStringLiteral("N%1").arg(i)).asInteger(), i % 2 ? i : -i) << i;
    EXPECT_FALSE(set.contains(QStringLiteral("n200")));
}

// One text gives other columns after a schema change (a name, then a type): the result's names and
// types are those of the new columns, not those of the text's earlier results.
TEST_F(RecordTest, ChangedColumnsOfTheSameTextAreReadAnew)
{
    sql("create table tc (id int, v text); grant select on tc to korvo_user; insert into tc values (1, '10')");
    const QString text = QStringLiteral("select * from tc");
    const auto read = [&] {
        Query q(text);
        q.open();
        const Record r(q);
        const QString line = q.columnNames().join(QLatin1Char(',')) + QLatin1Char(' ') +
                             QString::number(int(q.columnType(1))) + QLatin1Char(' ') +
                             r.value(q.columnNames().value(1)).asString();
        return line.toStdString();
    };
    const std::string text10 = std::to_string(int(db::ColumnType::Text));
    EXPECT_EQ(read(), "id,v " + text10 + " 10");
    sql("alter table tc rename column v to w");
    EXPECT_EQ(read(), "id,w " + text10 + " 10");
    sql("alter table tc alter column w type int using w::int");
    EXPECT_EQ(read(), "id,w " + std::to_string(int(db::ColumnType::Integer)) + " 10");
}
