/*
 * Keeps the layouts read for station labels, and the label statements built from them, for one
 * connection at a time. A request turns its value names and types into a key, looks up the
 * statement under layout and key, binds the values and reads the label from the opened rows. Only
 * etiquetaEstacao fills the store; etiquetaGuardada just looks in it and leaves the opening to its
 * caller. One mutex guards the store and is released before the database is used, so a slow query
 * does not hold up other lookups.
 */
#include "labels/LayoutsEstacao.h"

#include "db/Connection.h"
#include "db/Query.h"

#include <QHash>
#include <QMutex>

#include <map>
#include <optional>
#include <utility>

namespace desossa::labels {

// A label statement and the select list it was built from.
struct ComandoEtiqueta {
    ListaSelecao lista;
    QString texto;
};

namespace {

struct LayoutGuardado {
    QString sql;
    QVector<CampoLayout> campos;
    // By the names and types of the values it was built for.
    QHash<QString, std::shared_ptr<const ComandoEtiqueta>> comandos;
};

struct Guardados {
    QMutex mutex;
    // Weak, so that the store does not keep a closed session's connection alive; once expired it
    // locks to null, differs from the next live connection, and the layouts are dropped.
    std::weak_ptr<db::Connection> conexao;
    std::map<double, LayoutGuardado> layouts;

    // The layouts kept on conn; what was kept on another connection is dropped. Call locked.
    std::map<double, LayoutGuardado>& de(const std::shared_ptr<db::Connection>& conn) {
        if (conexao.lock() != conn) {
            layouts.clear();
            conexao = conn;
        }
        return layouts;
    }
};

Guardados& guardados() {
    static Guardados g;
    return g;
}

// The key follows the order of the values and ignores the case of their names: "id" with type
// number 2 and "Lote" with 3 give "ID:2;LOTE:3;". The values themselves stay out, so labels that
// differ only in them share one statement.
QString tiposDosValores(const ValoresEtiqueta& valores) {
    QString tipos;
    for (const auto& [nome, valor] : valores)
        tipos += nome.toUpper() + QLatin1Char(':') + QString::number(int(valor.type())) + QLatin1Char(';');
    return tipos;
}

void vincular(db::Query& q, const ValoresEtiqueta& valores) {
    for (const auto& [nome, valor] : valores)
        q.bind(nome, valor);
}

// The layout's data statement and its fields, in one round trip.
LayoutGuardado lerLayout(const std::shared_ptr<db::Connection>& conn, double idLayoutExp) {
    db::Query sql(
        conn, QStringLiteral("SELECT SQL FROM KORVO_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP"));
    sql.bind(QStringLiteral("ID_LAYOUT_EXP"), idLayoutExp);
    db::Query campos = consultaCamposLayout(conn, idLayoutExp);
    // Both statements must be open before eof(), field() and lerCamposLayout read them. A layout
    // without a row gives an empty SQL text.
    db::openAll({&sql, &campos});
    LayoutGuardado layout;
    layout.sql = sql.eof() ? QString() : sql.field(0).asString();
    layout.campos = lerCamposLayout(campos);
    return layout;
}

// Opens the data statement alone to learn its column types and builds the label statement.
std::shared_ptr<const ComandoEtiqueta> montarComando(const std::shared_ptr<db::Connection>& conn,
                                                     const LayoutGuardado& layout,
                                                     const ValoresEtiqueta& valores) {
    db::Query dados(conn, layout.sql);
    vincular(dados, valores);
    dados.open();
    auto comando = std::make_shared<ComandoEtiqueta>();
    comando->lista = listaSelecao(VarianteCampo::Estacao, layout.campos, dados);
    comando->texto = comandoEtiqueta(comando->lista, layout.sql);
    return comando;
}

// The statement kept for these value types; while there is none, the kept layout (when kept) to
// build it from goes to `layout`.
std::shared_ptr<const ComandoEtiqueta> comandoGuardado(const std::shared_ptr<db::Connection>& conn,
                                                       double idLayoutExp, const QString& tipos,
                                                       std::optional<LayoutGuardado>* layout) {
    Guardados& g = guardados();
    QMutexLocker trava(&g.mutex);
    auto& layouts = g.de(conn);
    const auto it = layouts.find(idLayoutExp);
    if (it == layouts.end())
        return nullptr;
    std::shared_ptr<const ComandoEtiqueta> comando = it->second.comandos.value(tipos);
    // Copied under the lock, because the caller builds from it after the lock is released, when
    // the map entry may already be gone.
    if (!comando && layout)
        *layout = it->second;
    return comando;
}

EtiquetaGuardada ligada(const std::shared_ptr<db::Connection>& conn,
                        std::shared_ptr<const ComandoEtiqueta> comando, const ValoresEtiqueta& valores) {
    // The label statement contains the data statement, so it takes the same named parameters.
    db::Query etiqueta(conn, comando->texto);
    vincular(etiqueta, valores);
    return EtiquetaGuardada(std::move(etiqueta), std::move(comando));
}

} // namespace

// Shares ownership of the statement, so the select list outlives a call to esquecerLayoutsEstacao
// made before the label is read.
EtiquetaGuardada::EtiquetaGuardada(db::Query consulta, std::shared_ptr<const ComandoEtiqueta> comando)
    : consulta_(std::move(consulta)), comando_(std::move(comando)) {}

EtiquetaCampos EtiquetaGuardada::etiqueta() const {
    return etiquetaDasLinhas(consulta_, comando_->lista);
}

std::optional<EtiquetaGuardada> etiquetaGuardada(const std::shared_ptr<db::Connection>& conn,
                                                 double idLayoutExp, const ValoresEtiqueta& valores) {
    std::shared_ptr<const ComandoEtiqueta> comando =
        comandoGuardado(conn, idLayoutExp, tiposDosValores(valores), nullptr);
    if (!comando)
        return std::nullopt;
    return ligada(conn, std::move(comando), valores);
}

EtiquetaCampos etiquetaEstacao(const std::shared_ptr<db::Connection>& conn, double idLayoutExp,
                               const ValoresEtiqueta& valores) {
    const QString tipos = tiposDosValores(valores);
    std::optional<LayoutGuardado> layout;
    std::shared_ptr<const ComandoEtiqueta> comando = comandoGuardado(conn, idLayoutExp, tipos, &layout);
    if (!comando) {
        Guardados& g = guardados();
        if (!layout) {
            layout = lerLayout(conn, idLayoutExp);
            QMutexLocker trava(&g.mutex);
            // If another thread stored this layout first, emplace leaves that entry and its
            // statements untouched. The lock ends with this block, as it must: QMutex is not
            // recursive and is taken again below.
            g.de(conn).emplace(idLayoutExp, *layout);
        }
        comando = montarComando(conn, *layout, valores);
        // The entry is looked up again because the lock was free while the statement was built; if
        // it is gone, the statement still serves this label but is not kept.
        QMutexLocker trava(&g.mutex);
        const auto it = g.de(conn).find(idLayoutExp);
        if (it != g.layouts.end()) // not forgotten meanwhile
            it->second.comandos.insert(tipos, comando);
    }
    EtiquetaGuardada etiqueta = ligada(conn, std::move(comando), valores);
    etiqueta.consulta().open();
    return etiqueta.etiqueta();
}

void esquecerLayoutsEstacao() {
    Guardados& g = guardados();
    QMutexLocker trava(&g.mutex);
    g.layouts.clear();
}

} // namespace desossa::labels
