/*
 * Two windows that pick GRF packages and send their files to a label printer. The first lists all
 * packages, ticks those linked to the layouts in use, and stores the ticked codes in
 * korvo.clausula_in. The second reads that stored list to find the packages' files, then writes
 * each ticked file to the configured port and records the print. The two lists in clausula_in are
 * told apart by their key: the layout list must be filled before the first window is shown, and
 * the package list is rebuilt at each click on btnArquivos.
 */
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "framework/FormSupport.h"
#include "framework/Gallery.h"
#include "labels/Transporte.h"
#include "labels/U_PortaImpressao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace desossa::labels {

namespace {

// Keys of the number lists in korvo.clausula_in. FormShow reads the layout list and btnSairClick
// deletes it; the package list passes the ticked codes from btnArquivosClick to carregarArquivos.
constexpr int kListaLayouts = 99;
constexpr int kListaPacotes = 1;

// Builds an empty grid with whole-row selection. Switching off the edit triggers blocks text
// editing but not the tick boxes, which depend on the item flags set in adicionarLinha.
QTableWidget* grade(QWidget* pai, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, titulos.size(), pai);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->verticalHeader()->hide();
    return g;
}

// Appends one row. With comMarca, column 0 holds the tick and the texts start at column 1; without
// it they start at column 0. Callers rely on this shift when they read a code back from column 1.
void adicionarLinha(QTableWidget* g, const QStringList& textos, bool marca, bool comMarca)
{
    const int r = g->rowCount();
    g->insertRow(r);
    int c = 0;
    if (comMarca) {
        auto* item = new QTableWidgetItem;
        // Enabled and checkable but not selectable, so a click on this cell toggles the tick
        // without selecting it.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
        g->setItem(r, c++, item);
    }
    for (const QString& t : textos)
        g->setItem(r, c++, new QTableWidgetItem(t));
}

// Valid only for rows added with comMarca: in other grids column 0 is plain text, and a row
// without that item would give a null pointer.
bool marcado(QTableWidget* g, int r)
{
    return g->item(r, 0)->checkState() == Qt::Checked;
}

void marcar(QTableWidget* g, int r, bool m)
{
    g->item(r, 0)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(QWidget* parent) : TF_BaseForm5(parent)
{
    setWindowTitle(tr("Selecionar Pacotes GRF"));
    resize(600, 420);
    btnArquivos = Panel_ToolBar->addButton(QStringLiteral("btnArquivos"), tr("&Arquivos"),
                                           tr("Envia .GRF para a Impressora"));
    btnPorta = Panel_ToolBar->addButton(QStringLiteral("btnPorta"), tr("&Porta"),
                                        tr("Porta Impressora"));
    btnSair = Panel_ToolBar->addButton(QStringLiteral("btnSair"), tr("&Sair"), QString());
    PageControl = new QTabWidget(this);
    auto* pacotes = new QWidget(PageControl);
    auto* lp = new QVBoxLayout(pacotes);
    gridPacotes = grade(pacotes, {QString(), tr("Código Pacote"), tr("Descrição Pacote")});
    lp->addWidget(gridPacotes);
    auto* botoes = new QHBoxLayout;
    // Creates a button under the package grid and connects it to the given method; the three
    // buttons change ticks only.
    auto botao = [&](const QString& texto, void (TF_ImpressaoEtiquetaInternaGRF::*slot)()) {
        auto* b = new QPushButton(texto, pacotes);
        connect(b, &QPushButton::clicked, this, guardedSlot(this, slot));
        botoes->addWidget(b);
    };
    botao(tr("Selecionar Todos"), &TF_ImpressaoEtiquetaInternaGRF::SelecionarTodosClick);
    botao(tr("Desmarcar Todos"), &TF_ImpressaoEtiquetaInternaGRF::DesmarcarTodosClick);
    botao(tr("Inverter Seleção"), &TF_ImpressaoEtiquetaInternaGRF::InverterSelecaoClick);
    lp->addLayout(botoes);
    PageControl->addTab(pacotes, tr("Pacotes"));
    gridLayouts = grade(PageControl, {tr("Código"), tr("Descrição")});
    PageControl->addTab(gridLayouts, tr("Layouts Utilizados"));
    ClientLayout->addWidget(PageControl);
    connect(btnArquivos, &QToolButton::clicked, this, guardedSlot(this, &TF_ImpressaoEtiquetaInternaGRF::btnArquivosClick));
    connect(btnPorta, &QToolButton::clicked, this, guardedSlot(this, &TF_ImpressaoEtiquetaInternaGRF::btnPortaClick));
    connect(btnSair, &QToolButton::clicked, this, guardedSlot(this, &TF_ImpressaoEtiquetaInternaGRF::btnSairClick));
}

void TF_ImpressaoEtiquetaInternaGRF::showEvent(QShowEvent* event)
{
    TF_BaseForm5::showEvent(event);
    guarded(this, [&] { FormShow(); });
}

// Rebuilds both grids from the database at each show, so ticks set by hand before are replaced by
// those derived from the layouts.
void TF_ImpressaoEtiquetaInternaGRF::FormShow()
{
    // Emptied first, otherwise a second show would append the same rows again.
    gridPacotes->setRowCount(0);
    gridLayouts->setRowCount(0);
    db::Query p(QStringLiteral("SELECT id_pacote_grf, descricao FROM korvo_pcp.pacote_grf ORDER BY id_pacote_grf"));
    p.open();
    for (; !p.eof(); p.next())
        adicionarLinha(gridPacotes, {p.field(0).asString(), p.field(1).asString()}, false, true);
    db::Query l(QStringLiteral("SELECT id_layout_exp, descricao FROM korvo_ven.layout_exp\n"
                               " WHERE id_layout_exp IN (SELECT numero FROM korvo.clausula_in WHERE chave = :chave)\n"
                               " ORDER BY id_layout_exp"));
    l.bind(QStringLiteral("chave"), kListaLayouts);
    l.open();
    for (; !l.eof(); l.next())
        adicionarLinha(gridLayouts, {l.field(0).asString(), l.field(1).asString()}, false, false);
    // Without packages there is nothing to send, so the button stays disabled.
    btnArquivos->setEnabled(gridPacotes->rowCount() > 0);

    // Every package linked to a layout in use is ticked, also when several layouts share it.
    db::Query v(QStringLiteral("SELECT DISTINCT g.id_pacote_grf FROM korvo_ven.layout_exp_grf g\n"
                               " WHERE g.id_layout_exp IN (SELECT numero FROM korvo.clausula_in WHERE chave = :chave)"));
    v.bind(QStringLiteral("chave"), kListaLayouts);
    v.open();
    // Codes are collected as text, in the same form the grid holds them, so each row needs one set
    // lookup and no query of its own. If the layouts in use link to packages 2 and 5, rows 2 and 5
    // are ticked and the others unticked.
    QSet<QString> vinculados;
    for (; !v.eof(); v.next())
        vinculados.insert(v.field(0).asString());
    for (int r = 0; r < gridPacotes->rowCount(); ++r)
        marcar(gridPacotes, r, vinculados.contains(gridPacotes->item(r, 1)->text()));
    // Column 1 is made current because column 0 holds only the tick.
    if (gridPacotes->rowCount() > 0)
        gridPacotes->setCurrentCell(0, 1);
    PageControl->setCurrentIndex(0);
}

void TF_ImpressaoEtiquetaInternaGRF::SelecionarTodosClick()
{
    for (int r = 0; r < gridPacotes->rowCount(); ++r)
        marcar(gridPacotes, r, true);
}

void TF_ImpressaoEtiquetaInternaGRF::DesmarcarTodosClick()
{
    for (int r = 0; r < gridPacotes->rowCount(); ++r)
        marcar(gridPacotes, r, false);
}

void TF_ImpressaoEtiquetaInternaGRF::InverterSelecaoClick()
{
    for (int r = 0; r < gridPacotes->rowCount(); ++r)
        marcar(gridPacotes, r, !marcado(gridPacotes, r));
}

// Deletes the layout list before closing, so its numbers do not remain for a later use of the same
// key.
void TF_ImpressaoEtiquetaInternaGRF::btnSairClick()
{
    ApagaClausulaIn(kListaLayouts);
    close();
}

void TF_ImpressaoEtiquetaInternaGRF::btnPortaClick()
{
    TF_PortaImpressao dialogo(this);
    seam().execWindow(dialogo);
}

// Turns the ticks into the package list and opens the sending window. The steps depend on their
// order: old list deleted, port checked, ticked codes stored, and only then files loaded, since
// carregarArquivos reads the stored list and not the grid.
void TF_ImpressaoEtiquetaInternaGRF::btnArquivosClick()
{
    // Without this, packages ticked at an earlier click would still be in the list and their files
    // would be offered again.
    ApagaClausulaIn(kListaPacotes);
    if (!existeArquivoPortaIni()) {
        showError(tr("A porta de impressão não foi selecionada!"));
        return;
    }
    // With packages 3 and 7 ticked, the list receives 3 and 7. With none ticked it stays empty,
    // and the load below then finds no file.
    for (int r = 0; r < gridPacotes->rowCount(); ++r)
        if (marcado(gridPacotes, r))
            GravaClausulaIn(kListaPacotes, gridPacotes->item(r, 1)->text().toInt());
    TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(portaArquivoIni(), this);
    // False covers two cases with one warning: no package ticked, or ticked packages that hold no
    // files.
    if (!enviar.carregarArquivos()) {
        showWarning(tr("É Necessário selecionar ao menos um pacote com arquivo!"));
        return;
    }
    seam().execWindow(enviar);
}

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(const QString& porta, QWidget* parent)
    : TF_BaseForm5(parent), porta(porta)
{
    setWindowTitle(tr("Selecionar Arquivos"));
    resize(720, 480);
    btnEnviar = Panel_ToolBar->addButton(QStringLiteral("btnEnviar"), tr("&Enviar"),
                                         tr("Envia .GRF para a Impressora"));
    gridArquivos = grade(this, {QString(), tr("Arquivo GRF"), tr("ID"), tr("Pacote"),
                                tr("Status")});
    memoLog = new QPlainTextEdit(this);
    memoLog->setReadOnly(true);
    ClientLayout->addWidget(gridArquivos, 3);
    ClientLayout->addWidget(memoLog, 1);
    connect(btnEnviar, &QToolButton::clicked, this, guardedSlot(this, &TF_ImpressaoEtiquetaInternaGRF_Enviar::btnEnviarClick));
}

// Fills the grid with the files of the listed packages, all ticked at first. The resulting columns
// are tick, file name, file id, package description and an empty status; btnEnviarClick addresses
// them by these positions. Returns false when no file was found.
bool TF_ImpressaoEtiquetaInternaGRF_Enviar::carregarArquivos()
{
    db::Query q(QStringLiteral("SELECT a.nome_arquivo, a.id_arquivos_grf, p.descricao\n"
                               "  FROM korvo_pcp.arquivos_grf a JOIN korvo_pcp.pacote_grf p ON p.id_pacote_grf = a.id_pacote_grf\n"
                               " WHERE a.id_pacote_grf IN (SELECT numero FROM korvo.clausula_in WHERE chave = :chave)\n"
                               " ORDER BY a.id_pacote_grf, a.id_arquivos_grf"));
    q.bind(QStringLiteral("chave"), kListaPacotes);
    q.open();
    gridArquivos->setRowCount(0);
    for (; !q.eof(); q.next())
        adicionarLinha(gridArquivos, {q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), QString()},
                       true, true);
    return gridArquivos->rowCount() > 0;
}

// Sends the ticked files one by one. A failure is logged and counted, and the loop goes on with
// the next file. Sent files lose their tick, so a second click repeats only what failed: of three
// files with the second failing, rows 1 and 3 are unticked, row 2 keeps its tick with the failed
// status, and falhas is 1.
void TF_ImpressaoEtiquetaInternaGRF_Enviar::btnEnviarClick()
{
    memoLog->clear();
    bool algum = false;
    // Checked before the loop, so an empty selection ends with a warning and not with the closing
    // success message.
    for (int r = 0; r < gridArquivos->rowCount(); ++r)
        algum = algum || marcado(gridArquivos, r);
    if (!algum) {
        showWarning(tr("É Necessário selecionar ao menos um arquivo!"));
        return;
    }
    const QString estacao = NomeEstacao();
    int falhas = 0;
    for (int r = 0; r < gridArquivos->rowCount(); ++r) {
        if (!marcado(gridArquivos, r))
            continue;
        const QString nome = gridArquivos->item(r, 1)->text();
        // Shared by both error paths: writes the log line, sets the row's status and counts the
        // failure. The tick is left alone.
        auto falhou = [&](const QString& log) {
            memoLog->appendPlainText(log);
            gridArquivos->item(r, 4)->setText(tr("Falhou"));
            ++falhas;
        };
        try {
            // This port name is refused for sending. The throw leaves the try block, so no output
            // is opened for the row.
            if (porta == QLatin1String("GENERIC")) {
                showError(tr("Porta inválida! (%1)").arg(porta));
                throw ErroEtiqueta(QStringLiteral("Operation aborted"));
            }
            std::unique_ptr<Saida> saida;
            // Opening has its own handler so that a port that cannot be opened is logged as access
            // denied, apart from errors while reading or writing. TSPRN and PRN go to the text
            // printer; any other name, such as LPT1, is opened as a device with UTF-8 encoding.
            try {
                saida = porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN")
                            ? abrirImpressoraTexto()
                            : abrirDispositivo(porta, Codificacao::Utf8);
            } catch (const ErroSaida&) {
                falhou(tr("FALHA: Acesso Negado. Arquivo %1").arg(nome));
                continue;
            }
            const db::Value id = gridArquivos->item(r, 2)->text().toInt();
            // The content is fetched by id only now, one file at a time; the grid query loads just
            // names and ids.
            saida->escrever(BuscaValor(QStringLiteral("KORVO_PCP.ARQUIVOS_GRF"), QStringLiteral("ARQUIVO"),
                                       QStringLiteral("ID_ARQUIVOS_GRF"), id)
                                .asString());
            // Closed before success is reported, so an error raised while closing still counts as
            // a failure.
            saida->fechar();
            memoLog->appendPlainText(tr("SUCESSO: Arquivo %1 OK!").arg(nome));
            marcar(gridArquivos, r, false);
            gridArquivos->item(r, 4)->setText(tr("Enviado com sucesso!"));
            // Runs after the output is closed, so a file that failed to open or write is not
            // recorded as printed. The function is called through a SELECT, which is why open is
            // used to run it.
            db::Query log(QStringLiteral("SELECT korvo_pcp_etiqueta.registrar_impressao_grf(:id, :pacote, :nome, :estacao, :porta)"));
            log.bind(QStringLiteral("id"), id);
            log.bind(QStringLiteral("pacote"), gridArquivos->item(r, 3)->text());
            log.bind(QStringLiteral("nome"), nome);
            log.bind(QStringLiteral("estacao"), estacao);
            log.bind(QStringLiteral("porta"), porta);
            log.open();
        } catch (const std::exception& e) {
            falhou(tr("FALHA: %1. Arquivo %2").arg(exceptionText(e), nome));
        }
    }
    if (gridArquivos->rowCount() > 0)
        gridArquivos->setCurrentCell(0, 1);
    // One closing message for the whole run; the details of each file are in the log and the
    // status column.
    if (falhas > 0)
        showWarning(tr("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    else
        showInformation(tr("Procedimento de Envio concluído!"));
}

DESOSSA_GALLERY_WINDOW("TF_ImpressaoEtiquetaInternaGRF", [] { return new TF_ImpressaoEtiquetaInternaGRF(); })
DESOSSA_GALLERY_WINDOW("TF_ImpressaoEtiquetaInternaGRF_Enviar", [] {
    // The port is given directly here, so the gallery window does not depend on a configured one.
    auto* w = new TF_ImpressaoEtiquetaInternaGRF_Enviar(QStringLiteral("LPT1"));
    // Without a registered database connection the window is still returned, with an empty grid.
    if (db::registry::has(QString::fromLatin1(db::registry::kDataBase))) {
        // the files of the demo package, as "&Arquivos" lists them
        ApagaClausulaIn(kListaPacotes);
        GravaClausulaIn(kListaPacotes, 1);
        w->carregarArquivos();
    }
    return w;
})

} // namespace desossa::labels
