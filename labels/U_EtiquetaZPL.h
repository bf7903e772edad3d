#pragma once

#include "db/Value.h"

#include <QString>
#include <QVector>

#include <memory>

namespace db {
class Connection;
}

namespace desossa::labels {

// Data types a template parameter is given (numbered as the plant's layouts report them).
enum class TipoDados { Texto = 1, Inteiro = 3, Real = 6, DataHora = 11 };

// One named parameter value of a template label.
struct TParametrosEtiqueta {
    QString nome;
    db::Value valor;
    TipoDados tipoDados = TipoDados::Texto;
};

// Ordered list of parameter records; owns them.
class TParametrosEtiquetaList {
public:
    int Add(const TParametrosEtiqueta& Value);
    TParametrosEtiqueta* Get(int Index) const;
    // The first record whose name equals ParamName ignoring letter case; nullptr when none.
    TParametrosEtiqueta* GetParam(const QString& ParamName) const;
    int Count() const { return static_cast<int>(itens_.size()); }
    TParametrosEtiqueta* Items(int Index) const { return Get(Index); }
    TParametrosEtiqueta* Params(const QString& ParamName) const { return GetParam(ParamName); }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
};

// The value of a parameter record converted to its data type; raises ErroEtiqueta
// "Atenção Problemas no parâmetro ..." when it cannot be converted.
db::Value valorTipado(const TParametrosEtiqueta& p);

// Prints a template layout: every row of the data statement fills the template of the
// resolution ("1" 203 dpi, "2" 300 dpi, "3" 600 dpi; empty: the workstation's, "1" when it has
// none) and goes to the port with EnviarImpressora; the layout's use date is set after each
// label. All statements run on `conn`, registered as `nomeBanco` for the use date. Raises
// ErroEtiqueta with the operator's text (another resolution code and a statement without rows
// too); returns true otherwise.
bool ImprimirEtiquetaZPL(const TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlSubstituto,
                         const QString& resolucao, double idLayout, const std::shared_ptr<db::Connection>& conn,
                         const QString& nomeBanco);

// Fills one template with one row: "<<col>>" and "<<UNICODE col>>" placeholders, each only
// when its exact spelling occurs, then replaced in every letter case.
QString preencherModelo(QString modelo, const QStringList& colunas, const QStringList& valores);

} // namespace desossa::labels
