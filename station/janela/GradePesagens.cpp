/*
 * Keeps a table of an item's weighings in step with the server while reading as few rows as it
 * can. abrir() chooses between an incremental read and a full one, and consultar() runs the single
 * statement behind both and behind scrolling. Each run also brings the item's row count, id sum
 * and highest id, which atualizar() compares with the grid's own figures before it touches the
 * model; a mismatch falls back to carregar(). Those figures cover all of the item's rows on the
 * server, not just the loaded pages, so fetchMore() leaves them alone.
 */
#include "station/janela/GradePesagens.h"

#include "db/Query.h"

#include <algorithm>

namespace desossa::station {

namespace {

// The state of the item's weighings from their running totals (three columns: how many, the sum
// of their ids, the highest id ever recorded), then a slice of its rows in grid order. The slice's
// condition (%1) and page (%2) make one statement per kind of slice, each with its own plan.
const char* const sqlPrincipal = R"(
SELECT E.LINHAS, E.SOMA_IDS, E.MAIOR_ID, G.*
  FROM (SELECT CAST(coalesce(sum(T.PECAS), 0) AS bigint) LINHAS, CAST(coalesce(sum(T.SOMA_IDS), 0) AS bigint) SOMA_IDS,
               coalesce(max(T.MAIOR_ID), 0) MAIOR_ID
          FROM KORVO_DESOSSA.TOTAL_PESAGEM_ORDEM T
         WHERE T.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
           AND (CAST(:ID_LOCAL_PRODUCAO AS integer) = 0 OR T.ID_LOCAL_PRODUCAO = :ID_LOCAL_PRODUCAO)) E
  LEFT JOIN (
SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, EG.DESCRICAO DESCRICAO_ESPECIE, PD.NUMERO, PD.PESO,
       TG.SIGLA, TG.DESCRICAO DESCRICAO_TIPIFICACAO, QC.DESCRICAO DESCRICAO_QUALIDADE, PD.ID_LOCAL_PRODUCAO,
       PD.ID_PESAGEM_DESOSSA, PD.ID_ORDEM_PRODUCAO, PD.ID_QUALIDADE_CARCACA, PD.ID_TIPIFICACAO_GADO,
       PD.ID_ESPECIE_GADO, PD.USUARIO, PD.SEQUENCIAL_PRODUTO, PD.ID_PARAMETRO_LOTE, PL.NUMERO_LOTE,
       PL.DESCRICAO DESCRICAO_LOTE, PD.DATA_MOVIMENTO, PD.FORMA_ENTRADA,
       CASE coalesce(PD.FORMA_ENTRADA, 'B') WHEN 'B' THEN 'Balança' WHEN 'M' THEN 'Manual' WHEN 'L' THEN 'Leitor'
            WHEN 'A' THEN 'Leitor/Bal' END D_FORMA_ENTRADA,
       PD.ETIQUETA_RASTREABILIDADE, PD.ID_RECIPIENTE_INDUSTRIAL, PD.PESO_RECIPIENTE, PD.QTDE_VARA,
       PD.TARA_TOTAL_VARA, PD.TARA_BALANCIM
  FROM (SELECT P.* FROM KORVO_PEC.PESAGEM_DESOSSA P
         WHERE P.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
           AND (CAST(:ID_LOCAL_PRODUCAO AS integer) = 0 OR coalesce(P.ID_LOCAL_PRODUCAO, 0) = :ID_LOCAL_PRODUCAO)
           %1 %2) PD
  LEFT JOIN KORVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = PD.ID_ESPECIE_GADO
  LEFT JOIN KORVO_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = PD.ID_TIPIFICACAO_GADO
  LEFT JOIN KORVO_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = PD.ID_QUALIDADE_CARCACA
  LEFT JOIN KORVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = PD.ID_PARAMETRO_LOTE) G ON true
 ORDER BY G.NUMERO DESC NULLS LAST, G.ID_PESAGEM_DESOSSA DESC)";

// The statement of each slice: the first page, the rows recorded after the highest id the grid
// knows, and the page after a row (keyset on NUMERO, ID_PESAGEM_DESOSSA).
const QString& sqlFatia(int fatia) {
    // The same order as the outer ORDER BY and antes(). Under another order the limit would cut
    // pages that the keyset condition could not continue.
    static const QString pagina =
        QStringLiteral("ORDER BY P.NUMERO DESC NULLS LAST, P.ID_PESAGEM_DESOSSA DESC LIMIT :LIMITE");
    // Indexed by the numeric value of Fatia, so the order must stay Inicio, Novas, Apos. Novas has
    // no limit because atualizar() must count every new row. In the last one, after number 5 with
    // id 40 come number 5 with lower ids, lower numbers and all rows without a number; after a
    // null number with id 40 come just the null rows with lower ids, since comparing with null is
    // never true.
    static const QString sqls[] = {
        QString::fromUtf8(sqlPrincipal).arg(QString(), pagina),
        QString::fromUtf8(sqlPrincipal)
            .arg(QStringLiteral("AND P.ID_PESAGEM_DESOSSA > :MAIOR_ID"), QString()),
        QString::fromUtf8(sqlPrincipal)
            .arg(QStringLiteral("AND (P.NUMERO < :APOS_NUMERO OR (P.NUMERO = :APOS_NUMERO AND "
                                "P.ID_PESAGEM_DESOSSA < :APOS_ID)"
                                " OR (P.NUMERO IS NULL AND (CAST(:APOS_NUMERO AS integer) IS NOT NULL"
                                " OR P.ID_PESAGEM_DESOSSA < :APOS_ID)))"),
                 pagina),
    };
    return sqls[fatia];
}

// The state columns stand before G.*, so field c of a row is column c + 3 of the result.
constexpr int kColunasEstado = 3;

} // namespace

GradePesagens::GradePesagens(QObject* parent, int linhasPorPagina)
    : FieldTableModel(parent), linhasPorPagina_(linhasPorPagina) {}

void GradePesagens::abrir(const db::Value& idOrdemProducao, const db::Value& idLocalProducao) {
    // Compared before the keys are overwritten below. hasResult() is false before the first load
    // and after a failed one, which forces a full load.
    const bool mesmoItem =
        !recarregar_ && hasResult() && idOrdemProducao == idOrdem_ && idLocalProducao == idLocal_;
    idOrdem_ = idOrdemProducao;
    idLocal_ = idLocalProducao;
    if (!mesmoItem || !atualizar())
        carregar();
    emit opened();
}

// apos must point to a row for Fatia::Apos and is not read otherwise. The totals are an aggregate
// without GROUP BY, left-joined to the rows, so there is a first row to read even when the slice
// is empty.
QVector<GradePesagens::Linha> GradePesagens::consultar(Fatia fatia, const Linha* apos) {
    db::Query q(sqlFatia(int(fatia)));
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem_);
    q.bind(QStringLiteral("ID_LOCAL_PRODUCAO"), idLocal_);
    if (fatia == Fatia::Novas) {
        q.bind(QStringLiteral("MAIOR_ID"), maiorId_);
    } else {
        q.bind(QStringLiteral("LIMITE"), linhasPorPagina_);
    }
    if (fatia == Fatia::Apos) {
        q.bind(QStringLiteral("APOS_NUMERO"), apos->at(colNumero_));
        q.bind(QStringLiteral("APOS_ID"), apos->at(colId_));
    }
    q.open();
    // Names and types come from the first result and are kept until a load fails. colId_ must be
    // known before the loop below, which uses it to skip the empty row.
    if (campos_.isEmpty()) {
        campos_ = q.columnNames().mid(kColunasEstado);
        for (int c = kColunasEstado; c < q.columnCount(); ++c)
            tipos_.append(q.columnType(c));
        colNumero_ = resultField(QStringLiteral("NUMERO"));
        colId_ = resultField(QStringLiteral("ID_PESAGEM_DESOSSA"));
    }
    totalServidor_ = q.field(0).asInteger();
    somaServidor_ = q.field(1).asInteger();
    maiorServidor_ = q.field(2).asInteger();
    QVector<Linha> linhas;
    for (; !q.eof(); q.next()) {
        if (q.field(kColunasEstado + colId_).isNull())
            continue; // the item has no rows in this slice
        Linha l;
        l.reserve(campos_.size());
        for (int c = 0; c < campos_.size(); ++c)
            l.append(q.field(kColunasEstado + c));
        linhas.append(l);
    }
    return linhas;
}

void GradePesagens::carregar() {
    beginResetModel();
    try {
        linhas_.clear();
        ids_.clear();
        linhas_ = consultar(Fatia::Inicio);
    } catch (...) {
        // A view stays in mid-reset unless endResetModel() runs on the error path too. Empty
        // campos_ makes the next abrir() load from the start.
        campos_.clear();
        tipos_.clear();
        linhas_.clear();
        endResetModel();
        throw;
    }
    for (const Linha& l : linhas_)
        ids_.insert(id(l));
    // A short page is the last one: with 200 per page, 130 rows end the list, while exactly 200
    // leave it open until fetchMore() gets an empty page.
    todas_ = linhas_.size() < linhasPorPagina_;
    total_ = totalServidor_;
    somaIds_ = somaServidor_;
    maiorId_ = maiorServidor_;
    recarregar_ = false;
    endResetModel();
}

// With ids 10, 11 and 12 known (3 rows, sum 33), a new id 13 must give 4 rows and sum 46. If 11
// was removed the server says 3 and 35; if id 9 was committed late it says 5 and 55. Both return
// false with the model untouched.
bool GradePesagens::atualizar() {
    const QVector<Linha> novas = consultar(Fatia::Novas);
    qint64 total = total_ + novas.size();
    qint64 soma = somaIds_;
    for (const Linha& l : novas)
        soma += id(l);
    if (total != totalServidor_ || soma != somaServidor_)
        return false;
    // As a reload would: the grid is reset, with the new rows in their places.
    beginResetModel();
    for (const Linha& l : novas) {
        // fetchMore() does not move total_, so such a row rightly counts as new in the check above
        // but must not be inserted twice.
        if (ids_.contains(id(l)))
            continue; // already fetched with a later page
        const auto lugar = std::lower_bound(linhas_.begin(), linhas_.end(), l,
                                            [this](const Linha& a, const Linha& b) { return antes(a, b); });
        if (lugar == linhas_.end() && !todas_)
            continue; // past the loaded pages: the next page brings it
        linhas_.insert(lugar, l);
        ids_.insert(id(l));
    }
    total_ = total;
    somaIds_ = soma;
    maiorId_ = std::max(maiorId_, maiorServidor_);
    endResetModel();
    return true;
}

// A strict order, as lower_bound needs: number 7 with id 40, then 7 with id 39, then 6 with id 50,
// then the rows without a number.
bool GradePesagens::antes(const Linha& a, const Linha& b) const {
    const db::Value& na = a.at(colNumero_);
    const db::Value& nb = b.at(colNumero_);
    if (na.isNull() != nb.isNull())
        return nb.isNull();
    if (!na.isNull() && na.asInteger() != nb.asInteger())
        return na.asInteger() > nb.asInteger();
    return id(a) > id(b);
}

qint64 GradePesagens::id(const Linha& l) const {
    return l.at(colId_).asInteger();
}

db::Value GradePesagens::value(int row, const QString& field) const {
    const int col = resultField(field);
    if (col < 0 || row < 0 || row >= linhas_.size())
        return db::Value();
    return linhas_[row][col];
}

// Gives -1 for an unknown name, and for any name before the first load; value() turns that into an
// empty Value.
int GradePesagens::resultField(const QString& name) const {
    for (int i = 0; i < campos_.size(); ++i) {
        if (campos_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

db::Value GradePesagens::resultValue(int row, int field) const {
    if (row < 0 || row >= linhas_.size() || field < 0 || field >= campos_.size())
        return db::Value();
    return linhas_[row][field];
}

int GradePesagens::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(linhas_.size());
}

bool GradePesagens::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && hasResult() && !todas_;
}

void GradePesagens::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent) || linhas_.isEmpty())
        return;
    const Linha ultima = linhas_.last();
    const QVector<Linha> pagina = consultar(Fatia::Apos, &ultima);
    // Set before the early return, because an empty page is how the end is found when the row
    // count is a multiple of the page size.
    todas_ = pagina.size() < linhasPorPagina_;
    if (pagina.isEmpty())
        return;
    // The last index is inclusive: 50 rows after 200 are announced as 200 to 249, before the list
    // changes.
    beginInsertRows(QModelIndex(), int(linhas_.size()), int(linhas_.size() + pagina.size() - 1));
    for (const Linha& l : pagina) {
        ids_.insert(id(l));
        linhas_.append(l);
    }
    endInsertRows();
}

} // namespace desossa::station
