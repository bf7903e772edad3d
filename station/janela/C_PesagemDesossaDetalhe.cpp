/*
 * Builds the widget tree of the weighing window once, in the constructor, and connects no signal.
 * Four of the criar methods return a panel, which the constructor places in the middle or top of
 * the screen; criarGrade and criarBarraInferior add their own widget to ClientLayout, so the order
 * of the calls is the order from top to bottom. The members have no initialisers, so each pointer
 * is usable only after the method that assigns it has run. The small functions in the unnamed
 * namespace give panels, captions, number fields and weight readouts a common look.
 */
#include "station/janela/C_PesagemDesossaDetalhe.h"

#include "framework/FormSupport.h"
#include "framework/NumEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using desossa::TNumEdit;

namespace {

// Takes the object name as a parameter because style sheets and findChild look widgets up by it;
// criarBalanca depends on that for its colours.
QFrame* painel(QWidget* parent, const QString& nome)
{
    auto* f = new QFrame(parent);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Sets only the weight through the style sheet, so the size still follows the window font and the
// colour can still come from a parent's sheet, as it does inside Panel9. It gives the label no
// object name; callers that need one set it afterwards.
QLabel* rotulo(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold"));
    return l;
}

// The number of decimals is chosen per field: 3 for the weight and the Balancim tare, 1 for the
// trolley and hook-rack tares, 0 for counts such as Varas.
TNumEdit* numero(QWidget* parent, const QString& nome, int decimais)
{
    auto* e = new TNumEdit(parent);
    e->setObjectName(nome);
    e->setDecimals(decimais);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Works on a copy of the label's font and sets it back, since font() gives read-only access. The
// explicit 30 points then stay in force when the window font of 12 points is propagated to the
// children.
QLabel* mostradorPeso(QWidget* parent, const QString& nome)
{
    auto* l = new QLabel(QStringLiteral("0.000"), parent);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPointSize(30);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// The base constructor has finished before this body runs, which is why Panel_ToolBar, B_Sair and
// ClientLayout can be used at once. Nothing is deleted by hand: each widget has a parent that
// destroys it with the window.
TCF_PesagemDesossaDetalhe::TCF_PesagemDesossaDetalhe(QWidget* parent) : TF_DetailGrid5(parent)
{
    // Set on the window so that it propagates to the children; widgets that set a size of their
    // own, such as Edit2 and the weight readouts, keep theirs and take only the remaining
    // attributes.
    QFont base = font();
    base.setPointSize(12);
    setFont(base);

    B_ConfLeitor = Panel_ToolBar->addButton(QStringLiteral("B_ConfLeitor"), tr("&Leitor"),
                                            tr("Configuração do leitor serial"), B_Sair);
    B_Impressora = Panel_ToolBar->addButton(QStringLiteral("B_Impressora"), tr("&Impressora"),
                                            tr("Impressora das etiquetas"), B_Sair);
    btnRetornarMateriaPrima = Panel_ToolBar->addButton(QStringLiteral("btnRetornarMateriaPrima"),
                                                       tr("&Retornar Matéria-Prima"), QString(), B_Sair);
    btnCarregarGRF =
        Panel_ToolBar->addButton(QStringLiteral("btnCarregarGRF"), tr("&Carregar GRF"), QString(), B_Sair);

    ClientLayout->addWidget(criarCabecalho());
    // Created without a parent, as are direita and pnlTotais; addLayout hands each one to the
    // layout it is added to. The stretch factors 3 and 2 share the spare width, about three fifths
    // for the entry fields and two fifths for the scale and tares.
    auto* meio = new QHBoxLayout;
    meio->addWidget(criarEntrada(), 3);
    auto* direita = new QVBoxLayout;
    direita->addWidget(criarBalanca());
    direita->addWidget(criarTaras());
    meio->addLayout(direita, 2);
    ClientLayout->addLayout(meio);
    // Added empty between the middle row and the grid to hold the place on screen. Panels put in
    // it later appear there without disturbing the other rows, so it has to be added before
    // criarGrade runs.
    pnlTotais = new QHBoxLayout;
    ClientLayout->addLayout(pnlTotais);
    criarGrade();
    criarBarraInferior();

    // Only the interval of 3 seconds is set. The timer is not started here, so it does not fire
    // until other code calls start().
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    resize(1024, 768);
}

// Lays the header out as captions above fields: rows 0 and 2 hold the captions, rows 1 and 3 the
// controls under them. Column 0 alone has a stretch factor, so extra width goes to the order box
// and not to the short read-only fields.
QWidget* TCF_PesagemDesossaDetalhe::criarCabecalho()
{
    auto* topo = painel(this, QStringLiteral("pnlCabecalho"));
    auto* g = new QGridLayout(topo);
    cmbOrdemProducao = new QComboBox(topo);
    cmbOrdemProducao->setObjectName(QStringLiteral("cmbOrdemProducao"));
    cmbOrdemProducao->setMinimumWidth(380);
    txtOrdemProducao = new QLineEdit(topo);
    txtOrdemProducao->setObjectName(QStringLiteral("txtOrdemProducao"));
    txtOrdemProducao->setReadOnly(true);
    txtOrdemProducao->setMaximumWidth(110);
    lblTerminal = rotulo(tr("Terminal"), topo);
    txtTerminal = new QLineEdit(topo);
    txtTerminal->setObjectName(QStringLiteral("txtTerminal"));
    txtTerminal->setReadOnly(true);
    g->addWidget(rotulo(tr("Ordem Produção"), topo), 0, 0);
    g->addWidget(cmbOrdemProducao, 1, 0);
    g->addWidget(rotulo(tr("O. P."), topo), 0, 1);
    g->addWidget(txtOrdemProducao, 1, 1);
    g->addWidget(lblTerminal, 0, 2);
    g->addWidget(txtTerminal, 1, 2);

    lblFormaEntrada = rotulo(tr("Forma Entrada"), topo);
    cxRadioGroup1 = new QGroupBox(topo);
    cxRadioGroup1->setObjectName(QStringLiteral("cxRadioGroup1"));
    cxRadioGroup1->setProperty("radioGroup", true);
    auto* radios = new QHBoxLayout(cxRadioGroup1);
    radios->setContentsMargins(4, 2, 4, 2);
    // Makes the four buttons addressable by number. The group belongs to the window rather than to
    // the box, and it is not a widget, so it has no place in the layout.
    grupoFormaEntrada = new QButtonGroup(this);
    // The position in this array becomes the button's index in rbFormaEntrada, its id in the group
    // and the digit in its object name: "Leitor" is index 2, id 2 and rbFormaEntrada2. Inserting
    // or reordering a caption changes the ids seen by code that uses checkedId(). No button is
    // checked here, so checkedId() gives -1 until one is set.
    const QString legendas[4] = {tr("Balança"), tr("Manual"), tr("Leitor"), tr("Leitor e Balança")};
    for (int i = 0; i < 4; ++i) {
        rbFormaEntrada[i] = new QRadioButton(legendas[i], cxRadioGroup1);
        rbFormaEntrada[i]->setObjectName(QStringLiteral("rbFormaEntrada%1").arg(i));
        grupoFormaEntrada->addButton(rbFormaEntrada[i], i);
        radios->addWidget(rbFormaEntrada[i]);
    }
    g->addWidget(lblFormaEntrada, 2, 0);
    g->addWidget(cxRadioGroup1, 3, 0, 1, 2);

    lblBalanca = rotulo(tr("Balança"), topo);
    cmbBalanca = new QComboBox(topo);
    cmbBalanca->setObjectName(QStringLiteral("cmbBalanca"));
    b_Liga = new QToolButton(topo);
    b_Liga->setObjectName(QStringLiteral("b_Liga"));
    b_Liga->setCheckable(true);
    // Disabling blocks the operator's touch but not setChecked(), so the button can serve as an
    // indicator that code switches on and off.
    b_Liga->setEnabled(false);
    b_Liga->hide(); // shown only when the scale is read from a file
    b_Liga->setText(tr("Balança"));
    b_Liga->setMinimumSize(90, 36);
    g->addWidget(lblBalanca, 2, 2);
    g->addWidget(cmbBalanca, 3, 2);
    g->addWidget(b_Liga, 3, 3);
    g->setColumnStretch(0, 1);
    return topo;
}

// Fills a four-column grid from top to bottom. The counter linha is the current row: widgets of a
// row use it as it is, and the last one added uses linha++, so a new row goes in by following the
// same pattern, without renumbering the rows below.
QWidget* TCF_PesagemDesossaDetalhe::criarEntrada()
{
    auto* dados = painel(this, QStringLiteral("pnlDados"));
    auto* g = new QGridLayout(dados);
    int linha = 0;

    Edit3 = new QLineEdit(dados);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    SpeedButton1 = new QToolButton(dados);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    Label13 = new QLabel(QStringLiteral("-"), dados);
    Label13->setObjectName(QStringLiteral("Label13"));
    g->addWidget(rotulo(tr("Produto <Ctrl+F3>"), dados), linha, 0);
    g->addWidget(Edit3, linha, 1);
    g->addWidget(SpeedButton1, linha, 2);
    g->addWidget(Label13, linha++, 3);

    Edit4 = new QLineEdit(dados);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    SpeedButton12 = new QToolButton(dados);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    SpeedButton12->setText(QStringLiteral("..."));
    Label16 = new QLabel(dados);
    Label16->setObjectName(QStringLiteral("Label16"));
    g->addWidget(rotulo(tr("Lote<Ctrl+F2>"), dados), linha, 0);
    g->addWidget(Edit4, linha, 1);
    g->addWidget(SpeedButton12, linha, 2);
    g->addWidget(Label16, linha++, 3);

    // Caption and boxes sit in a frame of their own, like the address, quantity and label rows
    // below, so that one hide() or setVisible() on the frame takes the whole row away and a
    // caption is never left behind alone.
    pnlDadosEspecie = new QFrame(dados);
    pnlDadosEspecie->setObjectName(QStringLiteral("pnlDadosEspecie"));
    auto* especie = new QGridLayout(pnlDadosEspecie);
    especie->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBox1 = new QComboBox(pnlDadosEspecie);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = new QComboBox(pnlDadosEspecie);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox3 = new QComboBox(pnlDadosEspecie);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    especie->addWidget(rotulo(tr("Espécie"), pnlDadosEspecie), 0, 0);
    especie->addWidget(rotulo(tr("Tipificação"), pnlDadosEspecie), 0, 1);
    especie->addWidget(rotulo(tr("Qualidade"), pnlDadosEspecie), 0, 2);
    especie->addWidget(DBLookupComboBox1, 1, 0);
    especie->addWidget(DBLookupComboBox2, 1, 1);
    especie->addWidget(DBLookupComboBox3, 1, 2);
    g->addWidget(pnlDadosEspecie, linha++, 0, 1, 4);

    Panel_Enderecamento = new QFrame(dados);
    Panel_Enderecamento->setObjectName(QStringLiteral("Panel_Enderecamento"));
    auto* endereco = new QHBoxLayout(Panel_Enderecamento);
    endereco->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBox4 = new QComboBox(Panel_Enderecamento);
    DBLookupComboBox4->setObjectName(QStringLiteral("DBLookupComboBox4"));
    endereco->addWidget(rotulo(tr("Endereçamento"), Panel_Enderecamento));
    endereco->addWidget(DBLookupComboBox4, 1);
    g->addWidget(Panel_Enderecamento, linha++, 0, 1, 4);

    // The piece number is a plain line edit and so accepts text, unlike the weight beside it,
    // which is a number field with 3 decimals.
    Edit1 = new QLineEdit(dados);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight);
    Edit2 = numero(dados, QStringLiteral("Edit2"), 3);
    QFont grande = Edit2->font();
    grande.setPointSize(20);
    grande.setBold(true);
    Edit2->setFont(grande);
    g->addWidget(rotulo(tr("Peça"), dados), linha, 0);
    g->addWidget(Edit1, linha, 1);
    g->addWidget(rotulo(tr("Peso"), dados), linha, 2);
    g->addWidget(Edit2, linha++, 3);

    pnlQtdManual = new QFrame(dados);
    pnlQtdManual->setObjectName(QStringLiteral("pnlQtdManual"));
    auto* qtd = new QHBoxLayout(pnlQtdManual);
    qtd->setContentsMargins(0, 0, 0, 0);
    nEdtQtdManual = numero(pnlQtdManual, QStringLiteral("nEdtQtdManual"), 0);
    // Starts the quantity at one piece instead of the empty or zero state of a new field.
    nEdtQtdManual->setValue(1);
    qtd->addWidget(rotulo(tr("Quantidade"), pnlQtdManual));
    qtd->addWidget(nEdtQtdManual);
    g->addWidget(pnlQtdManual, linha++, 0, 1, 2);

    CheckBox1 = new QCheckBox(tr("&Pesagem Automática"), dados);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ChkPesagemManual = new QCheckBox(tr("Pesagem Manual"), dados);
    ChkPesagemManual->setObjectName(QStringLiteral("ChkPesagemManual"));
    ChkPesagemManual->hide(); // shown by the entry mode for operators who may type weights
    g->addWidget(CheckBox1, linha, 0, 1, 2);
    g->addWidget(ChkPesagemManual, linha++, 2, 1, 2);

    Panel_Etiqueta = painel(dados, QStringLiteral("Panel_Etiqueta"));
    auto* etiqueta = new QHBoxLayout(Panel_Etiqueta);
    Edit6 = new QLineEdit(Panel_Etiqueta);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    QFont codigo = Edit6->font();
    codigo.setPointSize(16);
    Edit6->setFont(codigo);
    CheckBox2 = new QCheckBox(tr("F12 - Manual "), Panel_Etiqueta);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    btnOp = new QToolButton(Panel_Etiqueta);
    btnOp->setObjectName(QStringLiteral("btnOp"));
    btnOp->setText(tr("OP/RP"));
    etiqueta->addWidget(rotulo(tr("Etiqueta"), Panel_Etiqueta));
    etiqueta->addWidget(Edit6, 1);
    etiqueta->addWidget(btnOp);
    etiqueta->addWidget(CheckBox2);
    g->addWidget(Panel_Etiqueta, linha++, 0, 1, 4);

    pnlMensagem = painel(dados, QStringLiteral("pnlMensagem"));
    auto* mensagem = new QHBoxLayout(pnlMensagem);
    lblMensagem = new QLabel(pnlMensagem);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    // Lets a long message grow downwards in several lines; without wrapping the label would ask
    // for the full text width and push the columns apart.
    lblMensagem->setWordWrap(true);
    mensagem->addWidget(lblMensagem);
    g->addWidget(pnlMensagem, linha++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    // By now linha is 9, one past the message row (row 8). Giving that empty row the stretch makes
    // it absorb the spare height, so the fields stay packed at the top when the window grows or
    // some frames are hidden.
    g->setRowStretch(linha, 1);
    return dados;
}

// Stacks gross, tare and net as caption and value pairs, with the two status lines below them
// across both columns.
QWidget* TCF_PesagemDesossaDetalhe::criarBalanca()
{
    Panel9 = painel(this, QStringLiteral("Panel9"));
    // The selectors depend on the object name: if Panel9 is renamed without changing this text,
    // both the black background and the white label text are lost. The QLabel rule covers the
    // captions and readouts inside the panel, so they need no colour of their own.
    Panel9->setStyleSheet(QStringLiteral("#Panel9 { background: black } #Panel9 QLabel { color: white }"));
    auto* g = new QGridLayout(Panel9);
    Label8 = mostradorPeso(Panel9, QStringLiteral("Label8"));
    // Replaces the "0.000" given by mostradorPeso, so the gross weight starts without decimals
    // while tare and net keep three.
    Label8->setText(QStringLiteral("0"));
    Label19 = mostradorPeso(Panel9, QStringLiteral("Label19"));
    Label22 = mostradorPeso(Panel9, QStringLiteral("Label22"));
    g->addWidget(rotulo(tr("Bruto"), Panel9), 0, 0);
    g->addWidget(Label8, 0, 1);
    g->addWidget(rotulo(tr("Tara"), Panel9), 1, 0);
    g->addWidget(Label19, 1, 1);
    g->addWidget(rotulo(tr("Líquido"), Panel9), 2, 0);
    g->addWidget(Label22, 2, 1);
    lblAguardandoPesagem = rotulo(tr("Aguardando Pesagem ..."), Panel9);
    lblAguardandoPesagem->setObjectName(QStringLiteral("lblAguardandoPesagem"));
    lblAguardandoPesagem->hide();
    g->addWidget(lblAguardandoPesagem, 3, 0, 1, 2);
    Label28 = new QLabel(tr("Peso Confirmado!"), Panel9);
    Label28->setObjectName(QStringLiteral("Label28"));
    // A widget's own style sheet takes precedence over its parent's, so the green holds against
    // the white that Panel9 sets for labels.
    Label28->setStyleSheet(QStringLiteral("color: green; font-weight: bold; font-size: 20pt"));
    g->addWidget(Label28, 4, 0, 1, 2);
    return Panel9;
}

// Puts two tare panels in one column, one for trolley and hook rack and one for the industrial
// container. Only the first is visible at the start; showing or hiding either frame makes the
// column close up around what is left.
QWidget* TCF_PesagemDesossaDetalhe::criarTaras()
{
    Panel3 = painel(this, QStringLiteral("Panel3"));
    auto* colunas = new QVBoxLayout(Panel3);

    pnlTaraGancheira = new QFrame(Panel3);
    pnlTaraGancheira->setObjectName(QStringLiteral("pnlTaraGancheira"));
    auto* g = new QGridLayout(pnlTaraGancheira);
    g->setContentsMargins(0, 0, 0, 0);
    lblTaraCarretilha = rotulo(tr("Tara Carretilha"), pnlTaraGancheira);
    NumEdit1 = numero(pnlTaraGancheira, QStringLiteral("NumEdit1"), 1);
    cbGancheira = new QCheckBox(tr("Gancheira"), pnlTaraGancheira);
    cbGancheira->setObjectName(QStringLiteral("cbGancheira"));
    SpinGancheira = new QSpinBox(pnlTaraGancheira);
    SpinGancheira->setObjectName(QStringLiteral("SpinGancheira"));
    // A new spin box has the value 0, so raising the minimum to 1 also raises its value to 1. The
    // upper limit stays at Qt's default of 99.
    SpinGancheira->setMinimum(1);
    lblTaraGancho = rotulo(tr("Tara Gancheira"), pnlTaraGancheira);
    edtTaraGancheira = numero(pnlTaraGancheira, QStringLiteral("edtTaraGancheira"), 1);
    chkBalancim = new QCheckBox(tr("Balancim"), pnlTaraGancheira);
    chkBalancim->setObjectName(QStringLiteral("chkBalancim"));
    edtTaraBalancim = numero(pnlTaraGancheira, QStringLiteral("edtTaraBalancim"), 3);
    // Stops typing only; code can still write the value.
    edtTaraBalancim->setReadOnly(true);
    g->addWidget(lblTaraCarretilha, 0, 0);
    g->addWidget(NumEdit1, 0, 1);
    g->addWidget(cbGancheira, 1, 0);
    g->addWidget(SpinGancheira, 1, 1);
    g->addWidget(lblTaraGancho, 2, 0);
    g->addWidget(edtTaraGancheira, 2, 1);
    g->addWidget(chkBalancim, 3, 0);
    g->addWidget(edtTaraBalancim, 3, 1);
    colunas->addWidget(pnlTaraGancheira);

    pnlRecipienteIndustrial = new QFrame(Panel3);
    pnlRecipienteIndustrial->setObjectName(QStringLiteral("pnlRecipienteIndustrial"));
    auto* r = new QGridLayout(pnlRecipienteIndustrial);
    r->setContentsMargins(0, 0, 0, 0);
    cmbRecipienteIndustrial = new QComboBox(pnlRecipienteIndustrial);
    cmbRecipienteIndustrial->setObjectName(QStringLiteral("cmbRecipienteIndustrial"));
    edtVaras = numero(pnlRecipienteIndustrial, QStringLiteral("edtVaras"), 0);
    lblTaraCarrinho = new QLabel(QStringLiteral("0.000"), pnlRecipienteIndustrial);
    lblTaraCarrinho->setObjectName(QStringLiteral("lblTaraCarrinho"));
    lblTaraVara = new QLabel(QStringLiteral("0.000"), pnlRecipienteIndustrial);
    lblTaraVara->setObjectName(QStringLiteral("lblTaraVara"));
    lblTaraTotalRecipiente = new QLabel(QStringLiteral("0.000"), pnlRecipienteIndustrial);
    lblTaraTotalRecipiente->setObjectName(QStringLiteral("lblTaraTotalRecipiente"));
    r->addWidget(rotulo(tr("Recipiente"), pnlRecipienteIndustrial), 0, 0);
    r->addWidget(cmbRecipienteIndustrial, 0, 1);
    r->addWidget(rotulo(tr("Varas"), pnlRecipienteIndustrial), 1, 0);
    r->addWidget(edtVaras, 1, 1);
    r->addWidget(new QLabel(tr("Recipiente"), pnlRecipienteIndustrial), 2, 0);
    r->addWidget(lblTaraCarrinho, 2, 1);
    r->addWidget(new QLabel(tr("Vara"), pnlRecipienteIndustrial), 3, 0);
    r->addWidget(lblTaraVara, 3, 1);
    r->addWidget(new QLabel(tr("Total Tara"), pnlRecipienteIndustrial), 4, 0);
    r->addWidget(lblTaraTotalRecipiente, 4, 1);
    // Hidden explicitly because child widgets otherwise appear together with the window.
    pnlRecipienteIndustrial->hide();
    colunas->addWidget(pnlRecipienteIndustrial);
    return Panel3;
}

// Must run after the middle row and pnlTotais are in ClientLayout and before criarBarraInferior,
// since it appends the grid at the current end of that layout.
void TCF_PesagemDesossaDetalhe::criarGrade()
{
    DS_Principal = new desossa::station::GradePesagens(this);
    DS_Principal->setObjectName(QStringLiteral("DS_Principal"));
    // The order here is the column order on screen. ETIQUETA_RASTREABILIDADE is at index 8, which
    // colunaEtiqueta in the class repeats as a constant; adding, removing or moving a field before
    // it means changing that constant too.
    const QStringList campos = {QStringLiteral("CODIGO_PRODUTO"),
                                QStringLiteral("DESCRICAO_ESPECIE"),
                                QStringLiteral("NUMERO"),
                                QStringLiteral("PESO"),
                                QStringLiteral("SIGLA"),
                                QStringLiteral("DESCRICAO_QUALIDADE"),
                                QStringLiteral("NUMERO_LOTE"),
                                QStringLiteral("D_FORMA_ENTRADA"),
                                QStringLiteral("ETIQUETA_RASTREABILIDADE")};
    // Parallel to campos: entry i is the caption of field i, for example index 4 pairs SIGLA with
    // "Tipificação". Both lists hold nine entries and must stay equal in length, because the loop
    // runs over campos and would read past the end of a shorter titulos.
    const QStringList titulos = {tr("Produto"), tr("Espécie"),     tr("Número"),
                                 tr("Peso"),    tr("Tipificação"), tr("Qualidade"),
                                 tr("Lote"),    tr("Entrada"),     tr("Etiqueta Rastreabilidade")};
    DS_Principal->setColumns(campos);
    for (int i = 0; i < campos.size(); ++i)
        DS_Principal->setCaption(campos[i], titulos[i]);
    // Formats are tied to the field name and not to the column number, so reordering campos leaves
    // them correct.
    DS_Principal->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("##,###,##0.000"));
    DS_Principal->setDisplayFormat(QStringLiteral("NUMERO"), QStringLiteral("0000"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DS_Principal);
    // Together with single selection, a touch anywhere in a line selects that one weighing, and at
    // most one can be selected.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Of the rows this class adds to ClientLayout, only the grid has a stretch factor, so it takes
    // the spare height while the panels and buttons keep theirs.
    ClientLayout->addWidget(DBGrid1, 1);
}

void TCF_PesagemDesossaDetalhe::criarBarraInferior()
{
    // Two rows of wide buttons: big enough to hit with a glove, their texts whole.
    ToolBar2 = new QFrame(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    auto* barra = new QGridLayout(ToolBar2);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(2);
    // Counts the buttons made so far and gives each its cell, so the order of the calls below
    // decides the positions. The lambda captures it by reference; captured by value it could not
    // advance from one call to the next.
    int n = 0;
    auto botao = [&](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(ToolBar2);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(dica);
        b->setMinimumHeight(44);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Keeps the focus in the entry field when a button is touched, so typing can go on there
        // and the field does not see a focus loss caused by the touch.
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("font-weight: bold"));
        // Seven buttons to a row: n = 6 gives row 0, column 6, and n = 7 starts row 1 at column 0.
        barra->addWidget(b, n / 7, n % 7);
        ++n;
        return b;
    };
    // The sequence is that of the function keys, not of the numbers in the member names:
    // SpeedButton10 is F1 and SpeedButton4 is F8. Texts and tips are the only mention of the keys
    // here; no shortcut for them is registered.
    SpeedButton10 = botao("SpeedButton10", tr("F1-&Abrir"), tr("Inicia Leitura de Pesos da Balança"));
    SpeedButton9 = botao("SpeedButton9", tr("F2-P&roduto"), tr("Seleciona Produto"));
    SpeedButton8 = botao("SpeedButton8", tr("F3-&Espécie"), tr("Seleciona Espécie"));
    SpeedButton7 = botao("SpeedButton7", tr("F4-&Tipif."), tr("Seleciona Tipificação"));
    B_Confirma = botao("B_Confirma", tr("F5 - &Confirma"), QString());
    SpeedButton6 = botao("SpeedButton6", tr("F6-&Qual."), tr("Seleciona Qualidade"));
    SpeedButton5 = botao("SpeedButton5", tr("F7-Pe&so"), tr("Seleciona Peso"));
    SpeedButton4 = botao("SpeedButton4", tr("F8-&Gancheira"), tr("Gancheira"));
    SpeedButton2 = botao("SpeedButton2", tr("F9-&Tara"), tr("Modifica Tara"));
    SpeedButton11 = botao("SpeedButton11", tr("F10-&Ultima"), tr("Estorna última Pesagem"));
    btnEstornarEtiquetas = botao("btnEstornarEtiquetas", tr("Alt+F10-Et&iq."), tr("Estornar Etiqueta Lida"));
    // The twelfth button, n = 11, so it lands in row 1, column 4. One more call to botao would
    // take column 5, which pnlParar already occupies.
    SpeedButton13 = botao("SpeedButton13", tr("F11-&Lote"), tr("Altera o Lote"));
    pnlParar = new QFrame(ToolBar2);
    pnlParar->setObjectName(QStringLiteral("pnlParar"));
    // A plain frame does not paint its palette background by itself, so without this the red set
    // below would not show.
    pnlParar->setAutoFillBackground(true);
    QPalette vermelho = pnlParar->palette();
    vermelho.setColor(QPalette::Window, QColor(200, 0, 0));
    pnlParar->setPalette(vermelho);
    auto* parar = new QHBoxLayout(pnlParar);
    // Leaves a red rim of 2 pixels around the button. With the button's minimum height of 40 this
    // makes 44, the same as the other buttons.
    parar->setContentsMargins(2, 2, 2, 2);
    // Set up by hand instead of through botao, because it must be a child of the red frame and not
    // take a grid cell of its own; its size policy, focus and weight settings repeat those of the
    // lambda.
    b_parar = new QToolButton(pnlParar);
    b_parar->setObjectName(QStringLiteral("b_parar"));
    b_parar->setText(tr("Alt+F12-Parar"));
    b_parar->setToolTip(tr("Parar Produção"));
    b_parar->setMinimumHeight(40);
    b_parar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b_parar->setFocusPolicy(Qt::NoFocus);
    b_parar->setStyleSheet(QStringLiteral("font-weight: bold"));
    parar->addWidget(b_parar);
    // Row 1, columns 5 and 6: the two cells left over by the twelve buttons, so the stop button is
    // twice as wide as the others.
    barra->addWidget(pnlParar, 1, 5, 1, 2);
    ClientLayout->addWidget(ToolBar2);
}
