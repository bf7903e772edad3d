/*
 * Builds the weighing summary of one production order as HTML and paints it page by page on a
 * printer. abre() picks the SQL by tipo_, reads the grouped rows, keeps the item's heading texts
 * in cabecalhoItem_ and has montaAnalitico() or montaSintetico() append the body to corpo_.
 * print() then lays out cabecalho() and corpo_ as two separate documents, so it needs an earlier
 * abre() that returned true. Both builders find their groups by comparing neighbouring rows, which
 * ties them to the sort order of the SQL.
 */
#include "entries/RelatorioPesagemDesossa.h"

#include "db/Query.h"
#include "frame/FormatFloat.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace desossa::entries {

namespace {

// Joins shared by both layouts: the item's weighings with the item of the company and date,
// its procedence, the weighing's product, species and carcass quality.
const char* const kFromRelatorio = R"(
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  JOIN KORVO_PCP.PROCEDENCIA PRC ON PRC.ID_PROCEDENCIA = OP.ID_PROCEDENCIA
  JOIN KORVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = PD.ID_ESPECIE_GADO
  LEFT JOIN KORVO_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = PD.ID_QUALIDADE_CARCACA
 WHERE OP.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND OP.DATA = :DATA_DESOSSA
   AND OP.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO)";

// Item columns and the quality (a weighing without quality is -1 with the break, every
// quality is 0 without it).
const char* const kColunasItem = R"(
       OP.ID_ORDEM_PRODUCAO, OP.ID_PROCEDENCIA, OP.CODIGO_EMPRESA, OP.QUANTIDADE, OP.PLACA, OP.NUMERO_CERTIFICADO,
       PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PRC.DESCRICAO DESCRICAO_PROCEDENCIA,
       EG.DESCRICAO DESCRICAO_ESPECIE_GADO, PD.ID_ESPECIE_GADO, PD.SEQUENCIAL_PRODUTO, OP.DATA,
       CASE WHEN CAST(:QUEBRA_QUALIDADE AS integer) = 1 THEN coalesce(PD.ID_QUALIDADE_CARCACA, -1) ELSE 0 END
         ID_QUALIDADE_CARCACA,
       CASE WHEN CAST(:QUEBRA_QUALIDADE AS integer) = 1 THEN QC.DESCRICAO ELSE '' END DESCRICAO_QUALIDADE_CARCACA)";

// The builders compare each row only with its neighbours, so rows of one species, product and
// quality must be adjacent. These are output names: ID_QUALIDADE_CARCACA sorts on the CASE result
// (-1, 0 or the key), not on the raw column.
const char* const kOrdemRelatorio = " ORDER BY ID_ESPECIE_GADO, CODIGO_PRODUTO, ID_QUALIDADE_CARCACA";

QString sqlRelatorio()
{
    // DISTINCT reduces the weighings to one row per combination of the listed columns, the two
    // tares included. The weights themselves are not selected here; montaAnalitico() fetches them
    // row by row with kSqlPeso.
    return QStringLiteral("SELECT DISTINCT") + QString::fromUtf8(kColunasItem) +
           QStringLiteral(",\n       PD.TARA_GANCHEIRA, PD.TARA_CARRETILHA") + QString::fromUtf8(kFromRelatorio) +
           QString::fromUtf8(kOrdemRelatorio) + QStringLiteral(", TARA_GANCHEIRA, TARA_CARRETILHA");
}

QString sqlRelatorioSintetico()
{
    // The 14 and 15 in GROUP BY are positions in the select list, namely the two CASE expressions
    // that close kColunasItem. A column added to or removed from kColunasItem before them shifts
    // these numbers, and a new plain column must also be added to the GROUP BY.
    return QStringLiteral("SELECT") + QString::fromUtf8(kColunasItem) +
           QStringLiteral(",\n       count(*) TOTAL_PECAS, sum(PD.PESO) TOTAL_PESO") + QString::fromUtf8(kFromRelatorio) +
           QStringLiteral("\n GROUP BY OP.ID_ORDEM_PRODUCAO, OP.ID_PROCEDENCIA, OP.CODIGO_EMPRESA, OP.QUANTIDADE,"
                          " OP.PLACA, OP.NUMERO_CERTIFICADO, PR.CODIGO_PRODUTO, PR.DESCRICAO, PRC.DESCRICAO,"
                          " EG.DESCRICAO, PD.ID_ESPECIE_GADO, PD.SEQUENCIAL_PRODUTO, OP.DATA, 14, 15") +
           QString::fromUtf8(kOrdemRelatorio);
}

// Takes the quality value produced by kColunasItem: 0 switches the quality filter off, -1 matches
// weighings without quality, and another value matches that quality. IS NOT DISTINCT FROM lets a
// null species match weighings with no species, where a plain = would find none.
const char* const kSqlPeso = R"(
SELECT PD.PESO FROM KORVO_PEC.PESAGEM_DESOSSA PD
 WHERE PD.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO
   AND PD.ID_ESPECIE_GADO IS NOT DISTINCT FROM CAST(:ID_ESPECIE_GADO AS integer)
   AND PD.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND (CAST(:ID_QUALIDADE_CARCACA AS integer) = 0 OR coalesce(PD.ID_QUALIDADE_CARCACA, -1) = :ID_QUALIDADE_CARCACA)
 ORDER BY PD.ID_PESAGEM_DESOSSA)";

// Sum, count and mean tare of the item's weighings, narrowed by the given condition.
QString sqlSoma(const QString& condicao)
{
    // An aggregate without GROUP BY returns one row even when nothing matches, so callers read the
    // fields without testing eof(). In that case nullif turns the count into null and TARA_MEDIA
    // becomes null instead of dividing by zero. Two weighings with tares 1.5 + 2.0 + 0 and 1.5 +
    // 2.5 + null give 7.5 / 2 = 3.750.
    return QStringLiteral("SELECT coalesce(sum(PD.PESO), 0) PESO, count(*) QUANTIDADE,\n"
                          "       round(sum(coalesce(PD.TARA_GANCHEIRA, 0) + coalesce(PD.TARA_CARRETILHA, 0) +\n"
                          "                 coalesce(PD.TARA_BALANCIM, 0)) / nullif(count(*), 0), 3) TARA_MEDIA\n"
                          "  FROM KORVO_PEC.PESAGEM_DESOSSA PD WHERE PD.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO") +
           condicao;
}

// Each condition brings its own parameter, so a query built with it needs that parameter bound
// before opening; the flags of abreSoma must match the conditions used.
const QString kEspecie = QStringLiteral(" AND PD.ID_ESPECIE_GADO IS NOT DISTINCT FROM CAST(:ID_ESPECIE_GADO AS integer)");
const QString kProduto = QStringLiteral(" AND PD.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");

QString fmt(const char* picture, double v)
{
    return FormatFloat(QString::fromLatin1(picture), v);
}

QString esc(const QString& s)
{
    // Names and descriptions from the database may hold <, > or &, which the rich text engine
    // would otherwise read as markup.
    return s.toHtmlEscaped();
}

QString linha(const QString& html, const char* estilo = "")
{
    // html goes in unescaped, so callers escape the data parts themselves. estilo follows the
    // default margin, so a margin-top given there overrides it. Both texts go through a single
    // arg() call, which leaves a "%1" inside a description untouched.
    return QStringLiteral("<p style=\"margin:2px 0; %1\">%2</p>\n").arg(QString::fromLatin1(estilo), html);
}

// Headers of the species and product groups that start at the current row.
QString cabecalhosGrupo(const db::Query& q, bool novaEspecie, bool novoProduto)
{
    // Reads the row q stands on, so the caller must have done setRow() first. A row in the middle
    // of a group yields an empty text.
    QString html;
    if (novaEspecie)
        html += linha(QStringLiteral("<b>Espécie: ") + esc(q.field(QStringLiteral("DESCRICAO_ESPECIE_GADO")).asString()) +
                          QStringLiteral("</b>"),
                      "margin-top:8px;");
    if (novoProduto)
        html += linha(QStringLiteral("<b>Produto: ") + esc(q.field(QStringLiteral("CODIGO_PRODUTO")).asString()) +
                      QStringLiteral(" ") + esc(q.field(QStringLiteral("DESCRICAO_PRODUTO")).asString()) +
                      QStringLiteral("</b>"));
    return html;
}

} // namespace

RelatorioPesagemDesossa::RelatorioPesagemDesossa(Tipo tipo, FiltroRelatorio filtro, std::optional<QImage> logotipo)
    : tipo_(tipo), filtro_(std::move(filtro)), logotipo_(std::move(logotipo))
{
    titulo_ = tipo_ == Tipo::Analitico ? QStringLiteral("Resumo de Pesagem para Desossa - Analítico")
                                       : QStringLiteral("Resumo de Pesagem para Desossa - Sintético");
}

bool RelatorioPesagemDesossa::abre()
{
    // Both statements use the same four parameters, so the binding below serves either layout.
    db::Query q(tipo_ == Tipo::Analitico ? sqlRelatorio() : sqlRelatorioSintetico());
    q.bind(QStringLiteral("CODIGO_EMPRESA"), filtro_.codigoEmpresa);
    q.bind(QStringLiteral("DATA_DESOSSA"), filtro_.dataDesossa);
    q.bind(QStringLiteral("ORDEM_PRODUCAO"), filtro_.ordemProducao);
    q.bind(QStringLiteral("QUEBRA_QUALIDADE"), filtro_.quebraQualidade ? 1 : 0);
    q.open();
    if (q.eof())
        return false;
    // The query is narrowed to one order, so the first row supplies the heading for the whole
    // report. cabecalho() picks these entries by position, 0 to 5, so their order here decides the
    // cell each one lands in.
    cabecalhoItem_ = {
        QStringLiteral("Ordem de Produção: ") + q.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asString(),
        QStringLiteral("Procedência: ") + q.field(QStringLiteral("DESCRICAO_PROCEDENCIA")).asString(),
        QStringLiteral("Data: ") + q.field(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Placa: ") + q.field(QStringLiteral("PLACA")).asString(),
        QStringLiteral("Total Estimado: ") + q.field(QStringLiteral("QUANTIDADE")).asString(),
        QStringLiteral("N. Certificado: ") + q.field(QStringLiteral("NUMERO_CERTIFICADO")).asString(),
    };
    // The builders only append, so without this a second abre() would repeat the earlier body.
    corpo_.clear();
    if (tipo_ == Tipo::Analitico)
        montaAnalitico(q);
    else
        montaSintetico(q);
    return true;
}

void RelatorioPesagemDesossa::montaAnalitico(db::Query& q)
{
    // The four helper queries are built once and reopened with new parameters as the loop
    // advances.
    db::Query peso(QString::fromUtf8(kSqlPeso));
    db::Query somaProduto(sqlSoma(kEspecie + kProduto));
    db::Query somaEspecie(sqlSoma(kEspecie));
    db::Query somaTotal(sqlSoma(QString()));
    const db::Value ordem = filtro_.ordemProducao;
    // Closes, binds and reopens a sum query for the group of q's current row. especie and produto
    // say which parameters the statement contains.
    auto abreSoma = [&](db::Query& s, bool especie, bool produto) {
        s.close();
        s.bind(QStringLiteral("ORDEM_PRODUCAO"), ordem);
        if (especie)
            s.bind(QStringLiteral("ID_ESPECIE_GADO"), q.field(QStringLiteral("ID_ESPECIE_GADO")));
        if (produto)
            s.bind(QStringLiteral("SEQUENCIAL_PRODUTO"), q.field(QStringLiteral("SEQUENCIAL_PRODUTO")));
        s.open();
    };

    double subTotalPeca = 0;
    double subTotalPeso = 0;
    QString rodapeQualidade;
    // The rows are addressed by index because the loop looks one row back for headers and one row
    // ahead for footers.
    const int linhas = q.rowCount();
    for (int r = 0; r < linhas; ++r) {
        q.setRow(r);
        // The r == 0 test comes first so that row -1 is never read.
        const bool novaEspecie = r == 0 || q.value(r, q.columnIndex(QStringLiteral("ID_ESPECIE_GADO"))) !=
                                               q.value(r - 1, q.columnIndex(QStringLiteral("ID_ESPECIE_GADO")));
        // A new species also starts a new product. If product 50 ends species 1 and also opens
        // species 2, its header is printed again under species 2.
        const bool novoProduto = novaEspecie || q.value(r, q.columnIndex(QStringLiteral("CODIGO_PRODUTO"))) !=
                                                    q.value(r - 1, q.columnIndex(QStringLiteral("CODIGO_PRODUTO")));
        corpo_ += cabecalhosGrupo(q, novaEspecie, novoProduto);

        // Detail: every weight of the row's product, species and quality.
        peso.close();
        peso.bind(QStringLiteral("ORDEM_PRODUCAO"), ordem);
        peso.bind(QStringLiteral("ID_ESPECIE_GADO"), q.field(QStringLiteral("ID_ESPECIE_GADO")));
        peso.bind(QStringLiteral("SEQUENCIAL_PRODUTO"), q.field(QStringLiteral("SEQUENCIAL_PRODUTO")));
        peso.bind(QStringLiteral("ID_QUALIDADE_CARCACA"), q.field(QStringLiteral("ID_QUALIDADE_CARCACA")));
        peso.open();
        // Assigned rather than added: the detail query returns the whole set for this species,
        // product and quality, so rows that differ only in tare do not count the same pieces
        // twice.
        subTotalPeca = peso.rowCount();
        subTotalPeso = 0;
        QString pesos;
        for (; !peso.eof(); peso.next()) {
            const double p = peso.field(QStringLiteral("PESO")).asFloat();
            // Each weight is followed by a dash, the last one too, so two weights read like " a -
            // b -".
            pesos += QStringLiteral(" ") + fmt("#,##0.000", p) + QStringLiteral(" -");
            subTotalPeso += p;
        }
        corpo_ += linha(esc(pesos));

        // Group footers, innermost first, where the next row leaves the group.
        const bool fim = r + 1 == linhas;
        // fim is tested first, which keeps the last row from reading past the end and makes it
        // close every open group.
        auto muda = [&](const char* coluna) {
            return fim || q.value(r, q.columnIndex(QString::fromLatin1(coluna))) !=
                              q.value(r + 1, q.columnIndex(QString::fromLatin1(coluna)));
        };
        // An outer group that ends also ends the inner ones, even where the inner value stays the
        // same on the next row.
        const bool fimEspecie = muda("ID_ESPECIE_GADO");
        const bool fimProduto = fimEspecie || muda("CODIGO_PRODUTO");
        const bool fimQualidade = fimProduto || muda("ID_QUALIDADE_CARCACA");
        if (fimQualidade) {
            // Without the quality break each row carries quality 0, so this point coincides with
            // the end of the product and the quality line is left out.
            if (filtro_.quebraQualidade)
                corpo_ += linha(QStringLiteral("Qualidade: ") +
                                    esc(q.field(QStringLiteral("DESCRICAO_QUALIDADE_CARCACA")).asString()) +
                                    QStringLiteral("&nbsp;&nbsp;&nbsp;Subtotal ") + fmt("#,##0.00", subTotalPeca) +
                                    QStringLiteral(" Peças ") + fmt("#,##0.000", subTotalPeso) + QStringLiteral(" Kg"),
                                "margin-left:20px;");
            subTotalPeca = 0;
            subTotalPeso = 0;
        }
        if (fimProduto) {
            // Product and species totals are summed by the database over the whole group, so they
            // do not depend on how many rows the tares split it into.
            abreSoma(somaProduto, true, true);
            corpo_ += linha(QStringLiteral("<b>Total do Produto: ") +
                                fmt("#,##0.00", somaProduto.field(QStringLiteral("QUANTIDADE")).asFloat()) +
                                QStringLiteral(" Peças ") + fmt("#,##0.00", somaProduto.field(QStringLiteral("PESO")).asFloat()) +
                                QStringLiteral(" Kg&nbsp;&nbsp;&nbsp;Tara Média ") +
                                fmt("#,##0.000", somaProduto.field(QStringLiteral("TARA_MEDIA")).asFloat()) +
                                QStringLiteral(" Kg</b>"));
        }
        if (fimEspecie) {
            abreSoma(somaEspecie, true, false);
            corpo_ += linha(QStringLiteral("<b>Total da Espécie: ") +
                            fmt("#,##0.00", somaEspecie.field(QStringLiteral("QUANTIDADE")).asFloat()) +
                            QStringLiteral(" Peças ") + fmt("#,##0.00", somaEspecie.field(QStringLiteral("PESO")).asFloat()) +
                            QStringLiteral(" Kg</b>"));
        }
    }
    // Bound to the order alone, this covers its weighings of every species and product.
    abreSoma(somaTotal, false, false);
    corpo_ += linha(QStringLiteral("<b>Total Geral ") + fmt("#,##0.00", somaTotal.field(QStringLiteral("QUANTIDADE")).asFloat()) +
                        QStringLiteral(" Peças ") + fmt("#,##0.000", somaTotal.field(QStringLiteral("PESO")).asFloat()) +
                        QStringLiteral(" Kg</b>"),
                    "margin-top:10px;");
}

void RelatorioPesagemDesossa::montaSintetico(db::Query& q)
{
    const char* pecas = "#,0;-#,0";
    const char* quilos = "#,0.000;-#,0.000";
    // rotulo is inserted as HTML without escaping; the callers pass fixed labels.
    auto total = [&](const QString& rotulo, double p, double kg) {
        return linha(QStringLiteral("<b>") + rotulo + QStringLiteral(" ") + fmt(pecas, p) + QStringLiteral(" Peças ") +
                     fmt(quilos, kg) + QStringLiteral(" Kg</b>"));
    };
    // Each row is already a count and a sum, so the totals are accumulated here instead of being
    // queried again. The three pairs run side by side: rows of 10 and 5 pieces for one product and
    // 7 for the next give product totals of 15 and 7 and a species total of 22.
    double especiePecas = 0, especiePeso = 0, produtoPecas = 0, produtoPeso = 0, geralPecas = 0, geralPeso = 0;
    const int linhas = q.rowCount();
    const int colEspecie = q.columnIndex(QStringLiteral("ID_ESPECIE_GADO"));
    const int colProduto = q.columnIndex(QStringLiteral("CODIGO_PRODUTO"));
    for (int r = 0; r < linhas; ++r) {
        q.setRow(r);
        const bool novaEspecie = r == 0 || q.value(r, colEspecie) != q.value(r - 1, colEspecie);
        const bool novoProduto = novaEspecie || q.value(r, colProduto) != q.value(r - 1, colProduto);
        corpo_ += cabecalhosGrupo(q, novaEspecie, novoProduto);
        const double p = q.field(QStringLiteral("TOTAL_PECAS")).asFloat();
        const double kg = q.field(QStringLiteral("TOTAL_PESO")).asFloat();
        if (filtro_.quebraQualidade)
            corpo_ += linha(QStringLiteral("Qualidade: ") + esc(q.field(QStringLiteral("DESCRICAO_QUALIDADE_CARCACA")).asString()) +
                                QStringLiteral("&nbsp;&nbsp;&nbsp;") + fmt(pecas, p) + QStringLiteral(" Peças ") +
                                fmt(quilos, kg) + QStringLiteral(" Kg"),
                            "margin-left:20px;");
        especiePecas += p;
        especiePeso += kg;
        produtoPecas += p;
        produtoPeso += kg;
        geralPecas += p;
        geralPeso += kg;
        const bool fim = r + 1 == linhas;
        // As in the analytic layout, the last row ends both groups without reading row r + 1.
        const bool fimEspecie = fim || q.value(r, colEspecie) != q.value(r + 1, colEspecie);
        const bool fimProduto = fimEspecie || q.value(r, colProduto) != q.value(r + 1, colProduto);
        // The product footer comes before the species footer, and each resets only its own pair,
        // so the outer sums keep growing across products.
        if (fimProduto) {
            corpo_ += total(QStringLiteral("Total Produto:"), produtoPecas, produtoPeso);
            produtoPecas = produtoPeso = 0;
        }
        if (fimEspecie) {
            corpo_ += total(QStringLiteral("Total Espécie:"), especiePecas, especiePeso);
            especiePecas = especiePeso = 0;
        }
    }
    corpo_ += total(QStringLiteral("Total Geral:"), geralPecas, geralPeso);
}

QString RelatorioPesagemDesossa::cabecalho() const
{
    QString html = QStringLiteral("<p style=\"font-size:14pt; font-weight:bold;\">") + esc(titulo_) + QStringLiteral("</p>");
    // Two rows of three cells. value() returns an empty text for a missing index, so a heading
    // list not yet filled gives blank cells rather than an invalid access.
    html += QStringLiteral("<table width=\"100%\"><tr><td>") + esc(cabecalhoItem_.value(0)) + QStringLiteral("</td><td>") +
            esc(cabecalhoItem_.value(1)) + QStringLiteral("</td><td>") + esc(cabecalhoItem_.value(2)) +
            QStringLiteral("</td></tr><tr><td>") + esc(cabecalhoItem_.value(3)) + QStringLiteral("</td><td>") +
            esc(cabecalhoItem_.value(4)) + QStringLiteral("</td><td>") + esc(cabecalhoItem_.value(5)) +
            QStringLiteral("</td></tr></table><hr/>");
    return html;
}

void RelatorioPesagemDesossa::print(QPrinter& printer)
{
    QPainter painter(&printer);
    // The printable area in device pixels, moved to the origin because the painter's own
    // coordinates start at its top left corner.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const double largura = area.width();
    // Measures and wraps the text with the printer's metrics instead of the screen's. altura 0
    // asks for a document without page breaks, which the header needs in order to be measured
    // whole.
    auto documento = [&](const QString& html, double altura) {
        auto doc = std::make_unique<QTextDocument>();
        doc->documentLayout()->setPaintDevice(&printer);
        QFont f = doc->defaultFont();
        f.setPointSize(9);
        doc->setDefaultFont(f);
        doc->setHtml(html);
        doc->setPageSize(QSizeF(largura, altura > 0 ? altura : 1e9));
        return doc;
    };
    // The logo takes 15% of the width and the header is at least half that tall: with 4000 pixels
    // of width, the logo box is 600 wide and the header at least 300 high.
    const double logoLargura = logotipo_ ? largura * 0.15 : 0;
    auto cab = documento(cabecalho(), 0);
    // The width is narrowed before the height is read, since the wrapping beside the logo decides
    // how tall the header becomes.
    cab->setTextWidth(largura - logoLargura);
    const double alturaCabecalho = std::max(cab->size().height(), logoLargura * 0.5);
    // The resolution is in dots per inch, so the footer is 0.4 inch high: 240 pixels at 600 dpi.
    const double alturaRodape = printer.resolution() * 0.4;
    const double alturaCorpo = area.height() - alturaCabecalho - alturaRodape;
    // The document's page height is exactly the space left between header and footer, so one
    // document page fills one printed page.
    auto corpo = documento(corpo_, alturaCorpo);
    const int paginas = corpo->pageCount();
    // Taken once, so every page carries the same print time.
    const QString impresso = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QPageRanges faixa =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    bool primeira = true;
    for (int pagina = 0; pagina < paginas; ++pagina) {
        // An empty range means every page. The ranges count from 1 and pagina from 0, hence the +
        // 1.
        if (!faixa.isEmpty() && !faixa.contains(pagina + 1))
            continue;
        // The printer already starts on its first page, so newPage() is called only between
        // printed pages. Printing pages 2 to 3 calls it once, and the skipped page 1 leaves no
        // blank sheet.
        if (!primeira)
            printer.newPage();
        primeira = false;
        if (logotipo_) {
            const QImage logo = logotipo_->scaled(int(logoLargura), int(alturaCabecalho), Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation);
            painter.drawImage(QPointF(0, 0), logo);
        }
        painter.save();
        painter.translate(logoLargura, 0);
        cab->drawContents(&painter);
        painter.restore();

        painter.save();
        // Shifts the long body so that the slice of this page falls right below the header. With a
        // header of 300 and a body of 5000, pagina 1 moves it by -4700, so the slice from 5000 to
        // 10000 lands at 300 to 5300; the rectangle clips the neighbouring pages away.
        painter.translate(0, alturaCabecalho - pagina * alturaCorpo);
        corpo->drawContents(&painter, QRectF(0, pagina * alturaCorpo, largura, alturaCorpo));
        painter.restore();

        const QRectF rodape(0, area.height() - alturaRodape, largura, alturaRodape);
        painter.drawLine(rodape.topLeft(), rodape.topRight());
        QFont f = painter.font();
        f.setPointSize(8);
        painter.setFont(f);
        painter.drawText(rodape, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Korvo - Sistemas Corporativos"));
        painter.drawText(rodape, Qt::AlignHCenter | Qt::AlignVCenter, impresso);
        // The total counts the pages of the whole report, even when just a range is printed.
        painter.drawText(rodape, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas));
    }
}

} // namespace desossa::entries
