#pragma once

#include "db/Value.h"
#include "framework/Report.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <optional>

class QPrinter;

namespace db {
class Query;
}

namespace desossa::entries {

// What a production-entry report is about: one order item of the list's date.
struct FiltroRelatorio {
    db::Value codigoEmpresa;
    QDate dataDesossa;
    db::Value ordemProducao;
    bool quebraQualidade = true;
};

// The weighing summary of an order item, analytic (every weight) or synthetic (counts and
// totals), laid out as pages with the item's header, the company logo and a page footer.
class RelatorioPesagemDesossa : public desossa::Report {
public:
    enum class Tipo { Analitico, Sintetico };

    RelatorioPesagemDesossa(Tipo tipo, FiltroRelatorio filtro, std::optional<QImage> logotipo);

    // Reads the report's rows; false when there is nothing to print.
    bool abre();
    // The body as HTML (after abre()).
    const QString& corpo() const { return corpo_; }
    // Paints every page on printer (begins its own painter).
    void print(QPrinter& printer) override;

private:
    void montaAnalitico(db::Query& q);
    void montaSintetico(db::Query& q);
    QString cabecalho() const;

    Tipo tipo_;
    FiltroRelatorio filtro_;
    std::optional<QImage> logotipo_;
    QString titulo_;
    QString corpo_;
    QStringList cabecalhoItem_;
};

} // namespace desossa::entries
