#pragma once

#include "db/Query.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace desossa::labels {

// Who builds the select list: the weighing station knows only "V" value fields and formats
// only text, number and date-time columns without a trim option; the label generator also
// knows "U" fields (UTF-16 hex text) and ELIMINA_ESPACO_VAZIO.
enum class VarianteCampo { Estacao, Gerador };

// One field row of a layout, read with its record.
struct CampoLayout {
    double ordemRegistro = 0;
    QString tipo;
    QString conteudo;
    db::Value formato;
    db::Value tamanho;
    bool fixo = false;
    bool eliminaEspacoVazio = false;
};

// The select list of a label statement. Columns are traced to their records by position:
// expression i of the list is column i of the label statement and belongs to the record
// whose order is registros[i]. The aliases ("X" + record order, a unique suffix) only make
// the statement readable; nothing depends on how the server reports them.
struct ListaSelecao {
    QStringList expressoes;
    QVector<double> registros;
    QVector<bool> unicode; // expression of a "U" field (its text is UTF-16 hex digits)

    bool saidaUnicode() const { return unicode.contains(true); }
};

// Appends the select-list expression of one field; `dados` is the opened data statement (only
// its column names and types are read). A value field whose column has a type other than
// number, date-time or text adds nothing. A column the data statement lacks raises DbError.
void montarCampo(VarianteCampo variante, const CampoLayout& campo, const db::Query& dados, ListaSelecao& lista);
inline void montarCampoLayout(const CampoLayout& campo, const db::Query& dados, ListaSelecao& lista)
{
    montarCampo(VarianteCampo::Estacao, campo, dados, lista);
}
inline void montarCampoEtiqueta(const CampoLayout& campo, const db::Query& dados, ListaSelecao& lista)
{
    montarCampo(VarianteCampo::Gerador, campo, dados, lista);
}

// "SELECT <list>   FROM (<data statement>) dados", or one null column when the list is empty.
QString comandoEtiqueta(const ListaSelecao& lista, const QString& sqlDados);

// Texts of every column of every row of an opened statement (null as empty text).
QVector<QStringList> textosLinhas(const db::Query& q);

// Print lines: one per record of each row, blanks and control characters cut at both ends.
QStringList linhasEtiqueta(const QVector<QStringList>& linhas, const QVector<double>& registros);
// Unicode output: every column of every row joined, "U" columns decoded from UTF-16 hex.
QString textoUnicode(const QVector<QStringList>& linhas, const QVector<bool>& unicode);

// The field rows of a layout in record order, then field order: the statement bound to the
// layout (to open alone or with others), then the fields of its opened rows.
db::Query consultaCamposLayout(const std::shared_ptr<db::Connection>& conn, double idLayoutExp);
QVector<CampoLayout> lerCamposLayout(db::Query& q);

// The select list of the fields for the data statement `dados` (opened, for its column types).
ListaSelecao listaSelecao(VarianteCampo variante, const QVector<CampoLayout>& campos, const db::Query& dados);

// A generated field-layout label.
struct EtiquetaCampos {
    bool unicode = false;
    QStringList linhas; // line output
    QString texto;      // unicode output
    int quantidadeLinhasDados = 0;
};

// The label read from the opened label statement built from `lista`.
EtiquetaCampos etiquetaDasLinhas(const db::Query& etiqueta, const ListaSelecao& lista);

using Vinculador = std::function<void(db::Query&)>;

// Opens the data statement (bound by `vincular`) to learn its column types, with the layout's
// fields in the same round trip, builds the select list and opens the label statement with the
// same values.
EtiquetaCampos gerarEtiquetaCampos(const std::shared_ptr<db::Connection>& conn, VarianteCampo variante,
                                   double idLayoutExp, const QString& sqlDados, const Vinculador& vincular);

// A number as the layouts write it in statements and messages: no decimals when whole.
QString textoNumero(double valor);

} // namespace desossa::labels
