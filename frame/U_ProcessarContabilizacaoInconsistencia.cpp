/*
 * Lists accounting inconsistencies in a read-only grid and prints them as a paged A4 report.
 * Q_Inconsistencia_Reabrir loads the rows into linhas_, and both grid and report are built from
 * that list, so a print shows what was last loaded and not the current table. The constructor
 * prepares company and period but loads no rows, so the query has to be reopened before the list
 * or the report has content.
 */
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"

#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QShortcut>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace desossa {

namespace {
// Column captions, translated where they are shown.
const char* const kColunas[] = {
    QT_TRANSLATE_NOOP("desossa::TF_ProcessarContabilizacaoInconsistencia", "Empresa"),
    QT_TRANSLATE_NOOP("desossa::TF_ProcessarContabilizacaoInconsistencia", "Data"),
    QT_TRANSLATE_NOOP("desossa::TF_ProcessarContabilizacaoInconsistencia", "Chave"),
    QT_TRANSLATE_NOOP("desossa::TF_ProcessarContabilizacaoInconsistencia", "Espécie"),
    QT_TRANSLATE_NOOP("desossa::TF_ProcessarContabilizacaoInconsistencia", "Documento"),
    QT_TRANSLATE_NOOP("desossa::TF_ProcessarContabilizacaoInconsistencia", "Descrição"),
};
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(tr("Inconsistências Contábeis"));
    setSizeGripEnabled(true);
    resize(900, 480);

    auto* toolbar = new QToolBar(this);
    QAction* sair = toolbar->addAction(tr("&Sair"));
    QAction* imprime = toolbar->addAction(tr("&Imprime"));
    imprime->setToolTip(tr("Imprimir o relatório"));
    connect(sair, &QAction::triggered, this, &QDialog::reject);
    connect(imprime, &QAction::triggered, this, guardedSlot(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick));
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QDialog::reject);

    Grid = new QTableWidget(0, 6, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    QStringList captions;
    // The table only marks the captions for translation; the lookup happens here, in the context
    // of this class, so the context named in the table must match the class name.
    for (const char* c : kColunas)
        captions << tr(c);
    Grid->setHorizontalHeaderLabels(captions);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->hide();
    lblTotal = new QLabel(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(Grid, 1);
    layout->addWidget(lblTotal);

    const int empresa = CodigoEmpresa();
    sEmpresaContabil = NomeEmpresa(empresa);
    // Both ends of the period are the same day, as in "05/03/2024 a 05/03/2024". The field is
    // public, so a caller can set another period before printing.
    const QString hoje = DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = tr("%1 a %2").arg(hoje, hoje);
}

void TF_ProcessarContabilizacaoInconsistencia::Q_Inconsistencia_Reabrir()
{
    // The query returns the error text twice: cut to 250 characters as descricao for the grid, and
    // whole through i.* for the report.
    db::Query q(QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao "
                               "from korvo_fis.inconsistencia_contabilizacao i order by i.data, i.especie"));
    q.open();
    // Clearing after open() means that the previous rows stay in place if the query throws.
    linhas_.clear();
    for (; !q.eof(); q.next()) {
        Linha l;
        l.empresa = q.field(QStringLiteral("CODIGO_EMPRESA")).asString();
        l.data = q.field(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        l.chave = q.field(QStringLiteral("CHAVE")).asString();
        l.especie = q.field(QStringLiteral("ESPECIE")).asString();
        l.documento = q.field(QStringLiteral("DOCUMENTO")).asString();
        l.descricao = q.field(QStringLiteral("DESCRICAO")).asString();
        l.descricaoErro = q.field(QStringLiteral("DESCRICAO_ERRO")).asString();
        linhas_.append(l);
    }
    // Shrinking the row count deletes surplus rows. In the rows that remain, setItem() takes
    // ownership of the new item and deletes the one it replaces, so repeated reloads do not pile
    // up items.
    Grid->setRowCount(linhas_.size());
    for (int r = 0; r < linhas_.size(); ++r) {
        const Linha& l = linhas_[r];
        // The order here must follow kColunas, since the captions and the cells are matched by
        // index alone.
        const QString cells[] = {l.empresa, l.data, l.chave, l.especie, l.documento, l.descricao};
        for (int c = 0; c < 6; ++c)
            Grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    lblTotal->setText(tr("Total: %1").arg(linhas_.size()));
}

int TF_ProcessarContabilizacaoInconsistencia::rowCount() const
{
    return linhas_.size();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    imprimir(QString());
}

// Lays the report out in device pixels, with y as the top of the next free row. An empty pdfFile
// leaves the default output in place, and no dialog is shown in either case.
void TF_ProcessarContabilizacaoInconsistencia::imprimir(const QString& pdfFile)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    }
    QPainter p(&printer);
    // The painter's origin is already the top left corner of the printable area, so only the width
    // and height of this rectangle are used.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int w = page.width();
    const double dpi = printer.resolution();
    // Converts millimetres to pixels, cutting the fraction: at 1200 dpi, mm(5) is 5 * 1200 / 25.4
    // = 236.
    auto mm = [dpi](double v) { return static_cast<int>(v * dpi / 25.4); };
    QFont normal(QStringLiteral("Sans"), 8);
    QFont bold(QStringLiteral("Sans"), 9, QFont::Bold);
    QFont title(QStringLiteral("Sans"), 12, QFont::Bold);
    const int cols[] = {0, mm(16), mm(36), mm(56), mm(76), mm(100)};
    const QString emissao = tr("Emissão:") + QLatin1Char(' ') + DataServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    int pageNo = 1;
    int y = 0;

    // Starts a page and resets y to 29 mm, just below the rule at 27 mm. It leaves the bold font
    // selected, so the normal font has to be set again before rows are measured or drawn.
    auto header = [&] {
        p.setFont(title);
        p.drawText(QRect(0, 0, w, mm(8)), Qt::AlignHCenter, tr("Relação Inconsistências Contabilização"));
        p.setFont(bold);
        p.drawText(QRect(0, mm(10), w, mm(5)), Qt::AlignLeft, tr("Empresa:") + QLatin1Char(' ') + sEmpresaContabil);
        p.drawText(QRect(0, mm(15), w, mm(5)), Qt::AlignLeft, tr("Período:") + QLatin1Char(' ') + sPeriodoContabil);
        for (int c = 0; c < 6; ++c)
            p.drawText(QRect(cols[c], mm(22), w - cols[c], mm(5)), Qt::AlignLeft, tr(kColunas[c]));
        p.drawLine(0, mm(27), w, mm(27));
        y = mm(29);
    };
    auto footer = [&] {
        p.setFont(normal);
        const int fy = page.height() - mm(6);
        p.drawLine(0, fy - mm(1), w, fy - mm(1));
        p.drawText(QRect(0, fy, w / 2, mm(5)), Qt::AlignLeft, emissao);
        p.drawText(QRect(w / 2, fy, w / 2, mm(5)), Qt::AlignRight, tr("Pag.:") + QLatin1Char(' ') + QString::number(pageNo));
    };

    header();
    p.setFont(normal);
    for (const Linha& l : linhas_) {
        // Only the height of the result matters, so the box starts at 0. Its width must equal the
        // one used for drawing below, or the text would wrap differently from what was measured.
        const QRect descBox(cols[5], 0, w - cols[5], page.height());
        const int descHeight = p.boundingRect(descBox, Qt::TextWordWrap, l.descricaoErro).height();
        // A row is at least 5 mm high; a description that wraps to 9 mm gives a row of about 10
        // mm, which leaves a gap before the next one.
        const int rowHeight = std::max(mm(5), descHeight + mm(1));
        // The last 8 mm belong to the footer, whose rule lies 7 mm and whose text 6 mm above the
        // bottom edge. A row that would reach into them moves whole to the next page.
        if (y + rowHeight > page.height() - mm(8)) {
            // The footer goes first because it belongs to the page being left and prints pageNo
            // before it is raised.
            footer();
            printer.newPage();
            ++pageNo;
            header();
            p.setFont(normal);
        }
        const QString cells[] = {l.empresa, l.data, l.chave, l.especie, l.documento};
        for (int c = 0; c < 5; ++c)
            p.drawText(QRect(cols[c], y, cols[c + 1] - cols[c], rowHeight), Qt::AlignLeft, cells[c]);
        p.drawText(QRect(cols[5], y, w - cols[5], rowHeight), Qt::TextWordWrap, l.descricaoErro);
        y += rowHeight;
    }
    // Closes the last page, which the loop never does. With no rows this still gives one page with
    // header and footer.
    footer();
}

} // namespace desossa
