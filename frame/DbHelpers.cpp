/*
 * Shared helpers for the screens: small database look-ups, text conversion, the workstation name
 * and the state of records and controls. Most database helpers build one statement, bind its
 * values and return the first row, so they hold no state between calls. What an absent row means
 * differs by helper: an empty string, an empty optional or a default Value. HelperError is raised
 * here for a bad sequence or an unsupported value type, while most other database errors pass
 * through to the caller.
 */
#include "frame/DbHelpers.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlParams.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHostInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <unistd.h>

namespace desossa {

QDateTime DataServidor()
{
    // Precision 0 gives whole seconds, from the database server's clock and not the workstation's.
    db::Query q(QStringLiteral("select localtimestamp(0) as \"Data\""));
    q.open();
    return q.field(QStringLiteral("Data")).asDateTime();
}

QString UsuarioBanco()
{
    // The login, not the role a SET ROLE made current; folded to upper case as the plant's
    // users are.
    db::Query q(QStringLiteral("select upper(session_user) as \"USER\""));
    q.open();
    return q.field(QStringLiteral("USER")).asString();
}

int CodigoEmpresa()
{
    db::Query q(QStringLiteral("select korvo_pkg_korvo.get_empresa() as empresa"));
    q.open();
    return static_cast<int>(q.field(QStringLiteral("EMPRESA")).asInteger());
}

QString NomeEmpresa(double codigoEmpresa)
{
    // Zero and negative codes stand for all companies and never reach the database.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(QStringLiteral("select RAZAO_SOCIAL NOME from KORVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.bind(QStringLiteral("empresa"), codigoEmpresa);
    q.open();
    return q.eof() ? QString() : q.field(QStringLiteral("NOME")).asString().toUpper();
}

std::optional<QImage> LogotipoEmpresa()
{
    // A missing row, a null column, bytes that are no readable image and a database error all end
    // as nullopt, so a caller can carry on without a picture.
    try {
        db::Query q(QStringLiteral("select LOGOTIPO from KORVO_FIS.EMPRESA "
                                   "where CODIGO_EMPRESA = korvo_pkg_korvo.get_empresa()"));
        q.open();
        if (q.eof() || q.field(0).isNull())
            return std::nullopt;
        QImage img;
        if (!img.loadFromData(q.field(0).asBytes()))
            return std::nullopt;
        return img;
    } catch (...) {
        return std::nullopt;
    }
}

db::Value BuscaValor(const QString& table, const QString& column, const QString& keyColumn, const db::Value& key,
                     const QString& extraCondition)
{
    // Table, column, key column and condition become part of the statement text; only the key
    // travels as a parameter. The parentheses further down keep an OR inside the extra condition
    // from escaping the key test.
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                  keyColumn + QStringLiteral(" = :1");
    if (!extraCondition.isEmpty())
        sql += QStringLiteral("\nAND (") + extraCondition + QStringLiteral(")");
    db::Query q(sql);
    // The key is bound in its text form whatever type it arrived with.
    q.bind(QStringLiteral("1"), db::Value(key.asString()));
    q.open();
    if (q.eof())
        return db::Value();
    return q.field(0);
}

db::Value BuscaConfig(const QString& columnOrExpression)
{
    db::Query q(QStringLiteral("SELECT ") + columnOrExpression + QStringLiteral(" FROM KORVO.CONFIG_KORVO"));
    q.open();
    if (q.eof())
        return db::Value();
    // PostgreSQL names an expression column by its function ("coalesce"), so with a single
    // column the first one is the one asked for.
    const int c = q.columnIndex(columnOrExpression);
    return q.field(c >= 0 ? c : 0);
}

double ProximoSequencial(const QString& sequenceName)
{
    const QString name = sequenceName.trimmed();
    const QString failure = QCoreApplication::translate("desossa::DbHelpers", "Sequence %1 não existe!").arg(name);
    // The name is pasted inside a quoted literal, so it must pass as an identifier first. A
    // rejected name and a database error while fetching both give the caller the same message.
    if (!db::isSafeIdentifier(name))
        throw HelperError(failure.toStdString());
    try {
        db::Query q(QStringLiteral("SELECT nextval('") + name + QStringLiteral("') SEQUENCIAL"));
        q.open();
        return q.field(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const db::DbError&) {
        throw HelperError(failure.toStdString());
    }
}

void ApagaClausulaIn(int chave)
{
    db::Query q(QStringLiteral("DELETE FROM KORVO.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.bind(QStringLiteral("Chave"), chave);
    q.exec();
}

void GravaClausulaIn(int chave, const db::Value& value)
{
    QString column;
    // The value's type picks the one column that is filled beside the key. Any type not listed
    // throws before a row is inserted.
    switch (value.type()) {
    case db::Value::Type::Integer:
    case db::Value::Type::Float:
    case db::Value::Type::Numeric:
        column = QStringLiteral("NUMERO");
        break;
    case db::Value::Type::Date:
    case db::Value::Type::DateTime:
        column = QStringLiteral("DATA");
        break;
    case db::Value::Type::Text:
        column = QStringLiteral("CARACTER");
        break;
    default:
        throw HelperError(QCoreApplication::translate("desossa::DbHelpers", "Tipo de dado inválido!").toStdString());
    }
    db::Query q(QStringLiteral("INSERT INTO KORVO.CLAUSULA_IN ( CHAVE , ") + column +
                QStringLiteral(" ) VALUES ( :CHAVE , :DADOS )"));
    q.bind(QStringLiteral("CHAVE"), chave);
    // The value goes with its own type so the server stores dates and decimals exactly.
    q.bind(QStringLiteral("DADOS"), value);
    q.exec();
}

QString SubstituiTexto(const QString& text, const QString& searched, const QString& replacement)
{
    // An empty search text would match at every position without moving forward, and the loop
    // below would never end.
    if (searched.isEmpty())
        return text;
    QString out;
    int from = 0;
    for (;;) {
        const int at = text.indexOf(searched, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        // The search resumes after the match in the source text, so inserted text is not searched
        // again. Replacing "aa" by "b" in "aaa" takes the first two letters, finds no further
        // match at position 2 and gives "ba".
        from = at + searched.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void SubstituiTextoSQL(db::Query& query, const QString& marker, const QString& replacement)
{
    // Replacement runs line by line, so a marker that spans a line break is not found.
    QStringList lines = query.sql().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = SubstituiTexto(line, marker, replacement);
    query.setSql(lines.join(QLatin1Char('\n')));
}

QString HexParaTexto(const QString& hex)
{
    // Two digits make one byte; an odd digit at the end is ignored.
    const int byteCount = hex.size() / 2;
    QByteArray bytes(byteCount, '\0');
    auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    };
    for (int i = 0; i < byteCount; ++i) {
        const int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            break; // decoding stops here; the remaining bytes stay zero
        bytes[i] = static_cast<char>(hi * 16 + lo);
    }
    // Each pair of bytes is one UTF-16 unit, low byte first: "41004200" gives bytes 41 00 42 00,
    // units 0x0041 and 0x0042, and so "AB". After a bad digit the length stays the same and the
    // undecoded units are null characters: "4100zz00" gives "A" followed by one of them. A single
    // byte left over is dropped.
    const int units = byteCount / 2;
    QString out(units, QChar());
    for (int i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        out[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return out;
}

QString NomeEstacao()
{
    const QString client = qEnvironmentVariable("ClientName");
    const QString trimmed = client.trimmed();
    // The ClientName variable counts only when it looks like a real station name. "PC1", for
    // instance, has three characters and falls back to the computer's name, as does an unset
    // variable.
    const bool useComputer = trimmed.isEmpty() || trimmed == QLatin1String("Console") ||
                             trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4 ||
                             client.contains(QLatin1Char('?')) || client.contains(QChar(0x00FF));
    if (!useComputer)
        return client.toUpper();
    // The last byte is kept out of the call and stays zero, so the text is terminated even when a
    // long host name is cut.
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return QHostInfo::localHostName().left(15).toUpper();
    // The registered station names are at most 15 characters long.
    return QString::fromLocal8Bit(buf).left(15).toUpper();
}

bool RegistroAlterado(const DataSetRecord* ds)
{
    if (!ds || ds->state == DataSetRecord::State::Inactive || !ds->hasCurrentRecord)
        return false;
    // The first changed field settles the answer. Blobs rely on their own flag in any active
    // state; other fields are compared as text with their old value while editing, and count as
    // changed when non-null while inserting.
    for (const DataSetField& f : ds->fields) {
        if (f.isBlob) {
            if (f.blobModified)
                return true;
        } else if (ds->state == DataSetRecord::State::Edit) {
            if (f.value.asString() != f.oldValue.asString())
                return true;
        } else if (ds->state == DataSetRecord::State::Insert) {
            if (!f.value.isNull())
                return true;
        }
    }
    return false;
}

void HabilitaControles(QWidget* container, bool enable)
{
    if (!container)
        return;
    const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        // Children are handled before their parent, which carries the setting down through nested
        // panels. The container passed in is not changed itself.
        if (!w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaControles(w, enable);
        // Line edits become read-only instead of disabled, so their text can still be selected and
        // copied.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A combo box's own line edit follows its combo box.
            if (!qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                edit->setReadOnly(!enable);
            continue;
        }
        // Plain panels and labels are left alone. A group box is switched only when its radioGroup
        // property is true.
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || (qobject_cast<QGroupBox*>(w) && w->property("radioGroup").toBool()))
            w->setEnabled(enable);
    }
}

void SetarDataUtilizacaoLayout(const QString& databaseName, double idLayoutExp)
{
    // The select is run for the function it calls; its result is not read.
    db::Query q(QStringLiteral("select korvo_ven_pkg_layout_exp.setar_data_utilizacao(:id_layout_exp)"),
                databaseName);
    q.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayoutExp);
    q.exec();
}

} // namespace desossa
