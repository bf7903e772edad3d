#pragma once

#include "db/Value.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

class QWidget;

namespace db {
class Query;
}

namespace desossa {

// Small database routines on the shared connection "Data_Base"; each runs one statement
// with its own short-lived query.

QDateTime DataServidor();
QString UsuarioBanco();
int CodigoEmpresa();
// "<Todas>" for code <= 0; the company name in upper case; empty when unknown.
QString NomeEmpresa(double codigoEmpresa);
// The session company's logo; empty when there is none or anything fails.
std::optional<QImage> LogotipoEmpresa();

// First column of the first row of "SELECT column FROM table WHERE keyColumn = :1"
// (plus "AND (extra)"); Null when no row. table, column, keyColumn and extra are texts of
// the calling code, never operator input; the key value is bound.
db::Value BuscaValor(const QString& table, const QString& column, const QString& keyColumn, const db::Value& key,
                     const QString& extraCondition = QString());
// A column or expression of KORVO.CONFIG_KORVO; Null when the table is empty.
db::Value BuscaConfig(const QString& columnOrExpression);
// Next value of a sequence; "Sequence <name> não existe!" on any failure (also for a name
// that is not a plain identifier).
double ProximoSequencial(const QString& sequenceName);

void ApagaClausulaIn(int chave);
// Integer/float/numeric → NUMERO, date → DATA, text → CARACTER; anything else raises
// "Tipo de dado inválido!" before writing.
void GravaClausulaIn(int chave, const db::Value& value);

QString SubstituiTexto(const QString& text, const QString& searched, const QString& replacement);
// SubstituiTexto on every line of the query's statement text.
void SubstituiTextoSQL(db::Query& query, const QString& marker, const QString& replacement);

QString HexParaTexto(const QString& hex);
QString NomeEstacao();

// The current record of an editable dataset, as RegistroAlterado compares it.
struct DataSetField {
    QString name;
    db::Value oldValue; // value when editing began
    db::Value value;    // current value
    bool isBlob = false;
    bool blobModified = false;
};
struct DataSetRecord {
    enum class State { Inactive, Browse, Edit, Insert };
    State state = State::Inactive;
    bool hasCurrentRecord = false;
    QList<DataSetField> fields;
};
// True when a field of the current record counts as changed (blob modified; edit: new text
// differs from old text; insert: a non-null value).
bool RegistroAlterado(const DataSetRecord* dataset);

// Enables or disables a container's controls (line edits become read-only instead).
void HabilitaControles(QWidget* container, bool enable);

void SetarDataUtilizacaoLayout(const QString& databaseName, double idLayoutExp);

// Raised by the helpers with the operator texts of the Part ("Tipo de dado inválido!", ...).
class HelperError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace desossa
