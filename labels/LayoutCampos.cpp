/*
 * Builds one SELECT from a layout's field rows and a data statement, runs it, and turns the rows
 * into printer lines or a single Unicode text. gerarEtiquetaCampos drives the path: it opens the
 * data statement to learn its column types, writes an SQL expression for each usable field, then
 * wraps the same statement as a subquery. ListaSelecao links the two halves: entry i of its
 * expressions, record orders and Unicode flags describes column i of the result, so the three
 * lists must grow together.
 */
#include "labels/LayoutCampos.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "frame/DbHelpers.h"

#include <cmath>

namespace desossa::labels {

namespace {

QString literal(const QString& texto)
{
    // Quotes inside the text are doubled, so D'agua becomes 'D''agua'.
    QString t = texto;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString literal(const db::Value& v)
{
    // A null goes out as the bare keyword, so the server function receives a null argument and not
    // a quoted text.
    return v.isNull() ? QStringLiteral("NULL") : literal(v.asString());
}

QString identificador(const QString& nome)
{
    // PostgreSQL keeps the case of a quoted name, so `nome` must match the column letter for
    // letter; colunaExata compares the same way.
    QString t = nome;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString tamanho(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.asFloat(), 'g', 15);
}

const QString kSchema = QStringLiteral("korvo_ven_pkg_layout_exp.");

QString rpad(const QString& expr, const CampoLayout& c)
{
    return kSchema + QStringLiteral("campo_rpad(%1, %2)").arg(expr, tamanho(c.tamanho));
}

QString trim(const QString& expr)
{
    return kSchema + QStringLiteral("campo_trim(%1)").arg(expr);
}

enum class Tipo { Numero, DataHora, Texto, Outro };

Tipo tipoColuna(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::Integer:
    case db::ColumnType::Float:
    case db::ColumnType::Numeric:
        return Tipo::Numero;
    case db::ColumnType::Date:
    case db::ColumnType::DateTime:
        return Tipo::DataHora;
    case db::ColumnType::Text:
        return Tipo::Texto;
    default:
        return Tipo::Outro;
    }
}

// The data statement's column named exactly `nome` (quoted-identifier rule); the name then goes
// into the statement only as one of the columns the server reported.
int colunaExata(const db::Query& dados, const QString& nome)
{
    // When two columns share the name, the first one gives the type.
    const QStringList nomes = dados.columnNames();
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes[i] == nome)
            return i;
    // 42703 is PostgreSQL's code for an undefined column; raising it here stops the label before
    // its statement is built.
    throw db::DbError(QStringLiteral("column \"%1\" does not exist").arg(nome), QStringLiteral("42703"));
}

} // namespace

QString textoNumero(double valor)
{
    // Whole values print without exponent or decimals: 20.0 gives "20", 2.5 falls through to
    // "2.5". The finite test and the 1e15 bound also keep the cast inside qint64, where an
    // out-of-range value would be undefined behaviour.
    if (std::isfinite(valor) && valor == std::trunc(valor) && std::fabs(valor) < 1e15)
        return QString::number(static_cast<qint64>(valor));
    return QString::number(valor, 'g', 15);
}

void montarCampo(VarianteCampo variante, const CampoLayout& c, const db::Query& dados, ListaSelecao& lista)
{
    const bool gerador = variante == VarianteCampo::Gerador;
    // Type V names a data column in both variants, U only in Gerador; with anything else
    // `conteudo` is printed as constant text.
    const bool valor = c.tipo == QLatin1String("V") || (gerador && c.tipo == QLatin1String("U"));
    // Trimming exists only in Gerador and wins over padding: in the branches below, a field with
    // this flag in a fixed record is trimmed and not padded.
    const bool elimina = gerador && c.eliminaEspacoVazio;
    QString expr;
    if (!valor) {
        const QString k = literal(c.conteudo);
        expr = elimina ? trim(k) : c.fixo ? rpad(k, c) : k;
    } else {
        const int coluna = colunaExata(dados, c.conteudo);
        const QString col = identificador(c.conteudo);
        switch (tipoColuna(dados.columnType(coluna))) {
        case Tipo::Numero: {
            const QString n = kSchema + QStringLiteral("campo_numero((%1)::numeric, %2)").arg(col, literal(c.formato));
            // In a fixed record a number is trimmed before it is padded, while dates and text are
            // padded as they come.
            expr = elimina ? trim(n) : c.fixo ? rpad(trim(n), c) : n;
            break;
        }
        case Tipo::DataHora: {
            const QString d = kSchema + QStringLiteral("campo_data((%1)::timestamp, %2)").arg(col, literal(c.formato));
            expr = elimina ? trim(d) : c.fixo ? rpad(d, c) : d;
            break;
        }
        case Tipo::Texto: {
            // Text columns ignore `formato`.
            const QString t = QStringLiteral("(%1)::text").arg(col);
            expr = elimina ? trim(t) : c.fixo ? rpad(t, c) : t;
            break;
        }
        case Tipo::Outro:
            // Leaves before anything is appended, so a column of another type drops out of the
            // label and the three lists stay aligned.
            return;
        }
    }
    const bool unicode = gerador && c.tipo == QLatin1String("U");
    // The suffix is the list size before this field is added, which keeps aliases distinct within
    // a record: order 2 with three fields already listed gives X2_3, or X2UNICODE_3 for a U field.
    const QString alias = QStringLiteral("X") + textoNumero(c.ordemRegistro) +
                          (unicode ? QStringLiteral("UNICODE") : QString()) + QLatin1Char('_') +
                          QString::number(lista.expressoes.size());
    lista.expressoes << expr + QLatin1Char(' ') + identificador(alias);
    lista.registros << c.ordemRegistro;
    lista.unicode << unicode;
}

QString comandoEtiqueta(const ListaSelecao& lista, const QString& sqlDados)
{
    // Line breaks around the data statement keep a trailing comment in it from swallowing
    // the closing parenthesis.
    const QString de = QStringLiteral("   FROM (\n") + sqlDados + QStringLiteral("\n) dados");
    // With no usable field the statement still returns one row per data row, so
    // quantidadeLinhasDados stays right.
    if (lista.expressoes.isEmpty())
        return QStringLiteral("SELECT NULL LINHA") + de;
    return QStringLiteral("SELECT ") + lista.expressoes.join(QStringLiteral(", ")) + de;
}

QVector<QStringList> textosLinhas(const db::Query& q)
{
    QVector<QStringList> linhas;
    linhas.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cols;
        for (int c = 0; c < q.columnCount(); ++c)
            cols << q.value(r, c).asString();
        linhas << cols;
    }
    return linhas;
}

namespace {
QString cortarControles(const QString& linha)
{
    // Cuts blanks and control characters at both ends and keeps inner ones; a line made only of
    // them becomes empty.
    int ini = 0, fim = linha.size();
    while (ini < fim && linha[ini].unicode() <= 32)
        ++ini;
    while (fim > ini && linha[fim - 1].unicode() <= 32)
        --fim;
    return linha.mid(ini, fim - ini);
}
} // namespace

QStringList linhasEtiqueta(const QVector<QStringList>& linhas, const QVector<double>& registros)
{
    // A column without a record order counts as record 0, which covers the lone LINHA column of an
    // empty selection.
    auto chave = [&](int i) { return i < registros.size() ? registros[i] : 0.0; };
    QStringList saida;
    for (const QStringList& cols : linhas) {
        QString linha;
        double atual = chave(0);
        for (int i = 0; i < cols.size(); ++i) {
            // Neighbouring columns of the same record order join into one line, and a change of
            // order closes it: orders 1, 1, 2 with A, B, C give "AB" and "C". This relies on the
            // fields arriving sorted by record.
            if (chave(i) != atual) {
                saida << cortarControles(linha);
                linha = cols[i];
            } else {
                linha += cols[i];
            }
            atual = chave(i);
        }
        // Closes the row's last record, so no line runs on into the next data row.
        saida << cortarControles(linha);
    }
    return saida;
}

QString textoUnicode(const QVector<QStringList>& linhas, const QVector<bool>& unicode)
{
    QString texto;
    // Rows and records are joined with no line break and no trimming; only columns flagged Unicode
    // are decoded from hex.
    for (const QStringList& cols : linhas)
        for (int i = 0; i < cols.size(); ++i)
            texto += unicode.value(i) ? HexParaTexto(cols[i]) : cols[i];
    return texto;
}

db::Query consultaCamposLayout(const std::shared_ptr<db::Connection>& conn, double idLayoutExp)
{
    // The order by record, then field, sets both the column order and the line grouping in
    // linhasEtiqueta. The query is returned bound but unopened, so that the caller can open it
    // together with another.
    db::Query q(conn, QStringLiteral(
        "SELECT r.ordem ORDEM_REGISTRO, l.id_layout_exp_campo, l.id_layout_exp_registro, l.ordem, l.tipo,\n"
        "       l.formato, l.tamanho, l.conteudo, l.nome, r.fixo, l.elimina_espaco_vazio\n"
        "  FROM korvo_ven.layout_exp_campo l\n"
        "  JOIN korvo_ven.layout_exp_registro r ON r.id_layout_exp_registro = l.id_layout_exp_registro\n"
        " WHERE r.id_layout_exp = :id_layout_exp\n"
        " ORDER BY r.ordem, l.ordem"));
    q.bind(QStringLiteral("id_layout_exp"), idLayoutExp);
    return q;
}

QVector<CampoLayout> lerCamposLayout(db::Query& q)
{
    // The query must already be open. Format and size stay as db::Value so that a null reaches the
    // SQL as NULL.
    QVector<CampoLayout> campos;
    for (q.first(); !q.eof(); q.next()) {
        CampoLayout c;
        c.ordemRegistro = q.field(QStringLiteral("ORDEM_REGISTRO")).asFloat();
        c.tipo = q.field(QStringLiteral("TIPO")).asString();
        c.conteudo = q.field(QStringLiteral("CONTEUDO")).asString();
        c.formato = q.field(QStringLiteral("FORMATO"));
        c.tamanho = q.field(QStringLiteral("TAMANHO"));
        c.fixo = q.field(QStringLiteral("FIXO")).asInteger() == 1;
        c.eliminaEspacoVazio = q.field(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asInteger() == 1;
        campos << c;
    }
    return campos;
}

ListaSelecao listaSelecao(VarianteCampo variante, const QVector<CampoLayout>& campos, const db::Query& dados)
{
    ListaSelecao lista;
    for (const CampoLayout& c : campos)
        montarCampo(variante, c, dados, lista);
    return lista;
}

EtiquetaCampos etiquetaDasLinhas(const db::Query& etiqueta, const ListaSelecao& lista)
{
    const QVector<QStringList> linhas = textosLinhas(etiqueta);
    EtiquetaCampos e;
    e.quantidadeLinhasDados = linhas.size();
    // Only one of `texto` and `linhas` is filled, as chosen by the list's Unicode output.
    e.unicode = lista.saidaUnicode();
    if (e.unicode)
        e.texto = textoUnicode(linhas, lista.unicode);
    else
        e.linhas = linhasEtiqueta(linhas, lista.registros);
    return e;
}

EtiquetaCampos gerarEtiquetaCampos(const std::shared_ptr<db::Connection>& conn, VarianteCampo variante,
                                   double idLayoutExp, const QString& sqlDados, const Vinculador& vincular)
{
    // The data statement and the fields in one round trip.
    db::Query dados(conn, sqlDados);
    vincular(dados);
    db::Query campos = consultaCamposLayout(conn, idLayoutExp);
    db::openAll({&dados, &campos});

    // Needs both queries open. Only the column names and types of `dados` are used; the printed
    // values come from the label statement.
    const ListaSelecao lista = listaSelecao(variante, lerCamposLayout(campos), dados);

    db::Query etiqueta(conn, comandoEtiqueta(lista, sqlDados));
    // The label statement embeds sqlDados with its parameters, so they are bound a second time.
    vincular(etiqueta);
    etiqueta.open();
    return etiquetaDasLinhas(etiqueta, lista);
}

} // namespace desossa::labels
