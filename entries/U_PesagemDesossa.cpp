/*
 * Lists the production orders of one line and date and starts the actions on the current order:
 * weighing, printing, closing, finishing and the production stop. FormShow loads the lines, picks
 * the default one and looks up the production location; from then on B_LocalizaClick queries the
 * list again after a change of line, date, process or status filter and after several actions. The
 * cursors of Q_Linha and Q_PesagemDesossa are the shared state: combo box and grid move them, and
 * the buttons read their fields. A row must therefore be set before a handler that uses it runs.
 */
#include "entries/U_PesagemDesossa.h"

#include "db/Connection.h"
#include "entries/GroupedGrid.h"
#include "entries/U_ControleParadaProducao.h"
#include "entries/U_LoginLiberacaoPesagemDessosa.h"
#include "entries/U_PesagemDesossaImpressao.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"
#include "framework/FormSupport.h"
#include "frame/ModalSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesagemDesossa* F_PesagemDesossa = nullptr;

using desossa::entries::GroupedGrid;

namespace {

// The factory lives in a function-local static, so it exists from the first call, however early
// that comes. It is shared by all windows and stays empty until setStationFactory runs;
// btnIniciarClick raises an error in that case.
TF_PesagemDesossa::StationFactory& stationFactory()
{
    static TF_PesagemDesossa::StationFactory factory;
    return factory;
}

const char* const kSqlLinha = R"(
SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO, L.CODIGO_ALMOXARIFADO_PRODUCAO,
       L.ID_ENDERECO_ALMOXARIFADO, L.FORMA_ENTRADA_PADRAO, L.CODIGO_FABRICA, L.UTILIZA_RETORNO_MATERIA_PRIMA,
       L.TP_MOV_ENTRADA_RETORNO_DES, TM.ESPECIE_RELACIONADA, L.POSSUI_ETAPAS_PRODUCAO,
       L.LOCALIZA_OP_SAID_PROD_CODBARRA, L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA, LE.DESCRICAO DESCRICAO_ETIQUETA,
       LE.ATIVO ETIQUETA_ATIVA, L.GERA_MATERIA_PRIMA_PRODUTO, L.EXIBIR_QNTD_PROG_ENT_PROD,
       L.PERMITIR_SUBST_MP_ENT_PROD, L.TIPO_PROCESSO, L.BLOQUEIA_MATERIA_PRIMA_VENCIDA
  FROM KORVO_PCP.LINHA_PRODUCAO L
  JOIN KORVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = L.CODIGO_EMPRESA
  LEFT JOIN KORVO_MAT.TIPO_MOVIMENTACAO TM ON TM.CODIGO_TIPO_MOVIMENTACAO = L.TP_MOV_ENTRADA_RETORNO_DES
  LEFT JOIN KORVO_VEN.LAYOUT_EXP LE ON LE.ID_LAYOUT_EXP = L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA
 WHERE KORVO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
   AND L.TIPO_PROCESSO IN ('D', 'T', 'I', 'M')
   AND L.ATIVA = 1
   AND EXISTS (SELECT 1 FROM KORVO_PCP.USUARIO_LINHA_PRODUCAO U
                WHERE U.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
                  AND upper(U.USUARIO) = upper(trim(user)))
   AND CASE CAST(:VERSAO_CONTROLE_ESTOQUE AS integer)
            WHEN 1 THEN true
            WHEN 2 THEN coalesce(L.FORMA_ENTRADA_PADRAO, 'X') <> 'M'
            ELSE false END
 ORDER BY L.DESCRICAO)";

// Candidates for the default line, lowest id first; FormShow takes the first row. Neither ATIVA
// nor the user's assignment is tested here, so the id may be absent from Q_Linha and has to be
// looked up there.
const char* const kSqlLinhaPadrao = R"(
SELECT L.ID_LINHA_PRODUCAO
  FROM KORVO_PCP.LINHA_PRODUCAO L
 WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND KORVO.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1
   AND L.TIPO_PROCESSO = 'D'
 ORDER BY L.ID_LINHA_PRODUCAO)";

const char* const kSqlParametros = R"(
SELECT CONTROLA_PRODUCAO_TERMINAL, RECLAS_PRODUTOS_ENTR_DESOSSA, LOCALIZA_MATERIA_PRIMA_DESOSSA,
       UTILIZA_CONTROLE_PARADAS
  FROM KORVO_PCP.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

const char* const kSqlProcesso = R"(
SELECT LPP.ID_LINHA_PRODUCAO_PROCESSO, LPP.ID_PROCESSO, P.DESCRICAO DESCRICAO_PROCESSO, LPP.SEQUENCIA,
       LPP.PESAGEM_ENTRADA, CASE WHEN LPP.PESAGEM_ENTRADA = 'A' THEN 'Automática' ELSE 'Manual' END D_PESAGEM_ENTRADA,
       LPP.PESAGEM_SAIDA, CASE WHEN LPP.PESAGEM_SAIDA = 'A' THEN 'Automática' ELSE 'Manual' END D_PESAGEM_SAIDA,
       LPP.AGRUPAR, LPP.IMPRIMIR_ETIQUETA
  FROM KORVO_PCP.LINHA_PRODUCAO_PROCESSO LPP
  JOIN KORVO_PCP.PROCESSO P ON P.ID_PROCESSO = LPP.ID_PROCESSO
 WHERE LPP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
 ORDER BY LPP.SEQUENCIA)";

// The left joins keep a station that has no scale item, with item id 0 and routine 'F'. A station
// that has items but none with PADRAO 1 returns no row, and B_LocalizaClick then treats it as not
// configured.
const char* const kSqlParametroBalanca = R"(
SELECT PB.*, B.NOME_MODELO_BALANCA, coalesce(B.ROTINA, 'F') ROTINA,
       coalesce(PBI.ID_PARAMETRO_BALANCA_ITEM, 0) ID_PARAMETRO_BALANCA_ITEM
  FROM KORVO_PCP.PARAMETRO_BALANCA PB
  LEFT JOIN KORVO_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA
  LEFT JOIN KORVO_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA
 WHERE PB.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND PB.ESTACAO = :ESTACAO
   AND (PBI.ID_PARAMETRO_BALANCA_ITEM IS NULL OR PBI.PADRAO = 1))";

// The list: order items of the line and date, with their realised quantity at this location.
const char* const kSqlPesagemDesossa = R"(
SELECT Y.* FROM (
SELECT X.*,
       korvo_pcp_entrada_producao.situacao_lista(X.D_SITUACAO_TABELA_PCP, X.SITUACAO_HISTORICO) SITUACAO_TABELA_PCP,
       CASE WHEN X.D_SITUACAO_TABELA_PCP = 'Programada' AND X.SITUACAO_HISTORICO NOT IN ('A', 'E', 'S') THEN 'Programada'
            WHEN X.SITUACAO_HISTORICO IN ('A', 'E') THEN 'Ativa'
            WHEN X.SITUACAO_HISTORICO NOT IN ('A', 'E') THEN 'Desativada'
            ELSE X.D_SITUACAO_TABELA_PCP END SITUACAO_OP
  FROM (
SELECT CASE WHEN coalesce(OP.CODIGO_UNIDADE_MEDIDA, 'UN') = 'KG' THEN W.PESO ELSE W.PECAS END PESADAS,
       CAST(:ID_LOCAL_PRODUCAO AS integer) ID_LOCAL_PRODUCAO,
       CASE WHEN PAR.PRODUCAO_POR_LOCAL = 1 THEN LP.ID_LOCAL_PRODUCAO || ' - ' || LP.DESCRICAO
            ELSE PRC.DESCRICAO END DESCRICAO_LOCAL,
       OP.ID_ORDEM_PRODUCAO, OP.ID_PROCEDENCIA, OP.CODIGO_EMPRESA, OP.DATA, OP.DATA_ABATE, OP.QUANTIDADE,
       OP.SITUACAO, OP.PLACA, OP.CODIGO_UNIDADE_MEDIDA, OP.ID_TABELA_PCP,
       OP.OBSERVACAO OBSERVACAO_ORDEM_PRODUCAO,
       PRC.DESCRICAO DESCRICAO_PROCEDENCIA,
       substr(korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(OP.ID_TABELA_PCP), 1, 30) D_SITUACAO_TABELA_PCP,
       substr(korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_historico(OP.ID_TABELA_PCP), 1, 1) SITUACAO_HISTORICO,
       T.ID_FAMILIA, F.DESCRICAO DESC_FAMILIA,
       T.DESCRICAO DESCRICAO_TABELA_PCP, T.OPERACAO, T.ORIGEM, T.LOTE_ABATE_ETIQUETA, T.PRIORIDADE,
       (SELECT count(*) FROM KORVO_PCP.ITEM_TABELA_PCP I
         WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP AND I.ID_ORDEM_VENDA IS NOT NULL) OP_EXPORTACAO,
       PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PR.FORMA_MOVIMENTACAO,
       PL.NUMERO_LOTE, PL.DESCRICAO DESCRICAO_LOTE, PL.ID_PARAMETRO_LOTE,
       CAST(NULL AS varchar) LOTE_ABATE,
       T.ID_TABELA_PCP || ' - ' || T.DESCRICAO DESC_QUEBRA
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  JOIN KORVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
  JOIN KORVO_PCP.PROCEDENCIA PRC ON PRC.ID_PROCEDENCIA = OP.ID_PROCEDENCIA
  LEFT JOIN KORVO_PCP.FAMILIA F ON F.ID_FAMILIA = T.ID_FAMILIA
  LEFT JOIN KORVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = OP.ID_PARAMETRO_LOTE
  LEFT JOIN KORVO_PCP.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = OP.CODIGO_EMPRESA
  LEFT JOIN KORVO_PCP.LOCAL_PRODUCAO LP ON LP.ID_LOCAL_PRODUCAO = :ID_LOCAL_PRODUCAO
  CROSS JOIN LATERAL (
       SELECT count(*) TODAS,
              count(*) FILTER (WHERE coalesce(PD.ID_LOCAL_PRODUCAO, :ID_LOCAL_PRODUCAO) = :ID_LOCAL_PRODUCAO) PECAS,
              coalesce(sum(PD.PESO) FILTER (WHERE coalesce(PD.ID_LOCAL_PRODUCAO, :ID_LOCAL_PRODUCAO) = :ID_LOCAL_PRODUCAO), 0) PESO
         FROM KORVO_PEC.PESAGEM_DESOSSA PD
        WHERE PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO) W
 WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND T.DATA_PROGRAMACAO = :DATA_DESOSSA
   AND (L.TIPO_PROCESSO <> 'T' OR T.OPERACAO = 'R')
   AND (CAST(:ID_PROCESSO AS integer) = 0 OR coalesce(OP.ID_PROCESSO, 0) = :ID_PROCESSO)
   AND coalesce(korvo_pcp_pkg_linha_producao.visualizaopturno(T.ID_TABELA_PCP, T.ID_LINHA_PRODUCAO, 'M'), 1) = 1
)"
    DESOSSA_SQL_ORDEM_DO_TERMINAL R"(   AND (W.TODAS = 0 OR W.PECAS > 0)
       ) X
       ) Y
 WHERE CAST(:FILTRA_SITUACAO AS integer) = 0
    OR Y.SITUACAO_OP IN (:PROGRAMADA, :ATIVA, :DESATIVADA)
 ORDER BY Y.PRIORIDADE, Y.ID_TABELA_PCP,
          CASE WHEN Y.CODIGO_PRODUTO ~ '^\s*[0-9]+\s*$' THEN CAST(Y.CODIGO_PRODUTO AS numeric) END)";

// Applies the same functions and cuts (30 and 1 characters) as the list's SITUACAO_TABELA_PCP
// column, so that both texts can be compared directly. Change both together, or B_EncerrarOPClick
// may report unchanged orders as altered.
const char* const kSqlVerificaSituacaoOP = R"(
SELECT korvo_pcp_entrada_producao.situacao_lista(
         substr(korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:ID_TABELA_PCP), 1, 30),
         substr(korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_historico(:ID_TABELA_PCP), 1, 1)) SITUACAO_TABELA_PCP)";

// A coloured panel holding one tool bar button (the green start and the red stop panels).
QFrame* colouredPanel(QToolButton* button, const QColor& colour, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, 2);
    button->setParent(panel);
    lay->addWidget(button);
    return panel;
}

} // namespace

void TF_PesagemDesossa::setStationFactory(StationFactory factory)
{
    stationFactory() = std::move(factory);
}

// The queries only get their SQL here; FormShow and the methods it calls bind and open them. The
// filter panel is built before the grid because both append to ClientLayout, which puts the
// filters above the list.
TF_PesagemDesossa::TF_PesagemDesossa(QWidget* parent)
    : TF_Consult_Form5(parent), Q_Linha(QString::fromUtf8(kSqlLinha)), Q_LinhaPadrao(QString::fromUtf8(kSqlLinhaPadrao)),
      Q_Parametros(QString::fromUtf8(kSqlParametros)), Q_Processo(QString::fromUtf8(kSqlProcesso)),
      Q_Parametro_Balanca(QString::fromUtf8(kSqlParametroBalanca)),
      Q_PesagemDesossa(QString::fromUtf8(kSqlPesagemDesossa))
{
    setObjectName(QStringLiteral("F_PesagemDesossa"));
    setWindowTitle(tr("Entrada Produção"));
    buildToolBar();
    buildFilterPanel();
    buildGrid();
    resize(1000, 600);
    // Created up front because FormShow, selecionaLinha and btnPararClick use it without a null
    // check. As a child of this window it is deleted with it.
    F_ControleParadaProducao = new TF_ControleParadaProducao(this);
    F_PesagemDesossa = this;
}

TF_PesagemDesossa::~TF_PesagemDesossa()
{
    if (F_PesagemDesossa == this)
        F_PesagemDesossa = nullptr;
}

void TF_PesagemDesossa::buildToolBar()
{
    auto* bar = qobject_cast<QBoxLayout*>(Panel_ToolBar->layout());
    btnIniciar = Panel_ToolBar->addButton(QStringLiteral("btnIniciar"), tr("I&niciar"), tr("Iniciar a pesagem"));
    pnlIniciar = colouredPanel(btnIniciar, QColor(0, 160, 0), Panel_ToolBar);
    btnParar = Panel_ToolBar->addButton(QStringLiteral("btnParar"), tr("&Parar"), tr("Parada de produção"));
    pnlParar = colouredPanel(btnParar, QColor(200, 0, 0), Panel_ToolBar);
    pnlParar->setObjectName(QStringLiteral("pnlParar"));
    // B_Sair is taken out and put back at position 2, so that the bar begins with start, stop and
    // exit.
    bar->removeWidget(B_Sair);
    bar->insertWidget(0, pnlIniciar);
    bar->insertWidget(1, pnlParar);
    bar->insertWidget(2, B_Sair);
    B_Encerra = Panel_ToolBar->addButton(QStringLiteral("B_Encerra"), tr("Encerrar Ordem"), QString(), b_grafico);
    B_EncerrarOP = Panel_ToolBar->addButton(QStringLiteral("B_EncerrarOP"), tr("Finalizar"), QString(), b_grafico);
    b_detalhe->hide();
    pnlParar->setVisible(false);
    B_EncerrarOP->setVisible(false);
    btnIniciar->setEnabled(false);
    connect(btnIniciar, &QToolButton::clicked, this, desossa::guardedSlot(this, &TF_PesagemDesossa::btnIniciarClick));
    connect(btnParar, &QToolButton::clicked, this, desossa::guardedSlot(this, &TF_PesagemDesossa::btnPararClick));
    connect(b_imprime, &QToolButton::clicked, this, desossa::guardedSlot(this, &TF_PesagemDesossa::b_imprimeClick));
    connect(B_Encerra, &QToolButton::clicked, this, desossa::guardedSlot(this, &TF_PesagemDesossa::B_EncerraClick));
    connect(B_EncerrarOP, &QToolButton::clicked, this,
            desossa::guardedSlot(this, &TF_PesagemDesossa::B_EncerrarOPClick));
}

void TF_PesagemDesossa::buildFilterPanel()
{
    auto* panel = new QFrame(this);
    auto* grid = new QGridLayout(panel);
    DBLookupComboBox2 = new QComboBox(panel);
    AdrockDateTimeEdit1 = new QDateEdit(panel);
    AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    AdrockDateTimeEdit1->setCalendarPopup(true);
    // The date counts (and the list reloads) once it is complete: on Enter, on leaving the
    // field, on a step or a calendar pick; never per typed digit.
    AdrockDateTimeEdit1->setKeyboardTracking(false);
    // eventFilter sees this field lose the focus and checks the date even when it was not changed
    // and dateChanged stays silent.
    AdrockDateTimeEdit1->installEventFilter(this);
    lblProcesso = new QLabel(tr("Processo"), panel);
    cmbProcessos = new QComboBox(panel);
    lblTerminal = new QLabel(tr("Terminal"), panel);
    txtTerminal = new QLineEdit(panel);
    txtTerminal->setReadOnly(true);
    grid->addWidget(new QLabel(tr("Linha"), panel), 0, 0);
    grid->addWidget(DBLookupComboBox2, 1, 0);
    grid->addWidget(new QLabel(tr("Data"), panel), 0, 1);
    grid->addWidget(AdrockDateTimeEdit1, 1, 1);
    grid->addWidget(lblTerminal, 0, 2);
    grid->addWidget(txtTerminal, 1, 2);
    grid->addWidget(lblProcesso, 2, 0);
    grid->addWidget(cmbProcessos, 3, 0);

    pnlFiltraSituacao = new QFrame(panel);
    auto* sit = new QHBoxLayout(pnlFiltraSituacao);
    chkProgramada = new QCheckBox(tr("Programada"), pnlFiltraSituacao);
    chkIniciado = new QCheckBox(tr("Ativa"), pnlFiltraSituacao);
    chkEncerrada = new QCheckBox(tr("Desativada"), pnlFiltraSituacao);
    chkIniciado->setChecked(true);
    chkEncerrada->setChecked(true);
    sit->addWidget(chkProgramada);
    sit->addWidget(chkIniciado);
    sit->addWidget(chkEncerrada);
    grid->addWidget(pnlFiltraSituacao, 1, 3);
    grid->setColumnStretch(4, 1);
    ClientLayout->addWidget(panel);

    // activated fires for a choice by the user, not for setCurrentIndex, so filling the box in
    // FormShow starts no reload. It also fires when the same entry is picked again, which
    // selecionaLinha treats as a plain reload.
    connect(DBLookupComboBox2, &QComboBox::activated, this,
            [this](int index) { desossa::guarded(this, [&] { selecionaLinha(index); }); });
    connect(AdrockDateTimeEdit1, &QDateEdit::dateChanged, this,
            desossa::guardedSlot(this, &TF_PesagemDesossa::B_LocalizaClick));
    connect(cmbProcessos, &QComboBox::activated, this, desossa::guardedSlot(this, &TF_PesagemDesossa::B_LocalizaClick));
    for (QCheckBox* c : {chkProgramada, chkIniciado, chkEncerrada})
        connect(c, &QCheckBox::clicked, this, desossa::guardedSlot(this, &TF_PesagemDesossa::B_LocalizaClick));
}

void TF_PesagemDesossa::buildGrid()
{
    const QString qtd = QStringLiteral("##,###,##0");
    const QString band = tr("Quantidade");
    cxGrid = new GroupedGrid(this);
    // Two columns carry the title "Situação": the first shows SITUACAO_TABELA_PCP, the second
    // SITUACAO_OP, and ajustaColunasTipoLinha shows one of them according to the line type. The
    // col constants passed to setColumnVisible address the columns of this list, so keep both in
    // step when adding or moving one.
    cxGrid->setColumns({
        {tr("Descrição OP"), QStringLiteral("DESCRICAO_TABELA_PCP"), {}, {}, false},
        {tr("Procedência"), QStringLiteral("DESCRICAO_LOCAL"), {}, {}, false},
        {tr("Produto"), QStringLiteral("CODIGO_PRODUTO"), {}, {}, false},
        {tr("Descrição"), QStringLiteral("DESCRICAO_PRODUTO"), {}, {}, false},
        {tr("Programada"), QStringLiteral("QUANTIDADE"), qtd, band, true},
        {tr("Realizada"), QStringLiteral("PESADAS"), qtd, band, true},
        {tr("Und."), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), {}, {}, false},
        {tr("Placa"), QStringLiteral("PLACA"), {}, {}, false},
        {tr("Situação"), QStringLiteral("SITUACAO_TABELA_PCP"), {}, {}, false},
        {tr("Situação"), QStringLiteral("SITUACAO_OP"), {}, {}, false},
        {tr("Data Abate"), QStringLiteral("DATA_ABATE"), {}, {}, false},
        {tr("O. P."), QStringLiteral("ID_TABELA_PCP"), {}, {}, false},
    });
    cxGrid->setRowColour([this](const db::Query& row) { return corLinha(row); });
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(80);
    auto* lay = ClientLayout;
    lay->addWidget(cxGrid, 1);
    lay->addWidget(DBMemo1);
    connect(cxGrid, &GroupedGrid::currentRowChanged, this, [this](int row) {
        desossa::guarded(this, [&] {
            // The query cursor follows the grid, because the memo and the buttons read their
            // fields from the query. The row number from the grid has to be the query's row
            // number, also when the grid is grouped.
            Q_PesagemDesossa.setRow(row);
            atualizaLinhaAtual();
        });
    });
    connect(cxGrid, &GroupedGrid::rowActivated, this, [this](int row) {
        desossa::guarded(this, [&] {
            Q_PesagemDesossa.setRow(row);
            btnIniciarClick();
        });
    });
}

// The order of the tests matters. SITUACAO 'A' is gray whatever else holds, and a value other than
// 'P' gets an invalid QColor, meaning no colour is chosen here. For 'P', a yield setting of 0
// gives black at once, while null or another value goes on to the status: with setting 1, Iniciada
// becomes dark green and Programada black.
QColor TF_PesagemDesossa::corLinha(const db::Query& row) const
{
    const QString situacao = row.field(QStringLiteral("SITUACAO")).asString();
    if (situacao == QLatin1String("A"))
        return Qt::gray;
    if (situacao != QLatin1String("P"))
        return QColor();
    if (!v_utiliza_rendimento.isNull() && v_utiliza_rendimento.asFloat() == 0)
        return Qt::black;
    const QString sitTabela = row.field(QStringLiteral("SITUACAO_TABELA_PCP")).asString();
    if (sitTabela == QLatin1String("Programada"))
        return Qt::black;
    if (sitTabela == QLatin1String("Iniciada"))
        return QColor(0, 128, 0);
    return QColor();
}

void TF_PesagemDesossa::showEvent(QShowEvent* event)
{
    TF_Consult_Form5::showEvent(event);
    // A window gets a show event each time it is shown again; loading just once keeps the line and
    // date the user has chosen. The flag is set before FormShow runs, so a failure or a message
    // box in there cannot lead to a second load.
    if (!shown_) {
        shown_ = true;
        desossa::guarded(this, [&] { FormShow(); });
    }
}

bool TF_PesagemDesossa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AdrockDateTimeEdit1 && event->type() == QEvent::FocusOut)
        desossa::guarded(this, [&] { AdrockDateTimeEdit1Exit(); });
    return TF_Consult_Form5::eventFilter(watched, event);
}

QDate TF_PesagemDesossa::dataDesossa() const
{
    return AdrockDateTimeEdit1->date();
}

// The order of steps matters. A line must be current before the location is looked up, since both
// lookups use its company; the location must be known before B_LocalizaClick binds it; and that
// reload opens Q_Parametros, which is read for the stop control afterwards.
void TF_PesagemDesossa::FormShow()
{
    shown_ = true;
    NomeTerminal = desossa::NomeEstacao().toUpper();

    Q_Linha.close();
    Q_Linha.bind(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"),
                 desossa::BuscaConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).asInteger());
    Q_Linha.open();
    {
        const QSignalBlocker block(DBLookupComboBox2);
        DBLookupComboBox2->clear();
        for (Q_Linha.first(); !Q_Linha.eof(); Q_Linha.next())
            DBLookupComboBox2->addItem(Q_Linha.field(QStringLiteral("DESCRICAO")).asString());
        Q_Linha.first();
    }

    Q_LinhaPadrao.close();
    Q_LinhaPadrao.bind(QStringLiteral("CODIGO_EMPRESA"), desossa::CodigoEmpresa());
    Q_LinhaPadrao.open();
    // Moves Q_Linha to the default line, or to the first one when the user's list lacks it. With
    // ids 7, 3, 9 in list order and default 3, the loop stops at row 1 and the combo box gets
    // index 1. Without lines Q_Linha stays at its end and the box gets -1.
    if (!Q_LinhaPadrao.eof()) {
        const qint64 padrao = Q_LinhaPadrao.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger();
        for (Q_Linha.first(); !Q_Linha.eof(); Q_Linha.next()) {
            if (Q_Linha.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger() == padrao)
                break;
        }
        if (Q_Linha.eof())
            Q_Linha.first();
    }
    {
        const QSignalBlocker block(DBLookupComboBox2);
        DBLookupComboBox2->setCurrentIndex(Q_Linha.eof() ? -1 : Q_Linha.row());
    }
    ajustaTelaLinha();

    UsandoLocalProducao = verificaProducaoPorLocal();
    LocalProducao = UsandoLocalProducao ? buscaLocalProducaoUsuario() : 0;

    {
        // A changed date would already run B_LocalizaClick through dateChanged, and the call below
        // would then query the list a second time.
        const QSignalBlocker block(AdrockDateTimeEdit1);
        AdrockDateTimeEdit1->setDate(QDate::currentDate());
    }
    B_LocalizaClick();

    v_utiliza_rendimento = desossa::BuscaConfig(QStringLiteral("utiliza_rendimento"));
    // Null and values other than 1 count as no yield control here, which keeps B_Encerra visible.
    // corLinha tests the same setting for 0 instead, so null does not turn its rows black by
    // itself.
    const bool rendimento = !v_utiliza_rendimento.isNull() && v_utiliza_rendimento.asFloat() == 1;
    B_Encerra->setVisible(!rendimento);
    cxGrid->setColumnVisible(colSituacaoTabela, rendimento);
    // Colours depend on the yield setting read just now.
    if (Q_PesagemDesossa.isOpen())
        cxGrid->load(Q_PesagemDesossa);

    // Q_Parametros can still be closed at this point: B_LocalizaClick returns before opening it
    // when the date is refused, the user has no location or there is no line. The stop control
    // then stays off.
    const bool paradas = Q_Parametros.isOpen() && !Q_Parametros.eof() &&
                         Q_Parametros.field(QStringLiteral("UTILIZA_CONTROLE_PARADAS")).asInteger() == 1;
    pnlParar->setVisible(paradas);
    if (paradas)
        F_ControleParadaProducao->gerenciarParada(
            TPrograma::EntradaProducao,
            Q_LinhaPadrao.eof() ? 0 : Q_LinhaPadrao.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger());
}

// Null, no row and a failed query all mean that production is not split by location, so a database
// error here does not keep the window from loading. With no current line the company is bound as
// null, and equality with null matches no row.
bool TF_PesagemDesossa::verificaProducaoPorLocal()
{
    try {
        const db::Value v = db::selectValue(
            QStringLiteral("SELECT coalesce(PRODUCAO_POR_LOCAL, 0) FROM KORVO_PCP.PARAMETROS "
                           "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            {{QStringLiteral("CODIGO_EMPRESA"), Q_Linha.eof() ? db::Value() : Q_Linha.field(QStringLiteral("CODIGO_EMPRESA"))}});
        return !v.isNull() && v.asInteger() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the user's location id, or -1 when none is registered or the query fails. FormShow
// stores 0 instead when locations are not in use, so the two values differ in meaning:
// B_LocalizaClick refuses to list on -1 and carries on with 0.
int TF_PesagemDesossa::buscaLocalProducaoUsuario()
{
    try {
        const db::Value v = db::selectValue(
            QStringLiteral("SELECT LPU.ID_LOCAL_PRODUCAO FROM KORVO_PCP.LOCAL_PRODUCAO_USUARIO LPU "
                           "  JOIN KORVO_PCP.PARAMETROS P ON P.ID_PARAMETROS = LPU.ID_PARAMETROS "
                           " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND upper(LPU.USUARIO) = upper(:USUARIO) "
                           " LIMIT 1"),
            {{QStringLiteral("CODIGO_EMPRESA"), Q_Linha.eof() ? db::Value() : Q_Linha.field(QStringLiteral("CODIGO_EMPRESA"))},
             {QStringLiteral("USUARIO"), desossa::UsuarioBanco()}});
        return v.isNull() ? -1 : int(v.asInteger());
    } catch (const std::exception&) {
        return -1;
    }
}

void TF_PesagemDesossa::selecionaLinha(int row)
{
    if (row < 0 || row >= Q_Linha.rowCount())
        return;
    // Has to be compared before setRow overwrites the old position. Picking the current line again
    // skips ajustaTelaLinha, which would set the process back to the first one, and just reloads
    // the list.
    const bool moved = row != Q_Linha.row();
    Q_Linha.setRow(row);
    if (moved) {
        ajustaTelaLinha();
        // The panel is shown when the stop control is in use. isVisibleTo answers that regardless
        // of whether the window itself is on screen, which isVisible would not.
        if (pnlParar->isVisibleTo(this))
            F_ControleParadaProducao->atualizaLinhaProducao(
                Q_Linha.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger());
    }
    B_LocalizaClick();
}

// Adapts the screen to the current line. Without production stages Q_Processo stays closed and the
// process box is empty and hidden; B_LocalizaClick then binds process 0, which the list query
// takes as no process filter. With stages the first process by SEQUENCIA is selected, so the first
// list is already limited to it.
void TF_PesagemDesossa::ajustaTelaLinha()
{
    if (Q_Linha.eof())
        return;
    const bool etapas = Q_Linha.field(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).asInteger() == 1;
    lblProcesso->setVisible(etapas);
    cmbProcessos->setVisible(etapas);
    const QSignalBlocker block(cmbProcessos);
    cmbProcessos->clear();
    Q_Processo.close();
    if (etapas) {
        Q_Processo.bind(QStringLiteral("ID_LINHA_PRODUCAO"), Q_Linha.field(QStringLiteral("ID_LINHA_PRODUCAO")));
        Q_Processo.open();
        for (; !Q_Processo.eof(); Q_Processo.next())
            cmbProcessos->addItem(Q_Processo.field(QStringLiteral("DESCRICAO_PROCESSO")).asString(),
                                  Q_Processo.field(QStringLiteral("ID_PROCESSO")).asInteger());
        Q_Processo.first();
        cmbProcessos->setCurrentIndex(cmbProcessos->count() > 0 ? 0 : -1);
    }
    cxGrid->setColumnVisible(colUnidade, Q_Linha.field(QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO")).asInteger() == 1);
    pnlFiltraSituacao->setVisible(Q_Linha.field(QStringLiteral("TIPO_PROCESSO")).asString() == QLatin1String("I"));
}

bool TF_PesagemDesossa::verificaDataDesossa()
{
    // The limit comes from the server's date, so the workstation's clock cannot move it. The same
    // day passes: with the server on 10 May, 10 May is accepted and 11 May refused.
    if (AdrockDateTimeEdit1->date() > desossa::DataServidor().date()) {
        desossa::showError(tr("Data ordem não pode ser maior que a atual !"));
        AdrockDateTimeEdit1->setFocus();
        return false;
    }
    return true;
}

void TF_PesagemDesossa::AdrockDateTimeEdit1Exit()
{
    verificaDataDesossa();
}

QString TF_PesagemDesossa::mensagemSemLocalProducao() const
{
    return tr("Nenhum \"Local de Produção\" cadastrado para o usuário %1.\n Informe o Local de Produção nos Parâmetros "
              "para continuar !")
        .arg(desossa::UsuarioBanco());
}

void TF_PesagemDesossa::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    // Checked before anything is cleared, so a refused date leaves the previous list and its
    // current order in place.
    if (!verificaDataDesossa())
        return;
    // The list is emptied and the start and print buttons are turned off first, so that the early
    // returns below leave no rows of the former selection behind.
    Q_PesagemDesossa.close();
    cxGrid->clear();
    DBMemo1->clear();
    btnIniciar->setEnabled(false);
    b_imprime->setEnabled(false);
    if (UsandoLocalProducao && LocalProducao == -1) {
        desossa::showError(mensagemSemLocalProducao());
        return;
    }
    if (Q_Linha.eof())
        return;
    const db::Value empresa = Q_Linha.field(QStringLiteral("CODIGO_EMPRESA"));

    Q_Parametros.close();
    Q_Parametros.bind(QStringLiteral("CODIGO_EMPRESA"), empresa);
    Q_Parametros.open();
    const qint64 controlaTerminal =
        Q_Parametros.eof() ? 0 : Q_Parametros.field(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).asInteger();
    lblTerminal->setVisible(controlaTerminal != 0);
    txtTerminal->setVisible(controlaTerminal != 0);

    Q_PesagemDesossa.bind(QStringLiteral("ID_LINHA_PRODUCAO"), Q_Linha.field(QStringLiteral("ID_LINHA_PRODUCAO")));
    Q_PesagemDesossa.bind(QStringLiteral("DATA_DESOSSA"), AdrockDateTimeEdit1->date());
    // Decides what PESADAS counts: weighings of this location and those without a location. Items
    // in KG show the summed weight, others, including those without a unit, the number of pieces.
    // An order weighed only at other locations is left out: TODAS 3 with PECAS 0 fails the
    // condition, while TODAS 0 (nothing weighed yet) or TODAS 3 with PECAS 1 passes.
    Q_PesagemDesossa.bind(QStringLiteral("ID_LOCAL_PRODUCAO"), LocalProducao);
    // TERMINAL and CONTROLA_PRODUCAO_TERMINAL do not occur in the literal text of the query; they
    // serve the condition spliced in by DESOSSA_SQL_ORDEM_DO_TERMINAL.
    Q_PesagemDesossa.bind(QStringLiteral("TERMINAL"), NomeTerminal);
    Q_PesagemDesossa.bind(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), controlaTerminal);
    Q_PesagemDesossa.bind(QStringLiteral("ID_PROCESSO"),
                          cmbProcessos->isVisibleTo(this) && cmbProcessos->currentIndex() >= 0
                              ? cmbProcessos->currentData().toLongLong()
                              : qint64(0));
    // The status filter applies to lines that show its panel. An unticked box binds 'X', which
    // equals none of the three statuses, so with all boxes unticked nothing matches. The status
    // tested is SITUACAO_OP, which weighs the history too: a programmed order with history 'A'
    // counts as Ativa, with 'S' as Desativada, and with 'P' as Programada.
    const bool filtra = pnlFiltraSituacao->isVisibleTo(this);
    const QString x = QStringLiteral("X");
    Q_PesagemDesossa.bind(QStringLiteral("FILTRA_SITUACAO"), filtra ? 1 : 0);
    Q_PesagemDesossa.bind(QStringLiteral("PROGRAMADA"), filtra && chkProgramada->isChecked() ? QStringLiteral("Programada") : x);
    Q_PesagemDesossa.bind(QStringLiteral("ATIVA"), filtra && chkIniciado->isChecked() ? QStringLiteral("Ativa") : x);
    Q_PesagemDesossa.bind(QStringLiteral("DESATIVADA"), filtra && chkEncerrada->isChecked() ? QStringLiteral("Desativada") : x);
    // Rows come by priority, then order, then product code taken as a number, so 9 stands before
    // 10. A code that is not purely digits, apart from surrounding blanks, sorts as null, which
    // PostgreSQL puts last within its order.
    Q_PesagemDesossa.open();
    btnIniciar->setEnabled(!Q_PesagemDesossa.isEmpty());

    Q_Parametro_Balanca.close();
    Q_Parametro_Balanca.bind(QStringLiteral("CODIGO_EMPRESA"), empresa);
    Q_Parametro_Balanca.bind(QStringLiteral("ESTACAO"), NomeTerminal);
    Q_Parametro_Balanca.open();
    parametro_balanca = !Q_Parametro_Balanca.eof();
    const db::Value decimais =
        parametro_balanca ? Q_Parametro_Balanca.field(QStringLiteral("NUMERO_DECIMAIS")) : db::Value();
    numero_decimais = decimais.isNull() ? 2 : decimais.asFloat();
    AliasTerminal = parametro_balanca ? Q_Parametro_Balanca.field(QStringLiteral("NOME_ALIAS")).asString() : QString();
    if (txtTerminal->isVisibleTo(this))
        txtTerminal->setText(AliasTerminal);

    cxGrid->setColumnVisible(colProgramada, Q_Linha.field(QStringLiteral("EXIBIR_QNTD_PROG_ENT_PROD")).asInteger() == 1);
    ajustaColunasTipoLinha();
    cxGrid->load(Q_PesagemDesossa);
    atualizaLinhaAtual();
}

// Type 'I' groups the rows under DESC_QUEBRA, the order's id and description joined as in "512 -
// Corte", so the two columns with those values are hidden. It also swaps SITUACAO_TABELA_PCP for
// SITUACAO_OP, the column the status filter works on, and offers B_EncerrarOP. Slaughter date and
// plate are shown for type 'D'.
void TF_PesagemDesossa::ajustaColunasTipoLinha()
{
    const QString tipo = Q_Linha.field(QStringLiteral("TIPO_PROCESSO")).asString();
    const bool industrial = tipo == QLatin1String("I");
    cxGrid->setGroupField(industrial ? QStringLiteral("DESC_QUEBRA") : QString());
    cxGrid->setColumnVisible(colOP, !industrial);
    cxGrid->setColumnVisible(colDescricaoOP, !industrial);
    cxGrid->setColumnVisible(colSituacaoOP, industrial);
    cxGrid->setColumnVisible(colSituacaoTabela, !industrial);
    B_EncerrarOP->setVisible(industrial);
    const bool desossa = tipo == QLatin1String("D");
    cxGrid->setColumnVisible(colDataAbate, desossa);
    cxGrid->setColumnVisible(colPlaca, desossa);
}

// Has to run after each move of the query cursor, or memo and print button would still belong to
// the former order. Printing is enabled for SITUACAO 'A', the state that B_EncerraClick reports as
// already closed.
void TF_PesagemDesossa::atualizaLinhaAtual()
{
    const bool has = hasCurrentItem();
    DBMemo1->setPlainText(has ? Q_PesagemDesossa.field(QStringLiteral("OBSERVACAO_ORDEM_PRODUCAO")).asString() : QString());
    b_imprime->setEnabled(has && Q_PesagemDesossa.field(QStringLiteral("SITUACAO")).asString() == QLatin1String("A"));
}

void TF_PesagemDesossa::btnIniciarClick()
{
    if (!hasCurrentItem())
        return;
    const StationFactory& factory = stationFactory();
    if (!factory)
        throw std::runtime_error(tr("A estação de pesagem não está disponível neste módulo.").toStdString());
    // The window is built first but run only when the order passes the tests below. The status
    // comes from the list row, so an order started since the last reload is still refused once;
    // the reload at the end then brings its new status.
    std::unique_ptr<QDialog> station = factory(this);
    if (Q_PesagemDesossa.field(QStringLiteral("SITUACAO_TABELA_PCP")).asString() != QLatin1String("Iniciada")) {
        desossa::showWarning(
            tr("Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. "));
    } else if (UsandoLocalProducao && LocalProducao == 0) {
        desossa::showError(mensagemSemLocalProducao());
    } else {
        desossa::seam().execWindow(*station);
    }
    station.reset();
    B_LocalizaClick();
}

QString TF_PesagemDesossa::verificaSituacaoOP(const db::Value& idTabelaPcp)
{
    return db::selectValue(QString::fromUtf8(kSqlVerificaSituacaoOP), {{QStringLiteral("ID_TABELA_PCP"), idTabelaPcp}})
        .asString();
}

// Must not be called inside an open transaction block: PostgreSQL raises an error when a procedure
// called from one tries to commit. The reload afterwards fetches the new status.
void TF_PesagemDesossa::finalizaEntradaProducao(const db::Value& idTabelaPcp)
{
    // The server procedure commits by itself.
    db::execSql(QStringLiteral("CALL korvo_pcp_entrada_producao.finaliza_entrada_producao(:p_id_tabela_pcp, :p_motivo_parada)"),
                {{QStringLiteral("p_id_tabela_pcp"), idTabelaPcp},
                 {QStringLiteral("p_motivo_parada"), QStringLiteral("Produção Finalizada")}});
    B_LocalizaClick();
}

void TF_PesagemDesossa::B_EncerrarOPClick()
{
    if (!hasCurrentItem())
        return;
    const db::Value id = Q_PesagemDesossa.field(QStringLiteral("ID_TABELA_PCP"));
    if (!desossa::askYesNo(tr("Deseja desativar a Entrada da Produção da O.P. %1 ? ").arg(id.asString())))
        return;
    const QString situacaoLinha = Q_PesagemDesossa.field(QStringLiteral("SITUACAO_TABELA_PCP")).asString();
    // Another program may have changed the order since the list was read, so its status is queried
    // again. If the row says Iniciada and the server now answers something else, the user is
    // warned, the list is reloaded and nothing is finished. An unchanged order still has to be
    // Iniciada to reach the procedure; an unchanged Programada one gets the error below.
    if (verificaSituacaoOP(id) != situacaoLinha) {
        desossa::showWarning(tr("Atenção!"));
        desossa::showWarning(tr("A OP %1 pode ter sido alterada por outro programa e não está com a situação correta! "
                                "Para prosseguir é necessário atualizar a tela.")
                                 .arg(id.asString()));
        B_LocalizaClick();
        return;
    }
    if (situacaoLinha != QLatin1String("Iniciada")) {
        desossa::showError(tr("Atenção! A O. P. %1 não esta iniciada. Por favor, verifique!").arg(id.asString()));
        return;
    }
    finalizaEntradaProducao(id);
}

void TF_PesagemDesossa::btnPararClick()
{
    // The order is handed over before the stop is activated. 0 stands for no current order, so a
    // stop can also be requested with an empty list, and the id of an earlier stop does not
    // linger.
    F_ControleParadaProducao->setIdTabelaPCP(
        hasCurrentItem() ? Q_PesagemDesossa.field(QStringLiteral("ID_TABELA_PCP")).asInteger() : 0);
    F_ControleParadaProducao->ativaParadaProducao();
}

void TF_PesagemDesossa::b_imprimeClick()
{
    if (!hasCurrentItem())
        return;
    TF_PesagemDesossaImpressao impressao({Q_PesagemDesossa.field(QStringLiteral("CODIGO_EMPRESA")), dataDesossa(),
                                          Q_PesagemDesossa.field(QStringLiteral("ID_ORDEM_PRODUCAO"))},
                                         this);
    desossa::seam().execWindow(impressao);
}

void TF_PesagemDesossa::B_EncerraClick()
{
    if (!hasCurrentItem())
        return;
    const QString situacao = Q_PesagemDesossa.field(QStringLiteral("SITUACAO")).asString();
    // Keeps the status before the closing for the log; with 'P' the text becomes "ENCERRAMENTO
    // MANUAL - SITUACAO ANTERIOR: P ", trailing blank included.
    const QString descricao = QStringLiteral("ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: ") + situacao + QStringLiteral(" ");
    TF_LoginLiberacaoPesagemDesossa login(this);
    desossa::seam().execWindow(login);
    // The dialog result cannot be used here, since the login window also accepts after a refused
    // login. Conected starts as false in this new window, so cancelling ends here as well.
    if (!login.Conected)
        return;
    if (situacao == QLatin1String("A")) {
        desossa::showInformation(tr("Ordem Já Encerrada ou Finalizada Automaticamente!"));
        return;
    }
    // Written on the release login's own connection, with the approver's rights: the log row (the
    // approver as its user, the server's time) and the closing together.
    db::Query encerramento(login.Database_Login,
                           QStringLiteral("SELECT korvo_desossa.encerrar_ordem_producao(:ID_ORDEM_PRODUCAO, :DESCRICAO)"));
    encerramento.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), Q_PesagemDesossa.field(QStringLiteral("ID_ORDEM_PRODUCAO")));
    encerramento.bind(QStringLiteral("DESCRICAO"), descricao);
    encerramento.exec();
}
