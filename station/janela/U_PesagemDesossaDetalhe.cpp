/*
 * Connects the weighing window's controls, scale and code reader to the station's operations, and
 * loads what they need when the window is first shown. The constructor creates the devices and
 * connects the signals; FormShow() then takes the entry list's rows into lista and the settings
 * into dados, and selects the entry mode. Buttons that start an operation are refused while
 * another runs, whereas codes and weights from the devices wait for its end. exibirDecisao()
 * carries results back to the operator as sounds, messages and focus. The ports are closed in
 * done() and released in the destructor.
 */
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "entries/U_ControleParadaProducao.h"
#include "entries/U_PesagemDesossa.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "frame/Settings.h"
#include "frame/U_Mensagem.h"
#include "frame/U_MensagemPadrao.h"
#include "framework/NumEdit.h"
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_PortaImpressao.h"
#include "station/confirmacao/Confirmacao.h"
#include "station/estacao/ConsultasEstacao.h"
#include "station/abertura/Teclas.h"
#include "station/janela/U_PesagemDesossaLeituraEtiqueta.h"
#include "station/leitura/LeituraSql.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace desossa::station;
using desossa::FormatFloat;
namespace dev = desossa::devices;

namespace {

// Runs a handler when a control loses the focus (the Parts' exit events). The station runs it
// as an operation of its own; a focus moved by a running operation runs nothing.
class AoSair : public QObject {
public:
    // The watched field is the filter's parent, so Qt deletes the two together and the bare new in
    // ligarSinais() needs no owner.
    AoSair(QWidget* campo, Estacao& estacao, std::function<void()> acao)
        : QObject(campo), estacao_(estacao), acao_(std::move(acao))
    {
        campo->installEventFilter(this);
    }

protected:
    // Returning false lets the field handle the focus loss itself. The two excluded reasons are
    // those Qt gives when another window is activated and when a popup, such as a menu, opens.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Leaving for another control of the window, not a message window taking the focus.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            desossa::guarded(parent(), [this] { estacao_.sair(acao_); });
        return false;
    }

private:
    Estacao& estacao_;
    std::function<void()> acao_;
};

} // namespace

// The queries only receive their SQL here; FormShow() binds and opens them once the list's row is
// known. The list must outlive this window, which goes on using it through lista_, for instance in
// b_pararClick().
TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(TF_PesagemDesossa& listaEntrada, QWidget* parent)
    : TCF_PesagemDesossaDetalhe(parent), estacao(*this), Q_OrdemProducao(QString::fromUtf8(consultas::sqlOrdemProducao)),
      Q_Funcionario(QString::fromUtf8(consultas::sqlFuncionario)),
      Q_Parametros(QString::fromUtf8(consultas::sqlParametros)),
      Q_ParametrosVendas(QString::fromUtf8(consultas::sqlParametrosVendas)),
      Q_ParametroNumeroEtiqueta(QString::fromUtf8(consultas::sqlParametroNumeroEtiqueta)),
      Q_Especie(QString::fromUtf8(consultas::sqlEspecie)),
      Q_SiglaTipificacao(QString::fromUtf8(consultas::sqlSiglaTipificacao)),
      Q_QualidadeCarcaca(QString::fromUtf8(consultas::sqlQualidadeCarcaca)),
      Q_Enderecamento(QString::fromUtf8(consultas::sqlEnderecamento)), lista_(listaEntrada)
{
    setObjectName(QStringLiteral("F_PesagemDesossaDetalhe"));
    setWindowTitle(tr("Detalhes Entrada Produção"));
    // "&Novo" and "&Grava" of the base do nothing here.
    for (QToolButton* b : {B_Novo, B_Grava})
        b->hide();
    for (QAction* a : {Novo1, Grava1})
        a->setEnabled(false);

    estado.vUltimoCodigoBarraConfirmado.clear();
    estado.PastaTemp = dev::pastaTemporaria();
    F_PesagemQuarteioImpressora = new desossa::labels::TF_PesagemQuarteioImpressora(this);
    balanca = new dev::ConexaoBalanca(estado, this);
    Label8->setText(QStringLiteral("0"));
    estado.id_tabela_pcp_tendal = 0;

    ComPortLeitor = new dev::TComPort(this);
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    DataPacketLeitor = new dev::TComDataPacket(this);
    DataPacketLeitor->setObjectName(QStringLiteral("DataPacketLeitor"));
    // Comes last because it connects to balanca, ComPortLeitor and DataPacketLeitor, which must
    // exist by then.
    ligarSinais();
}

TF_PesagemDesossaDetalhe::~TF_PesagemDesossaDetalhe()
{
    // A window deleted without being closed never passes through done(), so the ports are released
    // here, while the device objects still exist.
    fecharPortas();
}

void TF_PesagemDesossaDetalhe::ligarSinais()
{
    using desossa::guardedSlot;
    // Qt emits idClicked for clicks, including click() from code, but not for setChecked(). The
    // mode held in estado is stored as the previous one before cxRadioGroup1Click() handles the
    // new choice.
    connect(grupoFormaEntrada, &QButtonGroup::idClicked, this, [this](int) {
        desossa::guarded(this, [&] {
            estado.indexFormaEntradaAntigo = int(estado.forma);
            cxRadioGroup1Click();
        });
    });
    // The buttons that start an operation are refused while another one runs.
    connect(SpeedButton10, &QToolButton::clicked, this, pelaEstacao([this] { SpeedButton10Click(); }));
    connect(B_Confirma, &QToolButton::clicked, this, pelaEstacao([this] { B_ConfirmaClick(); }));
    connect(SpeedButton9, &QToolButton::clicked, this,
            [this] { desossa::guarded(this, [&] { selecionar(Edit3); }); });
    connect(SpeedButton8, &QToolButton::clicked, this,
            [this] { desossa::guarded(this, [&] { selecionar(DBLookupComboBox1); }); });
    connect(SpeedButton7, &QToolButton::clicked, this,
            [this] { desossa::guarded(this, [&] { selecionar(DBLookupComboBox2); }); });
    connect(SpeedButton6, &QToolButton::clicked, this,
            [this] { desossa::guarded(this, [&] { selecionar(DBLookupComboBox3); }); });
    connect(SpeedButton13, &QToolButton::clicked, this,
            [this] { desossa::guarded(this, [&] { selecionar(Edit4); }); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { Edit2->setFocus(); });
    // A click passes true here, while FormShow() calls the same handler with its default argument.
    connect(SpeedButton4, &QToolButton::clicked, this, pelaEstacao([this] { SpeedButton4Click(true); }));
    connect(SpeedButton2, &QToolButton::clicked, this, pelaEstacao([this] { SpeedButton2Click(true); }));
    connect(SpeedButton11, &QToolButton::clicked, this, pelaEstacao([this] { SpeedButton11Click(); }));
    connect(btnEstornarEtiquetas, &QToolButton::clicked, this,
            pelaEstacao([this] { btnEstornarEtiquetasClick(); }));
    connect(b_parar, &QToolButton::clicked, this, pelaEstacao([this] { b_pararClick(); }));
    // activated comes only from a choice by the user, so filling the combo and setting its index
    // in FormShow() does not run the handler.
    connect(cmbBalanca, &QComboBox::activated, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::cmbBalancaClick));
    connect(B_ConfLeitor, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::B_ConfLeitorClick));
    connect(B_Impressora, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::B_ImpressoraClick));
    connect(btnRetornarMateriaPrima, &QToolButton::clicked, this,
            pelaEstacao([this] { btnRetornarMateriaPrimaClick(); }));
    connect(btnCarregarGRF, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::btnCarregarGRFClick));
    connect(ChkPesagemManual, &QCheckBox::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::ChkPesagemManualClick));
    // clicked, unlike toggled, is not emitted by setChecked(), so FormShow() has to call
    // cbGancheiraClick() itself to bring the window in line with the box.
    connect(cbGancheira, &QCheckBox::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::cbGancheiraClick));
    connect(CheckBox2, &QCheckBox::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::CheckBox2Click));
    connect(Timer1, &QTimer::timeout, this, guardedSlot(this, &TF_PesagemDesossaDetalhe::Timer1Timer));
    new AoSair(Edit2, estacao, [this] { Edit2Exit(); });
    new AoSair(nEdtQtdManual, estacao, [this] { nEdtQtdManualExit(); });
    new AoSair(Edit3, estacao, [this] { Edit3Exit(); });
    new AoSair(Edit4, estacao, [this] { Edit4Exit(); });
    new AoSair(NumEdit1, estacao, [this] { NumEdit1Exit(); });
    new AoSair(edtTaraGancheira, estacao, [this] { edtTaraGancheiraExit(); });
    new AoSair(edtVaras, estacao, [this] { edtVarasExit(); });
    ligarSelecao();
    // The keyboard-wedge reader types the code into the label field and ends it with Enter.
    new AoSair(Edit6, estacao, [this] { Edit6Exit(); });
    ligarLeitura();
    // A code read while an operation runs waits for its end.
    connect(DataPacketLeitor, &dev::TComDataPacket::Packet, this, [this](const QString& pacote) {
        // With descartarNulos_ set, null characters are taken out of a copy, as the packet itself
        // is const; otherwise the code goes on as it was read.
        desossa::guarded(this, [&] {
            estacao.lerCodigo(descartarNulos_ ? QString(pacote).remove(QChar(0)) : pacote);
        });
    });
    // Drops what the port still holds when it opens; a code left from before could otherwise
    // arrive as a fresh reading.
    connect(ComPortLeitor, &dev::TComPort::afterOpen, this,
            [this] { ComPortLeitor->ClearBuffer(true, true); });
    // Runs after each abrir(), so SpeedButton11 can be used only when that opening left rows in
    // the grid.
    connect(DS_Principal, &GradePesagens::opened, this,
            [this] { SpeedButton11->setEnabled(DS_Principal->rowCount() > 0); });

    // A callback rather than a copy: the scale gets the window's values as they are when it asks,
    // not as they were at setup.
    balanca->contexto = [this] { return contextoPesagem(); };
    connect(balanca, &dev::ConexaoBalanca::pesoLido, this,
            [this](double bruto, double liquido, dev::CorPeso cor) { exibirPeso(bruto, liquido, int(cor)); });
    // Both labels are emptied, because an old figure would look like a live reading.
    connect(balanca, &dev::ConexaoBalanca::semLeitura, this, [this] {
        Label8->clear();
        Label22->clear();
    });
    connect(balanca, &dev::ConexaoBalanca::confirmaHabilitado, B_Confirma, &QWidget::setEnabled);
    // A weight captured while an operation runs is taken after it.
    connect(balanca, &dev::ConexaoBalanca::capturado, this, [this](double peso) {
        // The weight is captured by value, since the action may run after this slot has returned.
        desossa::guarded(this, [&] { estacao.aguardar([this, peso] { capturar(peso); }); });
    });
    connect(balanca, &dev::ConexaoBalanca::quadroProtocolo1, this, [this] {
        // The true sets this confirmation, which starts at the scale, apart from the button's,
        // which passes no argument.
        desossa::guarded(this, [&] { estacao.aguardar([this] { B_ConfirmaClick(true); }); });
    });
    connect(balanca, &dev::ConexaoBalanca::erroRotinaGenerica, this, [](const QString& texto) {
        desossa::showError(tr("Erro na Rotina de Pesagem Genérica. Erro:") + texto);
    });
}

// Takes the rows the list is on at this moment, so the list must already stand on the item to be
// weighed. FormShow() calls it before anything that reads lista.
void TF_PesagemDesossaDetalhe::lerLista()
{
    lista.item = Registro::daLinhaAtual(lista_.Q_PesagemDesossa);
    lista.linha = Registro::daLinhaAtual(lista_.Q_Linha);
    lista.parametros = Registro::daLinhaAtual(lista_.Q_Parametros);
    lista.parametroBalanca = Registro::daLinhaAtual(lista_.Q_Parametro_Balanca);
    lista.dataDesossa = lista_.dataDesossa();
    lista.NomeTerminal = lista_.NomeTerminal;
    lista.AliasTerminal = lista_.AliasTerminal;
    lista.UsandoLocalProducao = lista_.UsandoLocalProducao;
    lista.LocalProducao = lista_.LocalProducao;
    // No process selected (index -1) becomes 0, the same value that FormShow() binds for a line
    // without production stages.
    lista.idProcesso = lista_.cmbProcessos->currentIndex() >= 0
                           ? db::Value(lista_.cmbProcessos->currentData().toLongLong())
                           : db::Value(0);
    lista.v_utiliza_rendimento = lista_.v_utiliza_rendimento;
    lista.parametro_balanca = lista_.parametro_balanca;
    lista.numero_decimais = lista_.numero_decimais;
    // Must follow the assignment of lista.linha above. FormShow() binds this company to its
    // settings queries and loads the scale with it.
    dados.codigoEmpresa = lista.linha.campo(QStringLiteral("CODIGO_EMPRESA"));
}

// The stages depend on each other: the list's rows, then the company's settings and devices, then
// the operator's permissions, the entry mode they allow, and finally the fields of the item. A new
// step belongs after the one that fills the values it reads.
void TF_PesagemDesossaDetalhe::FormShow()
{
    TCF_PesagemDesossaDetalhe::FormShow();
    if (aberta_)
        return;
    // Set before the work starts, so that showing the window again, even during the setup, neither
    // repeats it nor resets a weighing under way.
    aberta_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    lerLista();
    const db::Value empresa = dados.codigoEmpresa;
    const int codigoEmpresa = int(empresa.asInteger());

    estado.vTaraCarretilha = 0;
    estado.ValidandoPallet = estado.vLendoPallet = false;
    btnOp->hide();
    const qint64 controlaTerminal =
        lista.parametros.campo(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).asInteger();
    Q_OrdemProducao.bind(QStringLiteral("ID_LINHA_PRODUCAO"),
                         lista.linha.campo(QStringLiteral("ID_LINHA_PRODUCAO")));
    Q_OrdemProducao.bind(QStringLiteral("DATA_DESOSSA"), lista.dataDesossa);
    Q_OrdemProducao.bind(QStringLiteral("TERMINAL"), lista.NomeTerminal);
    Q_OrdemProducao.bind(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), controlaTerminal);
    Q_OrdemProducao.bind(QStringLiteral("ID_PROCESSO"),
                         lista.linha.campo(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).asInteger() == 1
                             ? lista.idProcesso
                             : db::Value(0));
    Q_OrdemProducao.open();
    // For now this is the query's first row; the loop that fills cmbOrdemProducao further down
    // replaces it with the item's own order.
    dados.ordem = Registro::daLinhaAtual(Q_OrdemProducao);
    lblTerminal->setVisible(controlaTerminal != 0);
    txtTerminal->setVisible(controlaTerminal != 0);
    txtTerminal->setText(lista.AliasTerminal);
    Label28->hide();
    Panel_Etiqueta->hide();
    Timer1->stop();
    estado.codigoProdutoOld = 0;

    abertura::lerConfiguracao(estado, empresa);
    estado.vTaraBalancim = 0;
    estado.v_apuracao_quantidade_expedida = 0;
    estado.v_tipo_classificacao = QStringLiteral("CSO");

    dev::abrirQryBalanca(qryBalanca, codigoEmpresa, lista.NomeTerminal);
    cmbBalanca->clear();
    for (qryBalanca.first(); !qryBalanca.eof(); qryBalanca.next())
        cmbBalanca->addItem(qryBalanca.field(QStringLiteral("DESCRICAO_BALANCA")).asString());
    // The loop left the query at its end. Back on the first row, eof() below is true only when the
    // station has no scales, and item id 0 is passed then.
    qryBalanca.first();
    cmbBalanca->setCurrentIndex(qryBalanca.isEmpty() ? -1 : 0);
    ajustarSeletorBalanca();
    balanca->carregarBalanca(
        codigoEmpresa, lista.NomeTerminal,
        qryBalanca.eof() ? 0 : qryBalanca.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger());
    balanca->definirDelimitadores();
    balanca->rotinaFixa = abertura::rotinaFixa(lista);
    if (parametroPeriferico().TerminalSemPortaSerial == 0)
        abrirLeitorSerial();
    balanca->criarListaBalancas(codigoEmpresa, lista.NomeTerminal);

    for (db::Query* q : {&Q_Parametros, &Q_ParametrosVendas, &Q_ParametroNumeroEtiqueta}) {
        q->bind(QStringLiteral("CODIGO_EMPRESA"), empresa);
        q->open();
    }
    dados.parametros = Registro::daLinhaAtual(Q_Parametros);
    dados.parametrosVendas = Registro::daLinhaAtual(Q_ParametrosVendas);
    dados.parametroNumeroEtiqueta = Registro::daLinhaAtual(Q_ParametroNumeroEtiqueta);
    Q_Enderecamento.bind(QStringLiteral("CODIGO_ALMOXARIFADO"),
                         lista.linha.campo(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    abrirLookUp(Q_Enderecamento, DBLookupComboBox4, QStringLiteral("BUSCA"));
    estado.Usuario_conectado = desossa::UsuarioBanco();
    Q_Funcionario.bind(QStringLiteral("USUARIO"), estado.Usuario_conectado);
    Q_Funcionario.open();
    dados.funcionario = Registro::daLinhaAtual(Q_Funcionario);
    // Must precede modosAbertura(), which weighs these permissions against the line's default
    // mode.
    permissoes = abertura::PermissoesOperador::de(dados.funcionario);

    // No mode comes before the first one; from then on each click stores the mode being left.
    estado.indexFormaEntradaAntigo = -1;
    const abertura::ModosAbertura modos =
        abertura::modosAbertura(lista.linha.campo(QStringLiteral("FORMA_ENTRADA_PADRAO")).asString(),
                                !lista.item.campo(QStringLiteral("DATA_ABATE")).isNull(), permissoes,
                                parametroPeriferico().protocoloBalancaPrix == 1);
    F_PesagemQuarteioImpressora->ComboBox1->setCurrentIndex(0);
    rbFormaEntrada[int(FormaEntrada::Manual)]->setEnabled(modos.manualHabilitado);
    selecionarFormaEntrada(modos.forma);
    CheckBox1->setVisible(modos.pesagemAutomatica);
    CheckBox1->setChecked(modos.pesagemAutomatica);

    // Keeps the maximum at 1 or more: a stored 0 gives 1, a stored 12 gives 12.
    SpinGancheira->setMaximum(
        std::max<int>(1, int(dados.parametros.campo(QStringLiteral("PECAS_MAXIMA_GANCHEIRA")).asInteger())));
    // Works only once abrirLookUp() has filled the combo. An address that is not among its items
    // gives -1, which leaves the combo without a choice.
    const int endereco = DBLookupComboBox4->findData(
        lista.linha.campo(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).toVariant());
    DBLookupComboBox4->setCurrentIndex(endereco);
    estado.AtualizouOrdem = false;
    SpeedButton10->setEnabled(false);

    iniciarTaras();
    B_Confirma->setEnabled(false);
    SpeedButton4Click();

    Q_Especie.bind(QStringLiteral("CODIGO_EMPRESA"), empresa);
    Q_Especie.bind(QStringLiteral("USUARIO"), estado.Usuario_conectado);
    Q_Especie.bind(QStringLiteral("UTILIZA_RENDIMENTO"), estado.utiliza_rendimento);
    Q_Especie.bind(QStringLiteral("ORIGEM"), lista.item.campo(QStringLiteral("ORIGEM")));
    Q_Especie.bind(QStringLiteral("ID_FAMILIA"), lista.item.campo(QStringLiteral("ID_FAMILIA")));
    abrirLookUp(Q_Especie, DBLookupComboBox1, QStringLiteral("DESCRICAO"));
    abrirLookUp(Q_SiglaTipificacao, DBLookupComboBox2, QStringLiteral("SIGLA"));
    abrirLookUp(Q_QualidadeCarcaca, DBLookupComboBox3, QStringLiteral("DESCRICAO"));

    abrirPrincipal();
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        c->setEnabled(true);
    // Edit4 and its two buttons are usable only when utiliza_rendimento is 1. The focus follows
    // the same test, so it does not land on a disabled field.
    const bool rendimento = estado.utiliza_rendimento == 1;
    for (QWidget* w : {static_cast<QWidget*>(Edit4), static_cast<QWidget*>(SpeedButton12),
                       static_cast<QWidget*>(SpeedButton13)})
        w->setEnabled(rendimento);
    (rendimento ? Edit4 : Edit3)->setFocus();
    // The text "0" counts as no lot, just like null, and leaves the lot fields as they are.
    if (lista.item.campo(QStringLiteral("NUMERO_LOTE")).asString() != QLatin1String("0") &&
        !lista.item.campo(QStringLiteral("NUMERO_LOTE")).isNull()) {
        Edit4->setText(lista.item.campo(QStringLiteral("NUMERO_LOTE")).asString());
        Label16->setText(lista.item.campo(QStringLiteral("DESCRICAO_LOTE")).asString());
        estado.id_parametro_lote = lista.item.campo(QStringLiteral("ID_PARAMETRO_LOTE")).asFloat();
    }
    F_PesagemQuarteioImpressora->carregarPortaEstacao();

    AtualizaGrids();
    SpeedButton4Click();
    cxRadioGroup1Click();
    // A blocked station stops here, so the order combo, the piece number and the label layout stay
    // unset.
    if (bloqueada_)
        return;

    const abertura::RegrasProduto regras = abertura::regrasCampoProduto(estado.versaoControleEstoque, lista);
    cxRadioGroup1->setVisible(regras.seletorForma);
    lblFormaEntrada->setVisible(regras.seletorForma);
    if (regras.loteSomenteLeitura) {
        Edit4->setReadOnly(true);
        Edit4->setStyleSheet(QStringLiteral("background: palette(button)"));
        SpeedButton12->setEnabled(false);
    }
    // Manter leaves the field as it was. Otherwise the field, its background and its button change
    // together, so that a read-only field also looks like one.
    if (regras.produto != abertura::CampoProduto::Manter) {
        const bool editavel = regras.produto == abertura::CampoProduto::Editavel;
        Edit3->setReadOnly(!editavel);
        Edit3->setStyleSheet(editavel ? QString() : QStringLiteral("background: palette(button)"));
        SpeedButton1->setEnabled(editavel);
        // isVisibleTo() tells whether the box would show along with the window, so the test also
        // holds while the window itself is not on screen yet.
        if (editavel && estado.versaoControleEstoque == 2 && CheckBox1->isVisibleTo(this)) {
            CheckBox1->setEnabled(true);
            CheckBox1->setChecked(false);
        }
    }
    pnlMensagem->hide();
    DS_Principal->setCaption(QStringLiteral("ETIQUETA_RASTREABILIDADE"),
                             lista.item.campo(QStringLiteral("OPERACAO")).asString() != QLatin1String("R")
                                 ? tr("Etiqueta Rastreabilidade")
                                 : tr("Etiqueta Reprocesso"));

    cmbOrdemProducao->clear();
    int atual = -1;
    const qint64 idOrdem = lista.item.campo(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger();
    for (Q_OrdemProducao.first(); !Q_OrdemProducao.eof(); Q_OrdemProducao.next()) {
        cmbOrdemProducao->addItem(Q_OrdemProducao.field(QStringLiteral("DESCRICAO_OP")).asString(),
                                  Q_OrdemProducao.field(QStringLiteral("ID_ORDEM_PRODUCAO")).toVariant());
        if (Q_OrdemProducao.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger() == idOrdem)
            atual = Q_OrdemProducao.row();
    }
    // If the item's order is row 2 of 4, the query moves to row 2. If it is not among them, atual
    // stays -1: the query goes to row 4, past the last, and the combo shows no choice. dados.ordem
    // is read again from that position just below.
    Q_OrdemProducao.setRow(atual >= 0 ? atual : Q_OrdemProducao.rowCount());
    cmbOrdemProducao->setCurrentIndex(atual);
    dados.ordem = Registro::daLinhaAtual(Q_OrdemProducao);
    txtOrdemProducao->setText(dados.ordem.campo(QStringLiteral("ID_TABELA_PCP")).asString());
    // The piece number is the list row's item's, so it is read once that item is the current one.
    Edit1->setText(QString::number(AtualizaNumeroCarcaca()));

    estado.nomeTerminal = desossa::NomeEstacao();
    AtualizaGrids();
    const bool retorno = lista.linha.campo(QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA")).asInteger() == 1;
    btnRetornarMateriaPrima->setVisible(retorno);
    btnRetornarMateriaPrima->setEnabled(retorno);
    pnlParar->setVisible(lista.parametros.campo(QStringLiteral("UTILIZA_CONTROLE_PARADAS")).asInteger() == 1);
    pnlDadosEspecie->setVisible(lista.item.campo(QStringLiteral("ORIGEM")).asString() != QLatin1String("I"));
    paineisTara();
    // The layout comes from the destination of the item's order, so the lookup has to run before
    // SetpLayout().
    dados.destino = sql::verificaDestino(lista.item.campo(QStringLiteral("ID_ORDEM_PRODUCAO")));
    SetpLayout(dados.destino.campo(QStringLiteral("LAYOUT")).asFloat());
    cbGancheiraClick();
}

void TF_PesagemDesossaDetalhe::B_ImpressoraClick()
{
    desossa::seam().execWindow(*F_PesagemQuarteioImpressora);
}

void TF_PesagemDesossaDetalhe::btnCarregarGRFClick()
{
    // Built for each click and destroyed on return, unlike the printer window, which the station
    // keeps, with its settings, for its whole life.
    desossa::labels::TF_ImpressaoEtiquetaInternaGRF grf(this);
    desossa::seam().execWindow(grf);
}

// Unless legendaAbrir() holds, SpeedButton10Click() runs before the stop begins. The stop window
// belongs to the entry list and is given the current order's id before it is activated.
void TF_PesagemDesossaDetalhe::b_pararClick()
{
    if (!b_parar->isVisibleTo(this) || !pnlParar->isVisibleTo(this))
        return;
    if (!legendaAbrir())
        SpeedButton10Click();
    TF_ControleParadaProducao* parada = lista_.F_ControleParadaProducao;
    parada->setIdTabelaPCP(dados.ordem.campo(QStringLiteral("ID_TABELA_PCP")).asInteger());
    parada->ativaParadaProducao();
}

// Label28 has to be tested before it is hidden, because the informed label goes into Edit6 only
// while that notice is on show. The timer stops itself, so each start fires once.
void TF_PesagemDesossaDetalhe::Timer1Timer()
{
    if (!estado.vEtiquetaLoteInformada.isEmpty() && Label28->isVisible())
        Edit6->setText(estado.vEtiquetaLoteInformada);
    Label28->hide();
    Timer1->stop();
}

void TF_PesagemDesossaDetalhe::LimpaDados()
{
    Label8->setText(QStringLiteral("0.0"));
    Label22->setText(QStringLiteral("0.0"));
    // The three flags are dropped only in the two reader modes, and not for operation R or
    // movement S. A Leitor station on an R item, for example, keeps them as they were.
    const FormaEntrada forma = formaEntrada();
    if ((forma == FormaEntrada::Leitor || forma == FormaEntrada::LeitorBalanca) &&
        lista.item.campo(QStringLiteral("OPERACAO")).asString() != QLatin1String("R") &&
        estado.vFormaMovimentacao != QLatin1String("S"))
        estado.Nova_Pesagem = estado.PermiteGravar = estado.Pesando = false;
    abrirPrincipal();
    Edit1->setText(QString::number(estado.numero_carcaca));
    // With version 1 the typed weight and quantity stay for the next piece; with others the weight
    // returns to 0 and the quantity to 1.
    if (estado.versaoControleEstoque != 1) {
        Edit2->setValue(0);
        nEdtQtdManual->setValue(1);
    }
    // Back to the first entry, or to -1 when the combo is empty.
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox3, DBLookupComboBox2})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// 0 plays the success sound and other values the error sound; exibirDecisao() passes 0 or 1.
void TF_PesagemDesossaDetalhe::TocarSom(int tipo)
{
    desossa::seam().playSound(
        desossa::soundFile(tipo == 0 ? QStringLiteral("ok.wav") : QStringLiteral("Erro.wav")));
}

// Three ways on: LeitorBalanca opens the weighing at once; with ChkPesagemManual ticked it waits
// for a typed weight instead; in other modes a weighing is confirmed straight away only while a
// hanger is being read.
void TF_PesagemDesossaDetalhe::liberarPesagem()
{
    if (estado.versaoControleEstoque == 2)
        pnlMensagem->show();
    if (F_PesagemDesossaLeituraEtiqueta)
        F_PesagemDesossaLeituraEtiqueta->hide();
    const bool leitorBalanca = formaEntrada() == FormaEntrada::LeitorBalanca;
    if (leitorBalanca && !ChkPesagemManual->isChecked()) {
        // Called directly, because a focus moved during a running operation does not trigger the
        // exit handlers.
        Edit3Exit();
        abrirPesagem(true);
    } else if (leitorBalanca) {
        Edit2->setFocus();
        estado.Nova_Pesagem = true;
    } else if (estado.lendo_gancheira) {
        B_Confirma->setEnabled(true);
        B_ConfirmaClick();
    }
}

// Needs qryBalanca open. With exactly one scale there is nothing to choose, so the combo is locked
// and greyed; with none or several it stays enabled.
void TF_PesagemDesossaDetalhe::ajustarSeletorBalanca()
{
    const FormaEntrada f = formaEntrada();
    const bool visivel = f == FormaEntrada::Balanca || f == FormaEntrada::LeitorBalanca;
    cmbBalanca->setVisible(visivel);
    lblBalanca->setVisible(visivel);
    const bool unica = qryBalanca.rowCount() == 1;
    cmbBalanca->setEnabled(!unica);
    cmbBalanca->setStyleSheet(unica ? QStringLiteral("background: palette(button)") : QString());
}

void TF_PesagemDesossaDetalhe::exibirEnderecamento()
{
    const FormaEntrada f = formaEntrada();
    Panel_Enderecamento->setVisible(f == FormaEntrada::Balanca || f == FormaEntrada::Manual);
}

// The order is sound, messages, clearing, focus. The focus comes last because a message window
// opened after it would take it away again.
void TF_PesagemDesossaDetalhe::exibirDecisao(const Decisao& d)
{
    if (d.som != Decisao::Som::Nenhum)
        TocarSom(d.som == Decisao::Som::Ok ? 0 : 1);
    for (const Aviso& a : d.avisos) {
        switch (a.janela) {
        case Aviso::Janela::Mensagem: desossa::ExibeMensagem(a.texto, a.fonte); break;
        case Aviso::Janela::MensagemPadrao: desossa::ExibeMensagemPadrao(a.texto, a.fonte, a.somErro); break;
        case Aviso::Janela::Erro: desossa::showError(a.texto); break;
        case Aviso::Janela::Atencao: desossa::showWarning(a.texto); break;
        case Aviso::Janela::Informacao: desossa::showInformation(a.texto); break;
        // The result of the window is not read: with two of its buttons hidden, the operator only
        // acknowledges the text.
        case Aviso::Janela::Confirmacao: {
            desossa::TF_Mensagem janela(this);
            janela.Panel1->setText(a.texto);
            janela.setFontSize(a.fonte);
            janela.SpeedButton2->hide();
            janela.SpeedButton3->hide();
            janela.SpeedButton1->show();
            desossa::seam().execWindow(janela);
            break;
        }
        case Aviso::Janela::Recusa: mostrarRecusaPesagem(a, d.log); break;
        case Aviso::Janela::ErroProcesso: desossa::showError(a.texto, QStringLiteral(".:: Erro ::.")); break;
        }
    }
    // Maps the decision's field names to widgets, so the rules that produce a Decisao need not
    // know the window. A new Campo value needs a case here, or it ends as null and is ignored.
    auto campo = [this](Campo c) -> QWidget* {
        switch (c) {
        case Campo::Nenhum: return nullptr;
        case Campo::Produto: return Edit3;
        case Campo::Lote: return Edit4;
        case Campo::Peso: return Edit2;
        case Campo::Peca: return Edit1;
        case Campo::Etiqueta: return Edit6;
        case Campo::QtdManual: return nEdtQtdManual;
        case Campo::TaraCarretilha: return NumEdit1;
        case Campo::TaraGancheira: return edtTaraGancheira;
        case Campo::OrdemProducao: return cmbOrdemProducao;
        }
        return nullptr;
    };
    // The cast gives null for Campo::Nenhum and for widgets that are not line edits, such as the
    // order combo, and these are left uncleared.
    if (auto* limpar = qobject_cast<QLineEdit*>(campo(d.limpar)))
        limpar->clear();
    // Qt remembers a focus request to a hidden widget and grants it once the widget is shown, so
    // the request is made only when the field can take it now.
    if (QWidget* focar = campo(d.focar); focar && focar->isEnabled() && focar->isVisible())
        focar->setFocus();
}

// dados.ordem must be up to date, since it decides whose weighings are shown. Repeated calls cost
// little: for an unchanged order and location the grid normally reads just the new rows.
void TF_PesagemDesossaDetalhe::abrirPrincipal()
{
    DS_Principal->abrir(dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), lista.LocalProducao);
}

// The item's data is the query's first column, so a lookup statement must select its key first;
// FormShow() finds the storage address by it. The query ends on its first row, in line with the
// selected item.
void TF_PesagemDesossaDetalhe::abrirLookUp(db::Query& query, QComboBox* combo, const QString& texto)
{
    query.open();
    combo->clear();
    for (query.first(); !query.eof(); query.next())
        combo->addItem(query.field(texto).asString(), query.field(0).toVariant());
    query.first();
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// accept() and reject() both come through here, so the scale's port is closed whichever way the
// dialog ends. The reader's port is closed here only for TipoLeitor S.
void TF_PesagemDesossaDetalhe::done(int result)
{
    estado.Pesando = false;
    balanca->fecharPortaBalanca();
    if (parametroPeriferico().TipoLeitor == QLatin1String("S"))
        dev::fecharPorta(ComPortLeitor);
    TCF_PesagemDesossaDetalhe::done(result);
}

// The packet reader is detached before its port closes, so that closing cannot hand a last piece
// of data to a station being destroyed.
void TF_PesagemDesossaDetalhe::fecharPortas()
{
    balanca->liberar();
    DataPacketLeitor->setComPort(nullptr);
    ComPortLeitor->Close();
}
