#pragma once

#include "db/Value.h"
#include "labels/LayoutCampos.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace desossa::labels {

// Named values of a station label's data statement, bound to it as parameters.
using ValoresEtiqueta = QVector<QPair<QString, db::Value>>;

// The station's field label of one box. A layout's data statement and fields are read once and
// kept for the station session; its label statement is built once for each set of value types
// (the data statement's column types may follow them). A kept layout prints in one round trip:
// the label statement, with the data statement inside, opened with the values.
EtiquetaCampos etiquetaEstacao(const std::shared_ptr<db::Connection>& conn, double idLayoutExp,
                               const ValoresEtiqueta& valores);

struct ComandoEtiqueta;

// A kept layout's label statement bound to its values and not yet run, so that it can be opened
// together with other statements (db::openAll); once open, etiqueta() reads the label from it.
class EtiquetaGuardada {
  public:
    EtiquetaGuardada(db::Query consulta, std::shared_ptr<const ComandoEtiqueta> comando);
    db::Query& consulta() { return consulta_; }
    EtiquetaCampos etiqueta() const;

  private:
    db::Query consulta_;
    std::shared_ptr<const ComandoEtiqueta> comando_;
};

// The label statement of a layout kept on conn with a statement for these value types; none while
// it is not kept (etiquetaEstacao reads and keeps it).
std::optional<EtiquetaGuardada> etiquetaGuardada(const std::shared_ptr<db::Connection>& conn,
                                                 double idLayoutExp, const ValoresEtiqueta& valores);

// Drops every kept layout: the station window calls it when it opens, so that office changes to a
// layout take effect then, and so does a layout editor after saving. A session on another
// connection starts with nothing kept.
void esquecerLayoutsEstacao();

} // namespace desossa::labels
