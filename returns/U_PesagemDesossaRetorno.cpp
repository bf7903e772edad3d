/*
 * Runs the window that weighs raw material coming back from deboning, stores each return and
 * prints its label. An open session, a product and a scanned or typed label come first:
 * edtEtiquetaExit looks the label up and sets estado.Pesando, and LeituraGenerica ignores scale
 * readings until that flag is set. A stable weight then enables B_ConfirmaClick, which checks,
 * saves, prints and resets the screen for the next label. With protocoloBalancaPrix equal to 1 the
 * sequence differs: the operator asks the scale for a weight and the answering packet confirms.
 * The methods share estado, dadosEtiqueta, liquido and contexto.idOrdemProducao, and the last of
 * these also selects the rows of the grid.
 */
#include "returns/U_PesagemDesossaRetorno.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "entries/U_PesagemDesossa.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "frame/Settings.h"
#include "frame/U_MensagemPadrao.h"
#include "framework/FormSupport.h"
#include "framework/NumEdit.h"
#include "framework/QueryTableModel.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_VerificaSenha.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_Impressao2Via.h"
#include "returns/MensagensRetorno.h"
#include "returns/U_PesagemDesossaRetornoEstorno.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace desossa;
using namespace desossa::returns;
namespace dev = desossa::devices;

namespace {

QString kg(double v)
{
    return FormatFloat(QStringLiteral("###0.000"), v);
}

// Rounds to whole thousandths so that weights are compared and subtracted as integers. Two
// readings that differ only by binary noise, such as 0.3 and 0.1 + 0.2, both become 300.
qint64 milesimos(double v)
{
    return std::llround(v * 1000.0);
}

} // namespace

// Copies the keys that a return needs from the list's current item and its production line. A list
// without a current item, or a line query that is closed or at its end, yields empty values
// instead of an error, so callers must expect nulls in any member.
ContextoRetorno desossa::returns::contextoDaLista(const TF_PesagemDesossa& lista)
{
    ContextoRetorno c;
    auto item = [&](const char* nome) {
        return lista.hasCurrentItem() ? lista.Q_PesagemDesossa.field(QString::fromLatin1(nome)) : db::Value();
    };
    auto linha = [&](const char* nome) {
        return lista.Q_Linha.isOpen() && !lista.Q_Linha.eof() ? lista.Q_Linha.field(QString::fromLatin1(nome))
                                                              : db::Value();
    };
    c.idOrdemProducao = item("ID_ORDEM_PRODUCAO");
    c.codigoProduto = item("CODIGO_PRODUTO");
    c.codigoEmpresa = linha("CODIGO_EMPRESA");
    c.codigoFabrica = linha("CODIGO_FABRICA");
    c.tipoMovimento = linha("TP_MOV_ENTRADA_RETORNO_DES");
    c.especieMovimento = linha("ESPECIE_RELACIONADA");
    c.codigoAlmoxarifado = linha("CODIGO_ALMOXARIFADO_PRODUCAO");
    c.idEnderecoAlmoxarifado = linha("ID_ENDERECO_ALMOXARIFADO");
    return c;
}

// The window lives on the stack for the length of the modal run. Its destructor therefore closes
// the reader port and releases the scale before control returns to the list.
void desossa::returns::abrirRetornoMateriaPrima(TF_PesagemDesossa& lista, const EstacaoRetorno& estacao,
                                                QWidget* parent)
{
    TF_PesagemDesossaRetorno janela(lista, estacao, parent);
    seam().execWindow(janela);
}

TF_PesagemDesossaRetorno::TF_PesagemDesossaRetorno(TF_PesagemDesossa& lista, const EstacaoRetorno& estacao,
                                                   QWidget* parent)
    : TF_BaseForm5(parent), lista_(lista), estacao_(estacao)
{
    setObjectName(QStringLiteral("F_PesagemDesossaRetorno"));
    setWindowTitle(tr("Pesagem Retorno de Matéria-Prima"));
    construirTela();
    balanca = new dev::ConexaoBalanca(estado, this);
    // Frames met inside an operation are dropped (the next one follows); other input waits for it.
    balanca->leituraPropria = [this](double bruto, bool estavel) {
        if (!estacao_.ocupada())
            estacao_.aguardar([=, this] { LeituraGenerica(bruto, estavel); });
    };
    // Passing true marks the call as coming from the scale. B_ConfirmaClick then goes on to save,
    // whereas the same call from the button would only request a weight under this protocol.
    connect(balanca, &dev::ConexaoBalanca::quadroProtocolo1, this,
            [this] { guarded(this, [&] { estacao_.aguardar([this] { B_ConfirmaClick(true); }); }); });
    connect(balanca, &dev::ConexaoBalanca::erroRotinaGenerica, this,
            [](const QString& texto) { showError(tr("Erro na Rotina de Pesagem Genérica. Erro:") + texto); });
    ComPortLeitor = new dev::TComPort(this);
    DataPacketLeitor = new dev::TComDataPacket(this);
    DataPacketLeitor->setComPort(ComPortLeitor);
    connect(DataPacketLeitor, &dev::TComDataPacket::Packet, this,
            [this](const QString& texto) {
                guarded(this, [&] { estacao_.aguardar([this, texto] { leitorPacote(texto); }); });
            });
    // Weights are written with '.' and ',' whatever the locale; FormatFloat does that.
    contexto = contextoDaLista(lista_);
}

// Repeats the shutdown of closeEvent because a window can be destroyed without receiving a close
// event. Pesando is cleared first, so a reading that still arrives during the shutdown is ignored
// by LeituraGenerica.
TF_PesagemDesossaRetorno::~TF_PesagemDesossaRetorno()
{
    estado.Pesando = false;
    fecharLeitor();
    balanca->liberar();
}

const dev::TParametrizacaoPeriferico& TF_PesagemDesossaRetorno::parametroPeriferico() const
{
    return balanca->parametroPeriferico;
}

// Runs from the constructor before balanca exists, so nothing here may call parametroPeriferico
// directly. The slots connected below may depend on it, since they run only after construction.
void TF_PesagemDesossaRetorno::construirTela()
{
    SpeedButton1 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton1"), tr("F1-&Abrir Pesagem"),
                                            tr("Inicia Leitura de Pesos da Balança"));
    btnEstorno = Panel_ToolBar->addButton(QStringLiteral("btnEstorno"), tr("Ctrl+F2-&E&storno"),
                                          tr("Estorna última Pesagem"));
    btnSegundaVia = Panel_ToolBar->addButton(QStringLiteral("btnSegundaVia"), tr("F10-2ª Via"),
                                             tr("Imprimir Segunda Via Etiqueta Garrão"));
    connect(SpeedButton1, &QToolButton::clicked, this, porOperacao([this] { SpeedButton1Click(); }));
    connect(btnEstorno, &QToolButton::clicked, this, porOperacao([this] { btnEstornoClick(); }));
    connect(btnSegundaVia, &QToolButton::clicked, this, porOperacao([this] { btnSegundaViaClick(); }));

    auto* grade = new QGridLayout;
    ClientLayout->addLayout(grade);
    auto rotulo = [&](const QString& texto, int linha, int coluna) {
        grade->addWidget(new QLabel(texto, this), linha, coluna);
    };
    rotulo(tr("Produto:"), 0, 0);
    edtProduto = new QLineEdit(this);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    btnPesquisaProduto = new QToolButton(this);
    btnPesquisaProduto->setText(QStringLiteral("..."));
    lblDescricaoProduto = new QLabel(this);
    grade->addWidget(edtProduto, 0, 1);
    grade->addWidget(btnPesquisaProduto, 0, 2);
    grade->addWidget(lblDescricaoProduto, 0, 3, 1, 3);
    chkEtiqueta = new QCheckBox(tr("<F6>Etiqueta:"), this);
    edtEtiqueta = new QLineEdit(this);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    btnPesquisaEtiqueta = new QToolButton(this);
    btnPesquisaEtiqueta->setText(QStringLiteral("..."));
    grade->addWidget(chkEtiqueta, 1, 0);
    grade->addWidget(edtEtiqueta, 1, 1);
    grade->addWidget(btnPesquisaEtiqueta, 1, 2);
    rotulo(tr("Data Produção:"), 2, 0);
    lblDataProducao = new QLabel(this);
    grade->addWidget(lblDataProducao, 2, 1);
    rotulo(tr("Data Validade:"), 2, 2);
    lblDataValidade = new QLabel(this);
    grade->addWidget(lblDataValidade, 2, 3);
    rotulo(tr("Peso Etiqueta:"), 2, 4);
    lblPesoEtiqueta = new QLabel(this);
    grade->addWidget(lblPesoEtiqueta, 2, 5);
    rotulo(tr("Tara:"), 3, 0);
    edtTara = new TNumEdit(this);
    edtTara->setDecimals(3);
    grade->addWidget(edtTara, 3, 1);
    rotulo(tr("Peças:"), 3, 2);
    spnPecas = new QSpinBox(this);
    // The lower bound of 1 means that a return is never saved with zero pieces, as B_ConfirmaClick
    // passes this value straight to gravarRetorno.
    spnPecas->setRange(1, 9999);
    spnPecas->setValue(1);
    grade->addWidget(spnPecas, 3, 3);
    chkPesagemAutomatica = new QCheckBox(tr("Pesagem Automática"), this);
    grade->addWidget(chkPesagemAutomatica, 3, 4);
    B_Confirma = new QToolButton(this);
    B_Confirma->setText(tr("<F5> - &Confirma"));
    lblLampada = new QLabel(this);
    lblLampada->setFixedSize(16, 16);
    grade->addWidget(B_Confirma, 4, 0);
    grade->addWidget(lblLampada, 4, 1);
    connect(B_Confirma, &QToolButton::clicked, this, porOperacao([this] { B_ConfirmaClick(); }));

    auto* painel = new QGridLayout;
    ClientLayout->addLayout(painel);
    const QString titulos[] = {tr("Peso Bruto"), tr("Tara"), tr("Líquido")};
    // Holds the addresses of the three label members so that one loop can create them and assign
    // them. The order must match titulos, because the index pairs each caption with its value.
    QLabel** valores[] = {&lblPesoBruto, &lblTara, &lblLiquido};
    for (int i = 0; i < 3; ++i) {
        painel->addWidget(new QLabel(titulos[i], this), 0, i);
        *valores[i] = new QLabel(this);
        (*valores[i])->setStyleSheet(QStringLiteral("font-size: 28pt; font-weight: bold"));
        painel->addWidget(*valores[i], 1, i);
    }
    lblPesagemDesativada = new QLabel(tr("Pesagem Desativada"), this);
    lblPesagemDesativada->setAlignment(Qt::AlignCenter);
    lblPesagemDesativada->setStyleSheet(QStringLiteral("font-size: 24pt; color: red"));
    // Covers the same two rows and three columns as the weights. Opening and closing a session
    // therefore has to show or hide this label and fill or clear the weights together.
    painel->addWidget(lblPesagemDesativada, 0, 0, 2, 3);
    lblMensagem = new QLabel(this);
    lblAguardandoPesagem = new QLabel(tr("Aguardando Pesagem..."), this);
    ClientLayout->addWidget(lblMensagem);
    ClientLayout->addWidget(lblAguardandoPesagem);

    Q_Retornos = new QueryTableModel(this);
    // The query expects ID_ORDEM_PRODUCAO, which Atualiza_Grids binds before each open.
    Q_Retornos->setSql(sqlRetornos());
    Q_Retornos->setColumns({QStringLiteral("NUMERO_CAIXA"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("DATA_PRODUCAO"), QStringLiteral("DATA_VALIDADE"),
                            QStringLiteral("PESO"), QStringLiteral("QUANTIDADE")});
    Q_Retornos->setCaption(QStringLiteral("NUMERO_CAIXA"), tr("Número Caixa"));
    Q_Retornos->setCaption(QStringLiteral("DESCRICAO"), tr("Produto"));
    Q_Retornos->setCaption(QStringLiteral("DATA_PRODUCAO"), tr("Produção"));
    Q_Retornos->setCaption(QStringLiteral("DATA_VALIDADE"), tr("Validade"));
    Q_Retornos->setCaption(QStringLiteral("PESO"), tr("Peso Retornado"));
    Q_Retornos->setCaption(QStringLiteral("QUANTIDADE"), tr("Peças"));
    Q_Retornos->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("##,###,##0.000"));
    Q_Retornos->setDisplayFormat(QStringLiteral("QUANTIDADE"), QStringLiteral("##,###,##0"));
    auto* titulo = new QLabel(tr("Pesagem Retorno Produção"), this);
    ClientLayout->addWidget(titulo);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(Q_Retornos);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    ClientLayout->addWidget(DBGrid1, 1);

    // A field's exit step runs once per typed text: leaving it again, or the focus moving while
    // its own messages show, does not repeat it.
    for (auto [campo, saida] : {std::pair{edtProduto, &TF_PesagemDesossaRetorno::edtProdutoExit},
                                std::pair{edtEtiqueta, &TF_PesagemDesossaRetorno::edtEtiquetaExit}})
        connect(campo, &QLineEdit::editingFinished, this, [this, campo, saida] {
            // QLineEdit::setText leaves the modified flag false, so codes filled in by the reader
            // or a search do not start a second lookup; those callers run the exit step
            // themselves. When the station is busy the flag stays set, and the next time editing
            // finishes the step can still run.
            if (!campo->isModified() || estacao_.ocupada())
                return;
            campo->setModified(false);
            guarded(this, [&] { estacao_.aguardar([this, saida] { (this->*saida)(); }); });
        });
    connect(btnPesquisaProduto, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetorno::pesquisarProduto));
    connect(btnPesquisaEtiqueta, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetorno::pesquisarEtiqueta));
    connect(chkEtiqueta, &QCheckBox::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetorno::chkEtiquetaClick));
    resize(900, 650);
}

// Qt can send more than one show event, for instance when a minimized window is restored. The flag
// keeps FormShow from reconnecting the scale and resetting a session in progress.
void TF_PesagemDesossaRetorno::showEvent(QShowEvent* event)
{
    TF_BaseForm5::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    guarded(this, [&] { FormShow(); });
}

void TF_PesagemDesossaRetorno::closeEvent(QCloseEvent* event)
{
    estado.Pesando = false;
    fecharLeitor();
    balanca->liberar();
    TF_BaseForm5::closeEvent(event);
}

// Prepares the window in a fixed order. abrirBalanca must come before the first read of
// parametroPeriferico, which decides the label mode and the Prix behaviour. estadoPesagemFechada
// comes last because atualizarTela writes 0.000 into the weight labels, and a closed session shows
// them blank.
void TF_PesagemDesossaRetorno::FormShow()
{
    edtTara->setValue(estacao_.taraCarrinho);
    Atualiza_Grids();
    abrirBalanca();
    lblMensagem->clear();
    lampada(false);
    Estorno = false;
    PesoMinimoNovaPesagem = 0;
    B_Confirma->setEnabled(false);
    chkPesagemAutomatica->setEnabled(false);
    edtTara->setEnabled(false);
    // Reader type L starts in typed mode, with the label field open for input during a session.
    // Other types start with the field read-only, and chkEtiquetaClick then tries to open the
    // serial reader.
    chkEtiqueta->setChecked(parametroPeriferico().TipoLeitor == QLatin1String("L"));
    chkEtiquetaClick();
    const QString ok = soundFile(QStringLiteral("ok.wav"));
    // An empty path records that the sound file is missing, and SomOK then falls back to the
    // system beep.
    somOk_ = QFile::exists(ok) ? ok : QString();
    atualizarTela();
    nomeTerminal = NomeEstacao();
    estadoPesagemFechada();
}

// Chooses the scale of this station, loads its parameters and connects to it. The parameters are
// loaded and configured even when no connection follows, because the rest of the window depends on
// them.
void TF_PesagemDesossaRetorno::abrirBalanca()
{
    const int empresa = int(contexto.codigoEmpresa.asInteger());
    const QString estacao = NomeEstacao();
    db::Query qry;
    dev::abrirQryBalanca(qry, empresa, estacao);
    // Row 0 is the fallback when the station's preferred item is not in the result. If items 4, 7
    // and 9 are listed and the station asks for 7, linha becomes 1; if it asks for 5, linha stays
    // 0 and item 4 is used.
    int linha = 0;
    for (int r = 0; r < qry.rowCount(); ++r)
        if (qry.value(r, qry.columnIndex(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"))).asInteger() ==
            estacao_.idItemBalanca)
            linha = r;
    qry.setRow(linha);
    const qint64 item = qry.eof() ? 0 : qry.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger();
    balanca->carregarBalanca(empresa, estacao, item);
    // Parameters supplied by the station replace those of balanca. This has to happen before
    // configurarObjBalanca so that the configuration uses the replaced values.
    if (estacao_.parametroPeriferico)
        balanca->parametroPeriferico = *estacao_.parametroPeriferico;
    balanca->configurarObjBalanca();
    if (qry.eof() || parametroPeriferico().TerminalSemPortaSerial != 0)
        return;
    balanca->criarListaBalancas(empresa, estacao);
    balanca->conectarBalanca(int(qry.field(QStringLiteral("INDICE")).asInteger()), double(item));
}

// The caption of the button is the only record of whether a session is open. The text here must
// stay identical, ampersand included, to the one set in SpeedButton1Click, or an open session
// would be taken for a closed one.
bool TF_PesagemDesossaRetorno::pesagemAberta() const
{
    return SpeedButton1->text() == tr("F1-E&ncerrar Pesagem");
}

// Changes only the widgets. Callers that end a running session must also clear Nova_Pesagem and
// Pesando, as SpeedButton1Click does.
void TF_PesagemDesossaRetorno::estadoPesagemFechada()
{
    SpeedButton1->setText(tr("F1-&Abrir Pesagem"));
    SpeedButton1->setStyleSheet(QStringLiteral("color: green"));
    spnPecas->hide();
    lblPesagemDesativada->show();
    for (QLabel* l : {lblPesoBruto, lblTara, lblLiquido})
        l->clear();
    edtProduto->clear();
    edtProduto->setReadOnly(true);
    edtProduto->setStyleSheet(QStringLiteral("background: lightgrey"));
    btnPesquisaProduto->setEnabled(false);
    // Under this protocol a packet from the scale confirms the weight, so automatic confirmation
    // is switched off and locked.
    const bool prix = parametroPeriferico().protocoloBalancaPrix == 1;
    if (prix)
        chkPesagemAutomatica->setChecked(false);
    chkPesagemAutomatica->setEnabled(!prix);
}

// Works as a toggle: the same call closes an open session or opens a closed one.
// comPesagemSuspensa relies on this to stop and later resume a session.
void TF_PesagemDesossaRetorno::SpeedButton1Click()
{
    const bool prix = parametroPeriferico().protocoloBalancaPrix == 1;
    edtTara->setEnabled(true);
    if (!prix)
        chkPesagemAutomatica->setEnabled(true);
    edtEtiqueta->clear();
    edtProduto->clear();
    if (pesagemAberta()) {
        estadoPesagemFechada();
        btnPesquisaEtiqueta->setEnabled(false);
        estado.Nova_Pesagem = false;
        estado.Pesando = false;
    } else {
        SpeedButton1->setText(tr("F1-E&ncerrar Pesagem"));
        SpeedButton1->setStyleSheet(QStringLiteral("color: red"));
        // Nova_Pesagem starts true so that the first stable load counts without the scale having
        // to return to zero. Pesando stays false until a label has been accepted.
        estado.Nova_Pesagem = true;
        estado.Pesando = false;
        spnPecas->show();
        lblPesagemDesativada->hide();
        for (QLabel* l : {lblPesoBruto, lblTara, lblLiquido})
            l->setText(QStringLiteral("0.000"));
        edtProduto->setText(lista_.hasCurrentItem()
                                ? lista_.Q_PesagemDesossa.field(QStringLiteral("CODIGO_PRODUTO")).asString()
                                : QString());
        // Setting the text in code does not emit editingFinished, so the lookup is called
        // explicitly to fill the description and align the order with the product.
        edtProdutoExit();
        edtProduto->setReadOnly(false);
        edtProduto->setStyleSheet(QString());
        btnPesquisaProduto->setEnabled(true);
        btnPesquisaEtiqueta->setEnabled(true);
    }
    // Must follow the caption change, since chkEtiquetaClick asks pesagemAberta whether the label
    // field may be edited.
    chkEtiquetaClick();
}

// Finds the product among the orders that share the current order's ID_TABELA_PCP and makes the
// matching order current. An empty field is ignored. If the product is not found, the description
// is cleared but the order and the grid stay as they were.
void TF_PesagemDesossaRetorno::edtProdutoExit()
{
    const QString codigo = edtProduto->text().trimmed();
    if (codigo.isEmpty())
        return;
    // Sorting on the comparison in descending order puts the current order first, so a product
    // that occurs in several orders does not move the user away needlessly. With orders 7, 9 and
    // 12 and 9 current, the result is 9, 7, 12 and the first row is taken.
    db::Query q(QStringLiteral(R"(
SELECT P.DESCRICAO, PD.ID_ORDEM_PRODUCAO
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_TABELA_PCP = (SELECT O.ID_TABELA_PCP FROM KORVO_PCP.ORDEM_PRODUCAO O
                            WHERE O.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO)
   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
 ORDER BY PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO DESC, PD.ID_ORDEM_PRODUCAO)"));
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), contexto.idOrdemProducao);
    q.bind(QStringLiteral("CODIGO_PRODUTO"), codigo);
    q.open();
    if (q.eof()) {
        showWarning(tr("Produto não Localizado!"));
        lblDescricaoProduto->clear();
        return;
    }
    lblDescricaoProduto->setText(q.field(QStringLiteral("DESCRICAO")).asString());
    // The return belongs to the order item of the product: the list moves to it.
    const qint64 ordem = q.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger();
    db::Query& itens = lista_.Q_PesagemDesossa;
    // A closed list gives -1, which skips the loop. An order that is not among the rows leaves the
    // list where it is, while contexto still changes.
    const int coluna = itens.isOpen() ? itens.columnIndex(QStringLiteral("ID_ORDEM_PRODUCAO")) : -1;
    for (int r = 0; coluna >= 0 && r < itens.rowCount(); ++r)
        if (itens.value(r, coluna).asInteger() == ordem)
            itens.setRow(r);
    contexto.idOrdemProducao = ordem;
    Atualiza_Grids();
}

void TF_PesagemDesossaRetorno::pesquisarProduto()
{
    // Owns a search window only when no shared one exists, and frees it when the method returns.
    // The shared window is borrowed and not deleted here.
    std::unique_ptr<TF_PesquisaGlobal5> propria;
    TF_PesquisaGlobal5* pesquisa = F_PesquisaGlobal5();
    if (!pesquisa) {
        propria = std::make_unique<TF_PesquisaGlobal5>(this);
        pesquisa = propria.get();
    }
    const db::Value codigo =
        pesquisa->Open(QStringLiteral(R"(
SELECT DISTINCT P.CODIGO_PRODUTO "Código", P.DESCRICAO "Descrição"
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_TABELA_PCP = (SELECT O.ID_TABELA_PCP FROM KORVO_PCP.ORDEM_PRODUCAO O
                            WHERE O.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO)
/* Clausula WHERE */
/* Clausula ORDER BY */)"),
                       1, QStringLiteral("Código"), pgWordSearch, 1, 2,
                       {{QStringLiteral("ID_ORDEM_PRODUCAO"), contexto.idOrdemProducao}});
    if (codigo.isNull())
        return;
    edtProduto->setText(codigo.asString());
    edtProdutoExit();
}

// Switches between typed labels and the serial reader. Typed mode closes the port and opens the
// field only during a session; reader mode locks the field and opens the port if the station has a
// serial reader.
void TF_PesagemDesossaRetorno::chkEtiquetaClick()
{
    if (chkEtiqueta->isChecked()) {
        const bool editavel = pesagemAberta();
        edtEtiqueta->setReadOnly(!editavel);
        edtEtiqueta->setStyleSheet(editavel ? QString() : QStringLiteral("background: lightgrey"));
        edtEtiqueta->clear();
        fecharLeitor();
    } else {
        edtEtiqueta->setReadOnly(true);
        edtEtiqueta->setStyleSheet(QStringLiteral("background: lightgrey"));
        abrirLeitor();
    }
    edtEtiqueta->setFocus();
    lblMensagem->clear();
}

void TF_PesagemDesossaRetorno::leitorPacote(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return;
    descartarNulos_ = true;
    edtEtiqueta->setText(codigo);
    edtEtiquetaExit();
    // Drops whatever reached the port while this label was being handled, so a repeated scan is
    // not processed as a new label.
    if (ComPortLeitor->Connected())
        ComPortLeitor->ClearBuffer(true, true);
    descartarNulos_ = false;
}

// Looks up the label and, if it is found, arms the weighing. This is the step that normally lets
// scale readings through, so the reader and the label search both end here.
void TF_PesagemDesossaRetorno::edtEtiquetaExit()
{
    if (edtEtiqueta->text().isEmpty())
        return;
    edtEtiqueta->setText(normalizarEtiqueta(edtEtiqueta->text(), chkEtiqueta->isChecked()));
    CodBarra = edtEtiqueta->text();
    // Readings are blocked before the lookup and its messages, so that no weight is accepted
    // against the previous label.
    estado.Pesando = false;
    const LeituraEtiqueta leitura = lerDadosEtiqueta(CodBarra, contexto.idOrdemProducao);
    dadosEtiqueta = leitura.etiqueta;
    // Warnings are shown whether or not the label was found; only the presence of dadosEtiqueta
    // decides if weighing may start.
    for (const Aviso& a : leitura.avisos)
        mostrarAviso(a, this);
    if (dadosEtiqueta) {
        lblDataProducao->setText(dadosEtiqueta->dataProducao.toString(QStringLiteral("dd/MM/yyyy")));
        lblDataValidade->setText(dadosEtiqueta->dataValidade.toString(QStringLiteral("dd/MM/yyyy")));
        lblPesoEtiqueta->setText(kg(dadosEtiqueta->pesoDesossa));
        // An error flag left from an earlier confirmation keeps readings blocked even though the
        // label data is displayed.
        estado.Pesando = !erro;
        return;
    }
    atualizarTela();
    // Needed after atualizarTela, which moves the focus to the product field.
    edtEtiqueta->setFocus();
}

// Lists the boxes of the current order and product with their weight and the total already
// returned, which is 0 for a box without returns. The chosen serial then goes through the same
// path as a typed label.
void TF_PesagemDesossaRetorno::pesquisarEtiqueta()
{
    if (edtProduto->text().trimmed().isEmpty()) {
        showWarning(tr("É Necessário Informar o Produto!"));
        return;
    }
    std::unique_ptr<TF_PesquisaGlobal5> propria;
    TF_PesquisaGlobal5* pesquisa = F_PesquisaGlobal5();
    if (!pesquisa) {
        propria = std::make_unique<TF_PesquisaGlobal5>(this);
        pesquisa = propria.get();
    }
    const db::Value serial =
        pesquisa->Open(QStringLiteral(R"(
SELECT L.NUMERO_CAIXA "Serial", L.DATA_PRODUCAO "Data Produção", L.DATA_VALIDADE "Data Validade", PD.PESO "Peso",
       (SELECT coalesce(sum(E.PESO_RETORNO), 0) FROM KORVO_PEC.ENTRADA_DESOSSA_RETORNO E
         WHERE E.ID_LOTE_ENTRADA_LIDO = L.ID_LOTE_ENTRADA) "Peso Retornado"
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  JOIN KORVO_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
 WHERE PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
/* Clausula WHERE */
/* Clausula ORDER BY */)"),
                       1, QStringLiteral("Serial"), pgWordSearch, 1, 1,
                       {{QStringLiteral("ID_ORDEM_PRODUCAO"), contexto.idOrdemProducao},
                        {QStringLiteral("CODIGO_PRODUTO"), edtProduto->text().trimmed()}});
    if (serial.isNull())
        return;
    edtEtiqueta->setText(serial.asString());
    edtEtiquetaExit();
}

// Shows each reading and decides whether it may be confirmed. After a confirmed load, Nova_Pesagem
// has to become true again, through a reading at or below the minimum, before another load counts.
// This keeps one load from being weighed twice.
void TF_PesagemDesossaRetorno::LeituraGenerica(double bruto, bool estavel)
{
    if (!estado.Pesando)
        return;
    const double tara = edtTara->Value();
    // Subtracts in thousandths: 25.350 gross and 1.200 tare give 25350 - 1200 = 24150, so liquido
    // is 24.15 without accumulated binary error. It can be negative when the tare exceeds the
    // gross weight.
    liquido = double(milesimos(bruto) - milesimos(tara)) / 1000.0;
    lblPesoBruto->setText(kg(bruto));
    lblTara->setText(QLatin1Char('-') + FormatFloat(QStringLiteral("0.000"), tara));
    lblLiquido->setText(kg(liquido));
    const qint64 b = milesimos(bruto), minimo = milesimos(PesoMinimoNovaPesagem);
    if (estavel) {
        // With a minimum of 0 and Nova_Pesagem false, a stable 25.350 only puts the button at
        // rest. A stable 0.000 then sets the flag, and the next stable 18.000 passes all checks
        // and enables confirmation.
        if (!estado.Nova_Pesagem && (b == 0 || b <= minimo)) {
            estado.Nova_Pesagem = true;
            repousoConfirma();
        }
        if (b <= 0)
            return;
        if (!estado.Nova_Pesagem || b < minimo) {
            repousoConfirma();
            return;
        }
        lampada(true);
        // The button must be enabled before the automatic confirmation, because B_ConfirmaClick
        // saves only if it finds it enabled.
        B_Confirma->setEnabled(true);
        if (chkPesagemAutomatica->isChecked())
            B_ConfirmaClick();
        return;
    }
    // An unstable reading needs to be strictly below the minimum to allow a new weighing. With a
    // minimum of 0, an unstable 0.000 is therefore not enough, while a stable one is.
    if (!estado.Nova_Pesagem && b < minimo)
        estado.Nova_Pesagem = true;
    repousoConfirma();
}

// Under the Prix protocol the button stays enabled at rest, because pressing it is how the
// operator requests a weight. Otherwise it waits for a stable load.
void TF_PesagemDesossaRetorno::repousoConfirma()
{
    const bool prix = parametroPeriferico().protocoloBalancaPrix == 1;
    B_Confirma->setEnabled(prix);
    lampada(prix);
}

void TF_PesagemDesossaRetorno::lampada(bool acesa)
{
    lblLampada->setProperty("acesa", acesa);
    lblLampada->setStyleSheet(acesa ? QStringLiteral("background: lime")
                                    : QStringLiteral("background: grey"));
}

// Either asks the scale for a weight or completes the weighing. Completion validates, saves,
// prints and then resets the screen, and the reset also follows a refusal or an exception.
void TF_PesagemDesossaRetorno::B_ConfirmaClick(bool remetentePacote)
{
    erro = false;
    erro_codigo_barras = false;
    const bool prix = parametroPeriferico().protocoloBalancaPrix == 1;
    if (prix)
        lblAguardandoPesagem->hide();
    if (prix && !remetentePacote) {
        // F5 only asks the scale; its answer confirms.
        if (pesagemAberta()) {
            // Both flags are set before the request so that a reading arriving in response is not
            // ignored by LeituraGenerica.
            estado.Nova_Pesagem = true;
            estado.Pesando = true;
            balanca->solicitarPeso();
        } else {
            ExibeMensagemPadrao(tr("É Necessário abrir a pesagem! "), 27, true);
            erro = erro_codigo_barras = true;
        }
        return;
    }
    // Captured now because the messages and atualizarTela can change the button, and the same
    // answer must govern both the save and the cleanup below.
    const bool habilitado = B_Confirma->isEnabled();
    // Read again at each confirmation, so earlier returns of the same lot count in the check.
    // Without a label the amount is 0, and the null label is passed on to the validation.
    const double jaRetornado = dadosEtiqueta ? pesoRetornado(dadosEtiqueta->idLoteEntrada) : 0;
    if (const auto recusa =
            verificarConfirmacao(edtTara->Value(), edtEtiqueta->text(), edtProduto->text(), liquido,
                                 dadosEtiqueta ? &*dadosEtiqueta : nullptr, jaRetornado)) {
        ExibeMensagemPadrao(recusa->texto, 24, true);
        erro = true;
        erro_codigo_barras = recusa->focarEtiqueta;
    }
    QString sucesso;
    if (habilitado && !Estorno && !erro) {
        try {
            if (!dadosEtiqueta)
                throw std::runtime_error(
                    tr("Etiqueta inválida, ou não Efetuada a Entrada na Desossa!").toStdString());
            // Saving comes first because the printed label is built from the stored record g. An
            // exception in either step leaves sucesso empty, so no success message appears.
            const RetornoGravado g = gravarRetorno(contexto, *dadosEtiqueta, liquido, spnPecas->value(),
                                                   edtTara->Value(), nomeTerminal);
            labels::TGeraEtiquetaTesteira::CriarEtq(etiquetaRetorno(*dadosEtiqueta, g, contexto.codigoEmpresa,
                                                                    estacao_.portaImpressora, nomeTerminal));
            sucesso = tr("Etiqueta : ") + edtEtiqueta->text() + tr(". Peso Liquido: ") +
                      FormatFloat(QStringLiteral("0.00"), liquido) + tr(", Gravada com Sucesso");
        } catch (const std::exception& e) {
            ExibeMensagemPadrao(exceptionText(e), 12, true);
            atualizarTela();
        }
    }
    if (habilitado && !Estorno) {
        repousoConfirma();
        estado.Nova_Pesagem = false;
        SomOK();
        edtEtiqueta->clear();
        if (erro_codigo_barras ||
            (edtEtiqueta->isVisible() && edtEtiqueta->isEnabled() && !edtEtiqueta->isReadOnly() &&
             parametroPeriferico().TipoLeitor == QLatin1String("L")))
            edtEtiqueta->setFocus();
    }
    // Discards dadosEtiqueta, so one label reading serves one weighing and a further weighing
    // needs the label read again.
    atualizarTela();
    estado.Pesando = false;
    Atualiza_Grids();
    // Shown after the refresh, which clears the message line.
    lblMensagem->setText(sucesso);
}

// Returns the screen to the state before a label: no label data, zero weights and both weighing
// flags off. Callers that want a session running must set Nova_Pesagem again afterwards.
void TF_PesagemDesossaRetorno::atualizarTela()
{
    Atualiza_Grids();
    dadosEtiqueta.reset();
    lblDataProducao->clear();
    lblDataValidade->clear();
    lblPesoEtiqueta->clear();
    edtProduto->setFocus();
    erro = false;
    estado.Pesando = false;
    estado.Nova_Pesagem = false;
    lblPesoBruto->setText(QStringLiteral("0.000"));
    lblTara->setText(QStringLiteral("0.000"));
    lblLiquido->setText(QStringLiteral("0.000"));
    lblLiquido->setStyleSheet(QStringLiteral("font-size: 28pt; font-weight: bold; color: lime"));
    // Zeroed so that a later confirmation cannot pick up the weight of the previous load.
    liquido = 0;
    if (parametroPeriferico().protocoloBalancaPrix == 1) {
        B_Confirma->setEnabled(true);
        lampada(true);
        // Holds the calling thread for three seconds at every reset under this protocol, and the
        // waiting text appears only after the pause.
        QThread::msleep(3000);
        lblAguardandoPesagem->show();
    } else {
        B_Confirma->setEnabled(false);
        lampada(false);
        lblAguardandoPesagem->hide();
    }
    lblMensagem->clear();
}

// Reloads the returns of the current order and selects the first row, so the reprint command has a
// row to work on. A selection made by the user is lost.
void TF_PesagemDesossaRetorno::Atualiza_Grids()
{
    Q_Retornos->setParam(QStringLiteral("ID_ORDEM_PRODUCAO"), contexto.idOrdemProducao);
    Q_Retornos->open();
    if (Q_Retornos->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TF_PesagemDesossaRetorno::SomOK()
{
    if (somOk_.isEmpty())
        QApplication::beep();
    else
        seam().playSound(somOk_);
}

// Does nothing unless the station has reader type S and the port is closed, so repeated calls are
// harmless.
void TF_PesagemDesossaRetorno::abrirLeitor()
{
    if (parametroPeriferico().TipoLeitor == QLatin1String("S") && !ComPortLeitor->Connected())
        dev::abrirPortaLeitor(*ComPortLeitor, *DataPacketLeitor, parametroPeriferico());
}

void TF_PesagemDesossaRetorno::fecharLeitor()
{
    if (ComPortLeitor->Connected())
        ComPortLeitor->Close();
}

// Runs an action with the weighing session closed and reopens it afterwards only if it was open
// before. The cleanup sits in a scope guard, so it also runs when the action returns early or
// throws.
void TF_PesagemDesossaRetorno::comPesagemSuspensa(const std::function<void()>& acao)
{
    fecharLeitor();
    const bool reabrir = pesagemAberta();
    if (reabrir)
        SpeedButton1Click();
    auto depois = qScopeGuard([&] {
        abrirLeitor();
        // Has to precede the reopening, because it clears Nova_Pesagem and SpeedButton1Click sets
        // it to true again.
        atualizarTela();
        if (reabrir)
            SpeedButton1Click();
    });
    acao();
}

void TF_PesagemDesossaRetorno::btnSegundaViaClick()
{
    // A missing current row becomes -1 and fails the range check below, so an empty grid ends with
    // a message before the session is suspended.
    const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    if (linha < 0 || linha >= Q_Retornos->rowCount()) {
        ExibeMensagemPadrao(tr("ATENÇÃO! Não existe(m) pesagem(s) para esta operação."), 24, true);
        return;
    }
    // A reprint needs a login, then the permission of that user, then an accepted dialog. Leaving
    // at any of these steps prints nothing and still resumes the session.
    comPesagemSuspensa([&] {
        TF_VerificaSenha login(this);
        seam().execWindow(login);
        if (!login.Conectou)
            return;
        if (!permiteSegundaVia(login.Usuario->text())) {
            ExibeMensagemPadrao(
                tr("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no "
                   "cadastro de funcionário!"),
                27, true);
            return;
        }
        db::Query& q = Q_Retornos->query();
        // Places the query on the row chosen before the dialogs, since etiquetaSegundaVia receives
        // the query itself and not a copy of the row.
        q.setRow(linha);
        labels::TF_Impressao2Via dialogo(this);
        dialogo.idLoteEntrada = q.field(QStringLiteral("ID_LOTE_ENTRADA"));
        if (seam().execWindow(dialogo) != QDialog::Accepted)
            return;
        const labels::TEtiqueta etiqueta = etiquetaSegundaVia(q, dialogo.idLoteEntrada, contexto.codigoEmpresa,
                                                              estacao_.portaImpressora, nomeTerminal);
        // Recorded with the rights of the user who logged in for it; the job only prints.
        if (etiqueta.imprimeTesteira)
            registrarSegundaVia(login.Database_Login, dialogo.idLoteEntrada,
                                db::Value(dialogo.edtMotivo->text().trimmed().toDouble()), nomeTerminal);
        // Comes after the registration, so an exception there stops the print.
        labels::TGeraEtiquetaTesteira::CriarEtq(etiqueta);
    });
}

void TF_PesagemDesossaRetorno::btnEstornoClick()
{
    // The Ctrl+F2 shortcut calls this method without going through the button, so the disabled
    // state has to be checked here as well.
    if (!btnEstorno->isEnabled())
        return;
    if (Q_Retornos->rowCount() == 0) {
        ExibeMensagemPadrao(tr("ATENÇÃO! Não existe(m) pesagem(s) para esta operação."), 24, true);
        return;
    }
    comPesagemSuspensa([&] {
        TF_PesagemDesossaRetornoEstorno janela(*this);
        seam().execWindow(janela);
    });
}

// Entry point for commands given by the user, which start as an operation through iniciar. Scale
// packets, reader input and field exits use aguardar instead.
void TF_PesagemDesossaRetorno::operacao(const std::function<void()>& acao)
{
    guarded(this, [&] { estacao_.iniciar(acao); });
}

// Wraps an action as a slot. The closure owns the moved function, so it stays valid for as long as
// the connection exists.
std::function<void()> TF_PesagemDesossaRetorno::porOperacao(std::function<void()> acao)
{
    return [this, acao = std::move(acao)] { operacao(acao); };
}

// Maps the function keys to the same methods as the buttons. A handled key returns true even when
// its condition fails and nothing runs, so it does not reach the base form.
bool TF_PesagemDesossaRetorno::FormKeyPress(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_F1:
        operacao([&] { SpeedButton1Click(); });
        return true;
    case Qt::Key_F2:
        if (ctrl)
            operacao([&] { btnEstornoClick(); });
        else
            chkEtiqueta->setFocus();
        return true;
    case Qt::Key_F3:
        // The focused field picks the search: labels from the label field, products from the
        // product field if its search button is enabled. With the focus elsewhere, F3 does
        // nothing.
        if (edtEtiqueta->hasFocus())
            operacao([&] { pesquisarEtiqueta(); });
        else if (edtProduto->hasFocus() && btnPesquisaProduto->isEnabled())
            operacao([&] { pesquisarProduto(); });
        return true;
    case Qt::Key_F5:
        if (B_Confirma->isEnabled())
            operacao([&] { B_ConfirmaClick(); });
        return true;
    case Qt::Key_F6:
        operacao([&] {
            // toggle does not emit clicked, the signal that chkEtiquetaClick is connected to, so
            // the method is called explicitly.
            chkEtiqueta->toggle();
            chkEtiquetaClick();
        });
        return true;
    case Qt::Key_F8:
        edtTara->setFocus();
        return true;
    case Qt::Key_F10:
        if (btnSegundaVia->isVisible())
            operacao([&] { btnSegundaViaClick(); });
        return true;
    default:
        return TF_BaseForm5::FormKeyPress(event);
    }
}
