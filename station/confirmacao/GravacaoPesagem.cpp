/*
 * Collects the values of one weighed piece by name and hands them to the server function
 * gravar_pesagem_desossa, whose row comes back as a ResultadoPeca. The parameter table drives the
 * rest: the statement text, the list of accepted names and the binding loop all come from it, so a
 * new argument needs a row there and the matching argument on the server. Callers fill a
 * ValoresPeca first, later values replacing earlier ones, and executar then builds, opens and
 * decodes the query. Building and decoding can also be used apart, to run the statement with
 * others.
 */
#include "station/confirmacao/GravacaoPesagem.h"

#include <stdexcept>

namespace desossa::station::gravacao {
namespace {

// Both texts are spliced into the SQL, so they must be a plain upper-case identifier and a valid
// type name. The arguments are passed by name, so the order of the rows does not matter to the
// server.
struct Parametro {
    const char* nome;
    const char* tipo;
};

// Every value of one piece, under its statement name, with the type of the server function's
// argument p_<name>.
const Parametro kParametros[] = {
    {"NUMERO", "numeric"},
    {"PESO", "numeric"},
    {"ID_PESAGEM_DESOSSA", "numeric"},
    {"ID_ORDEM_PRODUCAO", "numeric"},
    {"ID_QUALIDADE_CARCACA", "numeric"},
    {"ID_TIPIFICACAO_GADO", "numeric"},
    {"ID_ESPECIE_GADO", "numeric"},
    {"USUARIO", "varchar"},
    {"SEQUENCIAL_PRODUTO", "numeric"},
    {"ID_PARAMETRO_LOTE", "numeric"},
    {"DATA_MOVIMENTO", "timestamp"},
    {"ID_LOCAL_PRODUCAO", "numeric"},
    {"FORMA_ENTRADA", "varchar"},
    {"ID_LOTE_ENTRADA", "numeric"},
    {"ID_ENDERECO_ALMOXARIFADO", "numeric"},
    {"ID_REGISTRO_ABATE", "numeric"},
    {"ETIQUETA_RASTREABILIDADE", "varchar"},
    {"BANDA", "numeric"},
    {"TARA_GANCHEIRA", "numeric"},
    {"TARA_CARRETILHA", "numeric"},
    {"TARA_GANCHEIRA_PRODUTO", "numeric"},
    {"TARA_CARRETILHA_PRODUTO", "numeric"},
    {"NOME_TERMINAL", "varchar"},
    {"ID_RECIPIENTE_INDUSTRIAL", "numeric"},
    {"PESO_RECIPIENTE", "numeric"},
    {"QTDE_VARA", "numeric"},
    {"TARA_TOTAL_VARA", "numeric"},
    {"TARA_BALANCIM", "numeric"},
    {"ID_TABELA_PCP_TENDAL", "numeric"},
    {"PRODUTO_COMPOSTO", "numeric"},
    {"ID_LOTE_ENTRADA_COMPOSTO", "numeric"},
    {"ESPECIE_MOVIMENTO_COMPOSICAO", "varchar"},
    {"PESO_COMPOSICAO", "numeric"},
    {"TIPO_MOVIMENTO_COMPOSICAO", "numeric"},
    {"NUMERO_CAIXA_COMPOSICAO", "varchar"},
    {"ID_PARAMETRO_LOTE_COMPOSICAO", "numeric"},
    {"QUANTIDADE_COMPOSICAO", "numeric"},
    {"ID_LINHA_PRODUCAO_COMPOSICAO", "numeric"},
    {"CODIGO_ALMOXARIFADO_COMPOSICAO", "numeric"},
    {"INSERE_QUARTEIO", "numeric"},
    {"ID_QUARTEIO", "numeric"},
    {"ID_LOTE_ENTRADA_QUARTEIO", "numeric"},
    {"NUMERO_CAIXA", "varchar"},
    {"CODIGO_ALMOXARIFADO", "numeric"},
    {"ID_ENDERECO_ALMOXARIFADO_ABATE", "numeric"},
    {"ID_CARCACA_PESAGEM", "numeric"},
    {"TARA", "numeric"},
    {"ID_LINHA_PRODUCAO", "numeric"},
    {"FORMA_PESAGEM", "varchar"},
    {"TIPO_PECA", "numeric"},
    {"TIPO_MOVIMENTO", "numeric"},
    {"ESPECIE_MOVIMENTO", "varchar"},
    {"DATA_VALIDADE", "timestamp"},
    {"QUANTIDADE", "numeric"},
    {"TIPO_EMBALAGEM", "varchar"},
    {"TARA_TOTAL", "numeric"},
    {"TARA_EMBALAGEM", "numeric"},
    {"TARA_CAIXA", "numeric"},
    {"CODIGO_SIF", "varchar"},
    {"ATUALIZA_TARA_GANCHEIRA", "numeric"},
    {"LIMITE_PECAS", "numeric"},
    {"ORIGEM", "varchar"},
    {"DATA_PRODUCAO", "date"},
    {"NUMERAR_ORDEM", "numeric"},
    {"HORA_INICIO_DIA", "varchar"},
};

// These names fall back to 0 instead of null when nobody set them. The comparison is exact, so the
// name must already have gone through chaveNome.
bool ehFlag(const QString& nome)
{
    return nome == QLatin1String("PRODUTO_COMPOSTO") || nome == QLatin1String("INSERE_QUARTEIO") ||
           nome == QLatin1String("ATUALIZA_TARA_GANCHEIRA");
}

// The names come from the table above, never from the caller.
const QString& sqlGravacao()
{
    // Built on the first call and then reused, as the table cannot change while the program runs.
    static const QString sql = [] {
        QStringList argumentos;
        for (const Parametro& p : kParametros) {
            const QString nome = QString::fromLatin1(p.nome);
            // The row PESO, numeric becomes "p_peso => CAST(:PESO AS numeric)". The cast gives
            // even a null value a definite type, which the server needs to resolve the function
            // call.
            argumentos
                << QStringLiteral("p_%1 => CAST(:%2 AS %3)").arg(nome.toLower(), nome, QString::fromLatin1(p.tipo));
        }
        return QStringLiteral("SELECT * FROM korvo_desossa.gravar_pesagem_desossa(%1)")
            .arg(argumentos.join(QStringLiteral(", ")));
    }();
    return sql;
}

// The key of a name: the name itself when it has no lower-case or non-ASCII letter (the usual
// case), so that no upper-case copy is built.
QString chaveNome(const QString& nome)
{
    for (const QChar c : nome) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.unicode() > 127)
            return nome.toUpper();
    }
    return nome;
}

} // namespace

// A later value replaces an earlier one, which is how a special path overrides the common values.
// Any name is accepted here; an unknown one is only refused in consultaGravacao.
void ValoresPeca::set(const QString& nome, const db::Value& valor)
{
    valores_[chaveNome(nome)] = valor;
}

void ValoresPeca::pesoMilesimos(const QString& nome, qint64 milesimos)
{
    // The sign is split off because integer division would lose it: -50 / 1000 is 0, yet the text
    // must be "-0.050". Likewise 12345 gives "12.345", with the remainder padded to three digits
    // and no floating-point step.
    const qint64 absoluto = milesimos < 0 ? -milesimos : milesimos;
    const QString texto = QStringLiteral("%1%2.%3")
                              .arg(milesimos < 0 ? QStringLiteral("-") : QString())
                              .arg(absoluto / 1000)
                              .arg(absoluto % 1000, 3, 10, QLatin1Char('0'));
    set(nome, db::Value::numeric(texto));
}

db::Value ValoresPeca::get(const QString& nome) const
{
    const QString chave = chaveNome(nome);
    const auto it = valores_.find(chave);
    if (it != valores_.end())
        return it->second;
    // The fallback covers only names never set; a flag explicitly set to null is returned as null.
    return ehFlag(chave) ? db::Value(0) : db::Value();
}

// True also for a name set to null: it tells whether someone decided the value, not whether there
// is one.
bool ValoresPeca::definido(const QString& nome) const
{
    return valores_.count(chaveNome(nome)) > 0;
}

const QStringList& nomes()
{
    static const QStringList lista = [] {
        QStringList l;
        for (const Parametro& p : kParametros)
            l << QString::fromLatin1(p.nome);
        return l;
    }();
    return lista;
}

db::Query consultaGravacao(const ValoresPeca& v, const QString& databaseName) {
    // Checked before anything is bound, because the loop below walks the table and would silently
    // drop a misspelt name.
    for (const auto& [nome, valor] : v.valores()) {
        if (!nomes().contains(nome))
            throw std::invalid_argument("gravar_pesagem_desossa has no value named " + nome.toStdString());
    }
    db::Query q(sqlGravacao(), databaseName);
    // Walks all table names, not just those set, so that every marker in the statement gets a
    // value.
    for (const QString& nome : nomes())
        q.bind(nome, v.get(nome));
    return q;
}

// Needs an opened query on its row.
ResultadoPeca resultado(const db::Query& q) {
    return {q.field(QStringLiteral("ID_PESAGEM")), int(q.field(QStringLiteral("NUMERO_PECA")).asInteger()),
            int(q.field(QStringLiteral("PROXIMO_NUMERO")).asInteger()),
            q.field(QStringLiteral("DATA_MOVIMENTO_PECA")).asDateTime()};
}

ResultadoPeca executar(const ValoresPeca& v, const QString& databaseName) {
    db::Query q = consultaGravacao(v, databaseName);
    // Opening the SELECT is what calls the server function, so this is the step that records the
    // piece, not a plain read.
    q.open();
    return resultado(q);
}

} // namespace desossa::station::gravacao
