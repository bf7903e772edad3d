/*
 * Detects that a workstation has stopped producing, records the stoppage and holds a full-screen
 * window until the operator gives the reason. gerenciarParada() comes first: it sets the station
 * and the idle limit, installs the idle watch and resumes a stoppage still open. The watch works
 * in two halves: eventFilter() stops TimerOcioso on operator input, and filaVazia() starts it
 * again when the event loop is about to wait. When the timer runs out, or ativaParadaProducao() is
 * called, iniciaParada() inserts the record and exibeParada() shows the window. B_VoltarClick()
 * then writes the end time and reason to the row Q_ControleParadaProducao stands on.
 */
#include "entries/U_ControleParadaProducao.h"

#include "frame/DbHelpers.h"
#include "frame/Guard.h"
#include "frame/Library.h"
#include "framework/FormSupport.h"
#include "frame/ModalSeam.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QColor kTileVermelho = QColor::fromRgb(0xFF, 0xCE, 0xCE); // 13553407 as BGR
const QColor kTileSelecionado = Qt::yellow;
// Item data role under which both tile lists keep the database key of the category or reason.
constexpr int IdRole = Qt::UserRole + 1;

// A stoppage is open while it has no final time, and the oldest comes first. The LEFT JOIN keeps a
// stoppage whose line is not found, and max() reduces several aliases of one station to a single
// value, as a scalar subquery may not return more than one row.
const char* const kSqlParadasAbertas = R"(
SELECT C.ID_CONTROLE_PARADA_PRODUCAO, C.ID_LINHA_PRODUCAO, C.ID_TABELA_PCP, C.ESTACAO_TRABALHO,
       C.DATA_HORA_INICIO, C.DATA_HORA_FINAL, C.OPERADOR, C.ORIGEM_PARADA, C.ID_CATEGORIA_PARADA_MOTIVO,
       L.DESCRICAO DESCRICAO_LINHA_PRODUCAO,
       (SELECT max(PB.NOME_ALIAS) FROM KORVO_PCP.PARAMETRO_BALANCA PB
         WHERE PB.ESTACAO = C.ESTACAO_TRABALHO AND PB.CODIGO_EMPRESA = L.CODIGO_EMPRESA) DESCRICAO_ESTACAO_TRABALHO
  FROM KORVO_PCP.CONTROLE_PARADA_PRODUCAO C
  LEFT JOIN KORVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = C.ID_LINHA_PRODUCAO
 WHERE C.ESTACAO_TRABALHO = :ESTACAO_TRABALHO
   AND C.DATA_HORA_FINAL IS NULL
 ORDER BY C.ID_CONTROLE_PARADA_PRODUCAO)";

// The order this workstation is producing: the latest weighing of an open order of the line,
// today, or of the chosen order at any time.
const char* const kSqlOrdemAtiva = R"(
SELECT T.ID_TABELA_PCP, T.ID_LINHA_PRODUCAO
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
 WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND T.DATA_ENCERRAMENTO IS NULL
   AND PD.NOME_TERMINAL = :NOME_TERMINAL
   AND CASE WHEN CAST(:ID_TABELA_PCP AS integer) > 0 THEN T.ID_TABELA_PCP = :ID_TABELA_PCP
            ELSE PD.DATA_MOVIMENTO >= current_date AND PD.DATA_MOVIMENTO < current_date + 1 END
 ORDER BY PD.DATA_MOVIMENTO DESC, PD.ID_PESAGEM_DESOSSA DESC
 LIMIT 1)";

// The final time and the reason are left out and stay null, which is what makes the new row appear
// in kSqlParadasAbertas.
const char* const kSqlInsereParada = R"(
INSERT INTO KORVO_PCP.CONTROLE_PARADA_PRODUCAO
  (ID_CONTROLE_PARADA_PRODUCAO, ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO, DATA_HORA_INICIO, OPERADOR,
   ORIGEM_PARADA)
VALUES (:ID_CONTROLE_PARADA_PRODUCAO, :ID_LINHA_PRODUCAO, :ID_TABELA_PCP, :ESTACAO_TRABALHO, :DATA_HORA_INICIO,
        :OPERADOR, :ORIGEM_PARADA))";

// Setting DATA_HORA_FINAL closes the stoppage: from then on kSqlParadasAbertas no longer returns
// it.
const char* const kSqlAtualizaParada = R"(
UPDATE KORVO_PCP.CONTROLE_PARADA_PRODUCAO
   SET OPERADOR = :OPERADOR, DATA_HORA_FINAL = :DATA_HORA_FINAL,
       ID_CATEGORIA_PARADA_MOTIVO = :ID_CATEGORIA_PARADA_MOTIVO
 WHERE ID_CONTROLE_PARADA_PRODUCAO = :ID_CONTROLE_PARADA_PRODUCAO)";

QToolButton* botao(const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumSize(120, 60);
    return b;
}

QListWidget* tiles(int colunas, QWidget* parent)
{
    // colunas only chooses between a single list (1) and a wrapping grid (more than 1); how many
    // tiles fit in a row follows from the widget's width and the tile size.
    auto* list = new QListWidget(parent);
    list->setViewMode(colunas > 1 ? QListView::IconMode : QListView::ListMode);
    list->setFlow(colunas > 1 ? QListView::LeftToRight : QListView::TopToBottom);
    list->setWrapping(colunas > 1);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    // Qt's own selection is off because the choice is shown by the tile's background colour. The
    // current row still works and tells listaMotivos() which category to load.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setSpacing(4);
    list->setWordWrap(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    QFont f = list->font();
    f.setPointSize(14);
    f.setBold(true);
    list->setFont(f);
    return list;
}

QString formataDuracao(qint64 segundos)
{
    // A start time ahead of the clock shows as 00:00:00 instead of negative digits.
    if (segundos < 0)
        segundos = 0;
    // 3725 seconds give 01:02:05. Hours are not wrapped into days, so 100 hours show as 100:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TF_ControleParadaProducao::ControleProcessos TF_ControleParadaProducao::controleProcessosDoSistema()
{
    // Listing and ending processes are held as two functions, so B_LogoffClick() works through
    // them without touching /proc or signals itself.
    ControleProcessos c;
    c.listar = [] {
        std::vector<Processo> lista;
        const uid_t uid = getuid();
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& p : pids) {
            bool ok = false;
            const qint64 pid = p.toLongLong(&ok);
            // /proc also holds directories that are not processes; only names that are numbers are
            // process ids.
            if (!ok)
                continue;
            struct stat st {};
            const QByteArray dir = QFile::encodeName(QStringLiteral("/proc/") + p);
            // A process may end between the listing and this call, so a failed stat() just skips
            // it. Processes of other users are left out.
            if (stat(dir.constData(), &st) != 0 || st.st_uid != uid)
                continue;
            // The link cannot be read for some processes and then comes back empty; those are not
            // listed, since there is no name to compare.
            const QString exe = QFileInfo(QStringLiteral("/proc/") + p + QStringLiteral("/exe")).symLinkTarget();
            if (!exe.isEmpty())
                lista.push_back({pid, QFileInfo(exe).fileName()});
        }
        return lista;
    };
    // SIGTERM asks the process to end and can be handled by it, unlike SIGKILL.
    c.terminar = [](qint64 pid) { ::kill(pid_t(pid), SIGTERM); };
    return c;
}

// The queries only receive their text here; they are opened in gerenciarParada(), showEvent() and
// listaMotivos(). The server clock is held as a function, and the start, the end and the running
// time are all taken from it.
TF_ControleParadaProducao::TF_ControleParadaProducao(QWidget* parent)
    : TF_Single_Form5(parent), Q_ControleParadaProducao(QString::fromUtf8(kSqlParadasAbertas)),
      Q_CategoriaParada(QStringLiteral("SELECT ID_CATEGORIA_PARADA, DESCRICAO FROM KORVO_PCP.CATEGORIA_PARADA "
                                       "ORDER BY DESCRICAO")),
      Q_CategoriaParadaMotivo(QStringLiteral("SELECT ID_CATEGORIA_PARADA_MOTIVO, DESCRICAO "
                                             "FROM KORVO_PCP.CATEGORIA_PARADA_MOTIVO "
                                             "WHERE ID_CATEGORIA_PARADA = :ID_CATEGORIA_PARADA ORDER BY DESCRICAO")),
      relogioServidor_([] { return desossa::DataServidor(); }), controleProcessos_(controleProcessosDoSistema())
{
    setObjectName(QStringLiteral("F_ControleParadaProducao"));
    setWindowTitle(tr("Controle Parada Produção"));
    // Frameless and maximized, the window covers the screen without a title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(200, 0, 0));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    Panel_ToolBar->hide();

    auto* root = new QHBoxLayout;
    ClientLayout->addLayout(root);
    auto* barra = new QVBoxLayout;
    B_Voltar = botao(tr("&Voltar"), QString(), this);
    B_Logoff = botao(tr("&Logoff"), tr("Logoff na aplicação"), this);
    barra->addWidget(B_Voltar);
    barra->addWidget(B_Logoff);
    barra->addStretch();
    root->addLayout(barra);

    auto* corpo = new QGridLayout;
    QFont grande = font();
    grande.setPointSize(24);
    grande.setBold(true);
    auto* titulo = new QLabel(tr("Estação de Trabalho Parada"), this);
    titulo->setFont(grande);
    titulo->setAlignment(Qt::AlignCenter);
    corpo->addWidget(titulo, 0, 0, 1, 2);
    corpo->addWidget(new QLabel(tr("Parado desde"), this), 1, 0);
    lblDataHoraInicio = new QLabel(this);
    corpo->addWidget(lblDataHoraInicio, 1, 1);
    gridCategorias = tiles(1, this);
    gridMotivos = tiles(3, this);
    lblCronometro = new QLabel(QStringLiteral("00:00:00"), this);
    lblCronometro->setFont(grande);
    lblCronometro->setAlignment(Qt::AlignCenter);
    corpo->addWidget(gridCategorias, 2, 0, 2, 1);
    corpo->addWidget(lblCronometro, 2, 1);
    corpo->addWidget(gridMotivos, 3, 1);
    corpo->setColumnStretch(1, 3);
    auto* rodape = new QGridLayout;
    lblLinhaProducao = new QLabel(this);
    lblEstacaoTrabalho = new QLabel(this);
    lblOperador = new QLabel(this);
    rodape->addWidget(new QLabel(tr("Linha de Produção"), this), 0, 0);
    rodape->addWidget(new QLabel(tr("Estação de Trabalho"), this), 0, 1);
    rodape->addWidget(new QLabel(tr("Operador"), this), 0, 2);
    rodape->addWidget(lblLinhaProducao, 1, 0);
    rodape->addWidget(lblEstacaoTrabalho, 1, 1);
    rodape->addWidget(lblOperador, 1, 2);
    corpo->addLayout(rodape, 4, 0, 1, 2);
    root->addLayout(corpo, 1);

    TimerOcioso = new QTimer(this);
    // Single shot, so one idle period fires once; filaVazia() arms it again for the next.
    TimerOcioso->setSingleShot(true);
    TimerCronometro = new QTimer(this);
    TimerCronometro->setInterval(1000);
    connect(TimerOcioso, &QTimer::timeout, this, desossa::guardedSlot(this, &TF_ControleParadaProducao::TimerOciosoTimer));
    connect(TimerCronometro, &QTimer::timeout, this,
            desossa::guardedSlot(this, &TF_ControleParadaProducao::atualizaCronometro));
    connect(B_Voltar, &QToolButton::clicked, this, desossa::guardedSlot(this, &TF_ControleParadaProducao::B_VoltarClick));
    connect(B_Logoff, &QToolButton::clicked, this, desossa::guardedSlot(this, &TF_ControleParadaProducao::B_LogoffClick));
    connect(gridCategorias, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        desossa::guarded(this, [&] { categoriaClick(gridCategorias->row(item)); });
    });
    connect(gridMotivos, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        desossa::guarded(this, [&] { motivoClick(gridMotivos->row(item)); });
    });
    // Follows the current category however it changes, by click or by keyboard, and reloads the
    // reasons for it.
    connect(gridCategorias, &QListWidget::currentRowChanged, this,
            [this](int) { desossa::guarded(this, [&] { listaMotivos(); }); });
    // Scrolling redraws the tiles: their colours and the selection are reset.
    connect(gridCategorias->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The stored id is dropped together with the colour, so what is highlighted and what would
        // be saved stay in step. After scrolling, the operator must click a tile again before
        // B_VoltarClick() accepts.
        limpaTiles(gridCategorias);
        vUltimaCategoriaParadaSelecionada = 0;
    });
    connect(gridMotivos->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        limpaTiles(gridMotivos);
        vUltimoMotivoParadaSelecioado = 0;
    });
}

TF_ControleParadaProducao::~TF_ControleParadaProducao()
{
    // The filter and the dispatcher connection reach back into this object, so they are removed
    // before its members go away.
    removeVigiaOciosidade();
}

void TF_ControleParadaProducao::gerenciarParada(TPrograma programa, qint64 linhaProducaoDefault)
{
    // Must be set before abreParadasAbertas(), which looks up the open stoppages by this name.
    nomeTerminal = desossa::NomeEstacao().trimmed();
    programaAtivo = programa;
    vIdLinhaProducaoAtiva = linhaProducaoDefault;

    const db::Value minutos = db::selectValue(
        QStringLiteral("SELECT TEMPO_OCIOSO_CTRL_PARADAS FROM KORVO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA"),
        {{QStringLiteral("EMPRESA"), desossa::CodigoEmpresa()}});
    // The parameter is in minutes and the timer in milliseconds: 5 becomes 300000. A missing,
    // null, zero or negative value falls back to 30000, half a minute.
    tempoOciosoMs_ = !minutos.isNull() && minutos.asInteger() > 0 ? int(minutos.asInteger() * 60000) : 30000;
    TimerOcioso->setInterval(tempoOciosoMs_);

    abreParadasAbertas();
    // Installed before a pending stoppage is shown, so the watch is already in place while that
    // window is up.
    instalaVigiaOciosidade();

    // A stoppage of this station that was never closed is taken over by the current user instead
    // of a new one being created.
    if (!Q_ControleParadaProducao.eof()) {
        db::execSql(QStringLiteral("UPDATE KORVO_PCP.CONTROLE_PARADA_PRODUCAO SET OPERADOR = :OPERADOR "
                                   "WHERE ID_CONTROLE_PARADA_PRODUCAO = :ID"),
                    {{QStringLiteral("OPERADOR"), desossa::UsuarioBanco()},
                     {QStringLiteral("ID"), Q_ControleParadaProducao.field(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"))}});
        // Read again so that the row carries the new operator, which exibeParada() displays and
        // B_VoltarClick() writes back.
        abreParadasAbertas();
        vUltimaCategoriaParadaSelecionada = 0;
        vUltimoMotivoParadaSelecioado = 0;
        // The start comes from the record, so the running time includes what passed before this
        // call.
        dataInicial = Q_ControleParadaProducao.field(QStringLiteral("DATA_HORA_INICIO")).asDateTime();
        exibeParada();
    }
}

void TF_ControleParadaProducao::atualizaLinhaProducao(qint64 novaLinha)
{
    vIdLinhaProducaoAtiva = novaLinha;
    // Idle time gathered on the previous line does not count for the new one; filaVazia() starts a
    // full interval again.
    TimerOcioso->stop();
}

void TF_ControleParadaProducao::setIdTabelaPCP(qint64 idTabelaPCP)
{
    // Zero or less means no particular order: kSqlOrdemAtiva then looks at today's weighings of
    // the line.
    vIdTabelaPCP = idTabelaPCP;
}

void TF_ControleParadaProducao::ativaParadaProducao()
{
    // Started by hand, the stoppage begins now, and the operator is told if there is no active
    // order.
    dataInicial = relogioServidor_();
    iniciaParada(true);
}

void TF_ControleParadaProducao::TimerOciosoTimer()
{
    TimerOcioso->stop();
    // While the window is up a stoppage is already being recorded, so a second one must not be
    // opened.
    if (isVisible())
        return;
    // The station really stopped when the idle interval began. With a limit of 5 minutes, a timer
    // that fires at 10:05:00 records a start of 10:00:00.
    dataInicial = relogioServidor_().addMSecs(-tempoOciosoMs_);
    iniciaParada(false);
}

void TF_ControleParadaProducao::abreParadasAbertas()
{
    // The query is reused, so it is closed before the station is bound and the rows are read
    // afresh.
    Q_ControleParadaProducao.close();
    Q_ControleParadaProducao.bind(QStringLiteral("ESTACAO_TRABALHO"), nomeTerminal);
    Q_ControleParadaProducao.open();
}

void TF_ControleParadaProducao::iniciaParada(bool comMensagens)
{
    db::Query ativa(QString::fromUtf8(kSqlOrdemAtiva));
    ativa.bind(QStringLiteral("ID_LINHA_PRODUCAO"), vIdLinhaProducaoAtiva);
    ativa.bind(QStringLiteral("NOME_TERMINAL"), nomeTerminal);
    ativa.bind(QStringLiteral("ID_TABELA_PCP"), vIdTabelaPCP);
    ativa.open();
    // Without an active order there is nothing to attach the stoppage to. The idle timer passes
    // comMensagens as false, so this ends silently there.
    if (ativa.eof()) {
        if (comMensagens)
            desossa::showWarning(tr("ATENÇÃO! Não existe Ordem de Produção Ativa."));
        return;
    }
    double id = 0;
    try {
        // The key is drawn beforehand, because it is needed below to find the inserted row again.
        // The sequence value arrives as a double and is converted to an integer for binding and
        // comparing.
        id = desossa::ProximoSequencial(QStringLiteral("KORVO_PCP.SQ_CONTROLE_PARADA_PRODUCAO"));
        db::execSql(QString::fromUtf8(kSqlInsereParada),
                    {{QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"), qint64(id)},
                     {QStringLiteral("ID_LINHA_PRODUCAO"), ativa.field(QStringLiteral("ID_LINHA_PRODUCAO"))},
                     {QStringLiteral("ID_TABELA_PCP"), ativa.field(QStringLiteral("ID_TABELA_PCP"))},
                     {QStringLiteral("ESTACAO_TRABALHO"), nomeTerminal},
                     {QStringLiteral("DATA_HORA_INICIO"), dataInicial},
                     {QStringLiteral("OPERADOR"), desossa::UsuarioBanco()},
                     {QStringLiteral("ORIGEM_PARADA"), 0}});
        abreParadasAbertas();
        // Older open stoppages of the station sort before the new one. The query must stop on the
        // new row, since the labels and the closing update read from its current position.
        while (!Q_ControleParadaProducao.eof() &&
               Q_ControleParadaProducao.field(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO")).asInteger() != qint64(id))
            Q_ControleParadaProducao.next();
    } catch (const std::exception&) {
        desossa::showWarning(tr("Erro na inserção da Parada!"));
        return;
    }
    exibeParada();
}

void TF_ControleParadaProducao::exibeParada()
{
    // Expects dataInicial to be set and Q_ControleParadaProducao to stand on the stoppage's row;
    // the labels are filled before the window is run.
    lblDataHoraInicio->setText(dataInicial.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    lblLinhaProducao->setText(Q_ControleParadaProducao.field(QStringLiteral("DESCRICAO_LINHA_PRODUCAO")).asString());
    lblEstacaoTrabalho->setText(Q_ControleParadaProducao.field(QStringLiteral("DESCRICAO_ESTACAO_TRABALHO")).asString());
    lblOperador->setText(Q_ControleParadaProducao.field(QStringLiteral("OPERADOR")).asString());
    desossa::seam().execWindow(*this);
}

void TF_ControleParadaProducao::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    desossa::guarded(this, [&] {
        Q_CategoriaParada.close();
        Q_CategoriaParada.open();
        // Filling the list and setting its current row would fire currentRowChanged; blocked, the
        // reasons are loaded just once, by the explicit listaMotivos() below.
        const QSignalBlocker block(gridCategorias);
        gridCategorias->clear();
        for (; !Q_CategoriaParada.eof(); Q_CategoriaParada.next()) {
            auto* item = new QListWidgetItem(Q_CategoriaParada.field(QStringLiteral("DESCRICAO")).asString(), gridCategorias);
            item->setData(IdRole, Q_CategoriaParada.field(QStringLiteral("ID_CATEGORIA_PARADA")).asInteger());
            item->setSizeHint(QSize(220, 60));
        }
        limpaTiles(gridCategorias);
        vUltimaCategoriaParadaSelecionada = 0;
        // The first category becomes current so that its reasons are visible, but its id stays 0:
        // the operator still has to click a category. With no categories, -1 leaves nothing
        // current and listaMotivos() only clears.
        gridCategorias->setCurrentRow(gridCategorias->count() > 0 ? 0 : -1);
        listaMotivos();
        // Shows the right time at once rather than after the timer's first second.
        atualizaCronometro();
        TimerCronometro->start();
    });
}

void TF_ControleParadaProducao::listaMotivos()
{
    QListWidgetItem* categoria = gridCategorias->currentItem();
    // Cleared before the test, so a reason of the previous category can neither remain on screen
    // nor be saved with the new one.
    gridMotivos->clear();
    vUltimoMotivoParadaSelecioado = 0;
    if (!categoria)
        return;
    Q_CategoriaParadaMotivo.close();
    Q_CategoriaParadaMotivo.bind(QStringLiteral("ID_CATEGORIA_PARADA"), categoria->data(IdRole).toLongLong());
    Q_CategoriaParadaMotivo.open();
    for (; !Q_CategoriaParadaMotivo.eof(); Q_CategoriaParadaMotivo.next()) {
        auto* item = new QListWidgetItem(Q_CategoriaParadaMotivo.field(QStringLiteral("DESCRICAO")).asString(), gridMotivos);
        item->setData(IdRole, Q_CategoriaParadaMotivo.field(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")).asInteger());
        item->setSizeHint(QSize(220, 60));
    }
    limpaTiles(gridMotivos);
}

void TF_ControleParadaProducao::limpaTiles(QListWidget* lista)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setBackground(kTileVermelho);
}

void TF_ControleParadaProducao::categoriaClick(int index)
{
    QListWidgetItem* item = gridCategorias->item(index);
    if (!item)
        return;
    // Comes before the colouring on purpose: changing the current row may scroll the list, and the
    // scroll handler resets the colours and the stored id. Clicking the category that is already
    // current does not reload its reasons.
    gridCategorias->setCurrentRow(index);
    limpaTiles(gridCategorias);
    item->setBackground(kTileSelecionado);
    vUltimaCategoriaParadaSelecionada = item->data(IdRole).toLongLong();
}

void TF_ControleParadaProducao::motivoClick(int index)
{
    QListWidgetItem* item = gridMotivos->item(index);
    if (!item)
        return;
    // Clears the earlier highlight first, so just one reason is marked at a time.
    limpaTiles(gridMotivos);
    item->setBackground(kTileSelecionado);
    vUltimoMotivoParadaSelecioado = item->data(IdRole).toLongLong();
}

void TF_ControleParadaProducao::atualizaCronometro()
{
    // Uses the server clock, as the start time does, so a wrong clock on the workstation does not
    // distort the duration.
    lblCronometro->setText(formataDuracao(dataInicial.secsTo(relogioServidor_())));
}

void TF_ControleParadaProducao::B_VoltarClick()
{
    // 0 stands for no choice in both fields. Returning here leaves the window open, so the
    // operator cannot go back without a category and a reason.
    if (vUltimaCategoriaParadaSelecionada == 0 || vUltimoMotivoParadaSelecioado == 0) {
        desossa::showWarning(tr("ATENÇÃO! É obrigatório informar o motivo da parada!"));
        return;
    }
    try {
        db::execSql(QString::fromUtf8(kSqlAtualizaParada),
                    {{QStringLiteral("OPERADOR"), Q_ControleParadaProducao.field(QStringLiteral("OPERADOR"))},
                     {QStringLiteral("DATA_HORA_FINAL"), relogioServidor_()},
                     {QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO"), vUltimoMotivoParadaSelecioado},
                     {QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"),
                      Q_ControleParadaProducao.field(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"))}});
    } catch (const std::exception&) {
        desossa::showError(tr("Erro ao gravar o motivo da parada!"));
    }
    TimerCronometro->stop();
    TF_Single_Form5::accept();
}

void TF_ControleParadaProducao::reject()
{
    // Esc and the close box go through the closing check as "&Voltar" does.
    desossa::guarded(this, [&] { B_VoltarClick(); });
}

void TF_ControleParadaProducao::B_LogoffClick()
{
    // No is the default button, so pressing Enter by reflex does not end the application.
    if (desossa::messageBox(desossa::MessageIcon::Warning, QString(), tr("Confirma o Logoff da Aplicação?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Instances are recognised by the file name of the executable, compared without regard to
    // case.
    const QString host = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
    const qint64 proprio = QCoreApplication::applicationPid();
    bool incluiProprio = false;
    for (const Processo& p : controleProcessos_.listar()) {
        if (p.executavel.toUpper() != host)
            continue;
        // The own process is only noted during the loop; ending it here could cut the loop short
        // and leave later instances running.
        if (p.pid == proprio)
            incluiProprio = true;
        else
            controleProcessos_.terminar(p.pid);
    }
    // The host itself goes last.
    if (incluiProprio)
        controleProcessos_.terminar(proprio);
}

bool TF_ControleParadaProducao::janelaDoModulo(QWidget* janela) const
{
    // Owned by the entry list (or the library's application object), or opened by the module.
    const QObject* lista = parent() ? parent() : this;
    // The library object may not exist, in which case this stays null and the loop tests only the
    // entry list.
    const QObject* aplicacao = desossa::Library::exists() ? desossa::Library::instance().owner() : nullptr;
    // Starts at the window itself and climbs its parents, so a dialog opened by a dialog of the
    // entry list is found as well.
    for (QObject* o = janela; o; o = o->parent()) {
        if (o == lista || (aplicacao && o == aplicacao))
            return true;
    }
    return janelasAbertasPeloModulo_.contains(janela);
}

bool TF_ControleParadaProducao::pertenceAoModulo(QObject* object) const
{
    // The type test must come first, as the cast is valid only for widgets. window() leads from a
    // button or field to the top-level window that janelaDoModulo() judges.
    return object->isWidgetType() && janelaDoModulo(static_cast<QWidget*>(object)->window());
}

bool TF_ControleParadaProducao::moduloEmUso() const
{
    // The operator uses the module while one of its windows is active; with no active window
    // (another program in front) while it runs a window modally, which is its own loop.
    if (QWidget* ativa = QApplication::activeWindow())
        return janelaDoModulo(ativa);
    QWidget* modal = QApplication::activeModalWidget();
    return modal && janelaDoModulo(modal);
}

void TF_ControleParadaProducao::filaVazia()
{
    // Idle time counts only while the module is in use: not while the operator works in the
    // host's other windows.
    if (!moduloEmUso())
        TimerOcioso->stop();
    else if (!TimerOcioso->isActive())
        TimerOcioso->start();
}

void TF_ControleParadaProducao::instalaVigiaOciosidade()
{
    // A repeated call does nothing; a second connection would run filaVazia() twice for each wait
    // of the event loop.
    if (vigiando_)
        return;
    vigiando_ = true;
    // Installed on the application object, the filter sees events of the host's windows too, which
    // is why eventFilter() checks where each one belongs.
    qApp->installEventFilter(this);
    // aboutToBlock is emitted when the event loop has nothing left to process and is going to
    // wait. The connection is kept so that removeVigiaOciosidade() can undo it.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        ociosoConnection_ =
            connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { filaVazia(); });
}

void TF_ControleParadaProducao::removeVigiaOciosidade()
{
    if (!vigiando_)
        return;
    vigiando_ = false;
    qApp->removeEventFilter(this);
    disconnect(ociosoConnection_);
    // The list has meaning only while the watch runs, as eventFilter() adds to it just then.
    janelasAbertasPeloModulo_.clear();
}

bool TF_ControleParadaProducao::eventFilter(QObject* watched, QEvent* event)
{
    // A top-level window being shown may have been opened from the module without being its child,
    // so ownership alone would not find it.
    if (vigiando_ && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        auto* janela = static_cast<QWidget*>(watched);
        // Judged by the window in use at the moment of showing: one that appears while the
        // operator works in the module is counted as the module's, one opened from elsewhere in
        // the host is not.
        if (!janelaDoModulo(janela) && moduloEmUso()) {
            // Windows destroyed since then leave null pointers behind; they are dropped here so
            // the list does not keep growing.
            janelasAbertasPeloModulo_.removeIf([](const QPointer<QWidget>& j) { return j.isNull(); });
            janelasAbertasPeloModulo_.append(janela);
        }
    }
    bool entrada = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        entrada = true;
        break;
    case QEvent::MouseButtonPress: {
        const auto b = static_cast<QMouseEvent*>(event)->button();
        // Moving the mouse, turning the wheel or pressing other buttons does not count as
        // activity.
        entrada = b == Qt::LeftButton || b == Qt::RightButton;
        break;
    }
    default:
        // An event of type EventoAtividade counts like a key or a click when it is sent to a
        // widget of the module.
        entrada = event->type() == EventoAtividade;
        break;
    }
    // The timer is only stopped here. filaVazia() starts it once the loop goes idle, so the full
    // interval is measured from the last input.
    if (entrada && vigiando_ && pertenceAoModulo(watched))
        TimerOcioso->stop();
    // The event is observed, not consumed: the base class decides whether it goes on to its
    // target.
    return TF_Single_Form5::eventFilter(watched, event);
}
