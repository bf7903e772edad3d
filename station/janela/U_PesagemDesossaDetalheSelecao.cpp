// The station window's tares, product/lot/order selection and totals: controls in, unit,
// what the unit decided back into the controls.
#include "entries/U_ControleParadaProducao.h"
#include "entries/U_PesagemDesossa.h"
#include "frame/Guard.h"
#include "framework/NumEdit.h"
#include "framework/QueryTableModel.h"
#include "framework/U_PesquisaGlobal5.h"
#include "station/janela/QuadroTotais.h"
#include "station/selecao/Selecao.h"
#include "station/selecao/Totais.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"
#include "station/janela/U_PesagemDesossaLeituraEtiqueta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace desossa::station;

namespace {

// F3 in a field clicks its search button when enabled; entering the field may run a step.
class TeclaPesquisa : public QObject {
public:
    // The field is the parent of the filter, so the object is destroyed with it and callers need
    // not keep the pointer.
    TeclaPesquisa(QWidget* campo, QToolButton* pesquisa, std::function<void()> aoEntrar = {})
        : QObject(campo), pesquisa_(pesquisa), aoEntrar_(std::move(aoEntrar))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Getting the focus back because the window was activated or a popup closed does not count
        // as entering the field. Otherwise returning from another window would run the entry step,
        // which for the product field turns the scale off.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3 &&
            pesquisa_->isEnabled())
            pesquisa_->click();
        else if (event->type() == QEvent::FocusIn && aoEntrar_ &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            aoEntrar_();
        // Nothing is consumed: the field still gets the key and the focus event.
        return false;
    }

private:
    QToolButton* pesquisa_;
    std::function<void()> aoEntrar_;
};

// Asked before setFocus() so that a hidden or disabled target leaves the focus where it is.
bool focavel(const QWidget* w)
{
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

// Must run once, before the first AtualizaGrids(), which uses quadroTotais without testing it; a
// second call would double the connections and filters. The connections use clicked and activated,
// which fire for the operator's choice and not for setChecked() or setCurrentIndex(), so code that
// changes these controls has to call the handlers itself.
void TF_PesagemDesossaDetalhe::ligarSelecao()
{
    quadroTotais = new QuadroTotais(this);
    pnlTotais->addWidget(quadroTotais);
    Q_RecipienteIndustrial.setSql(QString::fromUtf8(taras::sqlRecipienteIndustrial));

    using desossa::guardedSlot;
    connect(chkBalancim, &QCheckBox::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::chkBalancimClick));
    connect(cmbRecipienteIndustrial, &QComboBox::activated, this,
            [this](int linha) { desossa::guarded(this, [&] { cmbRecipienteIndustrialCloseUp(linha); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::SpeedButton1Click));
    connect(SpeedButton12, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaDetalhe::SpeedButton12Click));
    connect(btnOp, &QToolButton::clicked, this, guardedSlot(this, &TF_PesagemDesossaDetalhe::btnOpClick));
    connect(cmbOrdemProducao, &QComboBox::activated, this,
            [this](int linha) { desossa::guarded(this, [&] { cmbOrdemProducaoClick(linha); }); });
    new TeclaPesquisa(Edit3, SpeedButton1, [this] { ligarBalanca(false); });
    new TeclaPesquisa(Edit4, SpeedButton12);
}

// ---------------------------------------------------------------------------------- tares

ControlesTara TF_PesagemDesossaDetalhe::controlesTara() const
{
    ControlesTara c;
    // isHidden() gives the widget's own setting, even while a parent is hidden. That is the same
    // setting setVisible() changes in aplicarTaras(), so reading and writing back does not alter
    // it.
    c.painelRecipiente = !pnlRecipienteIndustrial->isHidden();
    c.carretilha = NumEdit1->Value();
    c.carretilhaHabilitada = NumEdit1->isEnabled();
    c.gancheira = edtTaraGancheira->Value();
    c.gancheiraHabilitada = edtTaraGancheira->isEnabled();
    c.gancheiraMarcada = cbGancheira->isChecked();
    c.gancheiraVisivel = !edtTaraGancheira->isHidden();
    c.pecasGancheira = SpinGancheira->value();
    c.pecasHabilitadas = SpinGancheira->isEnabled();
    c.balancimMarcado = chkBalancim->isChecked();
    c.balancim = edtTaraBalancim->Value();
    c.balancimVisivel = !edtTaraBalancim->isHidden();
    // The cast drops decimals: 2.9 counts as 2.
    c.varas = int(edtVaras->Value());
    c.recipientesAbertos = Q_RecipienteIndustrial.isOpen();
    // Past the last row no container is selected, and id and weight keep their defaults.
    if (!Q_RecipienteIndustrial.eof()) {
        c.recipiente = Q_RecipienteIndustrial.field(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"));
        c.pesoRecipiente = Q_RecipienteIndustrial.field(QStringLiteral("PESO")).asFloat();
    }
    return c;
}

void TF_PesagemDesossaDetalhe::aplicarTaras(const ControlesTara& c)
{
    // The values come from a decision already made. Unblocked signals could start handlers, such
    // as SpinGancheiraChange(), while only part of the controls is written.
    const QSignalBlocker b1(cbGancheira), b2(chkBalancim), b3(SpinGancheira), b4(cmbRecipienteIndustrial);
    pnlRecipienteIndustrial->setVisible(c.painelRecipiente);
    // The two panels exclude each other: the container tare replaces the hook tare.
    pnlTaraGancheira->setVisible(!c.painelRecipiente);
    NumEdit1->setValue(c.carretilha);
    NumEdit1->setEnabled(c.carretilhaHabilitada);
    lblTaraCarretilha->setEnabled(c.carretilhaHabilitada);
    edtTaraGancheira->setValue(c.gancheira);
    edtTaraGancheira->setEnabled(c.gancheiraHabilitada);
    cbGancheira->setChecked(c.gancheiraMarcada);
    edtTaraGancheira->setVisible(c.gancheiraVisivel);
    lblTaraGancho->setVisible(c.gancheiraVisivel);
    SpinGancheira->setValue(c.pecasGancheira);
    SpinGancheira->setEnabled(c.pecasHabilitadas);
    chkBalancim->setChecked(c.balancimMarcado);
    edtTaraBalancim->setValue(c.balancim);
    edtTaraBalancim->setVisible(c.balancimVisivel);
    edtVaras->setValue(c.varas);
    // The containers are loaded the first time a unit asks for them. Items are added in query
    // order, so the combo index equals the query row; cmbRecipienteIndustrialCloseUp() and the
    // selection below depend on that.
    if (c.recipientesAbertos && !Q_RecipienteIndustrial.isOpen()) {
        Q_RecipienteIndustrial.open();
        cmbRecipienteIndustrial->clear();
        for (Q_RecipienteIndustrial.first(); !Q_RecipienteIndustrial.eof(); Q_RecipienteIndustrial.next())
            cmbRecipienteIndustrial->addItem(
                Q_RecipienteIndustrial.field(QStringLiteral("DESCRICAO")).asString());
    }
    if (Q_RecipienteIndustrial.isOpen()) {
        Q_RecipienteIndustrial.first();
        // Puts query and combo on the same container. With ids 4, 7 and 9, id 7 stops at row 1 and
        // selects index 1; id 8 runs to the end and gives -1, no selection.
        while (!Q_RecipienteIndustrial.eof() &&
               !(Q_RecipienteIndustrial.field(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")) == c.recipiente))
            Q_RecipienteIndustrial.next();
        cmbRecipienteIndustrial->setCurrentIndex(Q_RecipienteIndustrial.eof() ? -1
                                                                              : Q_RecipienteIndustrial.row());
    }
}

// Shows only what the unit filled in: an empty optional leaves its label or field as it is. The
// decision is shown before the focus is set, so the focus asked for by the unit has the last word.
void TF_PesagemDesossaDetalhe::exibirTara(const TelaTara& t)
{
    if (t.tara)
        Label19->setText(*t.tara);
    if (t.liquido)
        Label22->setText(*t.liquido);
    if (t.peso)
        Edit2->setValue(*t.peso);
    if (t.pesoRecipiente)
        lblTaraCarrinho->setText(*t.pesoRecipiente);
    if (t.taraVaras)
        lblTaraVara->setText(*t.taraVaras);
    if (t.totalRecipiente)
        lblTaraTotalRecipiente->setText(*t.totalRecipiente);
    exibirDecisao(t.decisao);
    QWidget* foco = nullptr;
    switch (t.foco) {
    case FocoTara::Nenhum:
        break;
    case FocoTara::Produto:
        foco = Edit3;
        break;
    case FocoTara::Carretilha:
        foco = NumEdit1;
        break;
    case FocoTara::PecasGancheira:
        foco = SpinGancheira;
        break;
    case FocoTara::Recipiente:
        foco = cmbRecipienteIndustrial;
        break;
    }
    if (foco && focavel(foco))
        foco->setFocus();
}

double TF_PesagemDesossaDetalhe::pesoBruto() const
{
    return Label8->text().trimmed().remove(QLatin1Char(',')).toDouble();
}

void TF_PesagemDesossaDetalhe::iniciarTaras()
{
    ControlesTara c = controlesTara();
    const TelaTara t = taras::iniciarTaras(estado, dados, c);
    aplicarTaras(c);
    // Resets the gross weight, so pesoBruto() returns 0 until a new weight is displayed.
    Label8->setText(QStringLiteral("0.0"));
    exibirTara(t);
}

void TF_PesagemDesossaDetalhe::paineisTara()
{
    ControlesTara c = controlesTara();
    const TelaTara t = taras::paineisTara(estado, lista, c, Edit3->text().trimmed());
    aplicarTaras(c);
    exibirTara(t);
}

void TF_PesagemDesossaDetalhe::SpeedButton4Click(bool peloOperador)
{
    // The scale is turned off before the tares are read, and F1 must be used to open the weighing
    // again.
    ligarBalanca(false);
    legendaF1(true);
    ControlesTara c = controlesTara();
    const TelaTara t =
        taras::SpeedButton4Click(estado, dados, c, Edit3->text(), pesoBruto(),
                                 F_PesagemDesossaLeituraEtiqueta != nullptr, peloOperador);
    aplicarTaras(c);
    exibirTara(t);
}

void TF_PesagemDesossaDetalhe::SpeedButton2Click(bool peloOperador)
{
    ligarBalanca(false);
    legendaF1(true);
    // The unit gets a temporary copy of the controls, so only texts, weight, decision and focus
    // can change here, not the tare controls.
    exibirTara(taras::SpeedButton2Click(estado, controlesTara(), peloOperador));
}

// Also called by the code that unticks the box, since setChecked() does not emit clicked.
// aplicarTaras() blocks the box's signals, so writing the result back does not start a new round.
void TF_PesagemDesossaDetalhe::cbGancheiraClick()
{
    ControlesTara c = controlesTara();
    const TelaTara t = taras::cbGancheiraClick(estado, c, F_PesagemDesossaLeituraEtiqueta != nullptr);
    aplicarTaras(c);
    exibirTara(t);
}

void TF_PesagemDesossaDetalhe::chkBalancimClick()
{
    ControlesTara c = controlesTara();
    const TelaTara t = taras::chkBalancimClick(estado, c, Edit3->text());
    aplicarTaras(c);
    exibirTara(t);
}

void TF_PesagemDesossaDetalhe::NumEdit1Exit()
{
    // Leaving the field only recalculates and displays; the controls are not written back.
    exibirTara(taras::NumEdit1Exit(estado, controlesTara(), pesoBruto(), DBLookupComboBox1->isEnabled()));
}

void TF_PesagemDesossaDetalhe::edtTaraGancheiraExit()
{
    exibirTara(taras::edtTaraGancheiraExit(estado, controlesTara(), pesoBruto()));
}

void TF_PesagemDesossaDetalhe::cmbRecipienteIndustrialCloseUp(int linha)
{
    // The query is moved first because edtVarasExit() reads the container's weight from its
    // current row.
    Q_RecipienteIndustrial.setRow(linha);
    edtVarasExit();
}

void TF_PesagemDesossaDetalhe::edtVarasExit()
{
    ControlesTara c = controlesTara();
    const TelaTara t = taras::setTaraRecipiente(estado, c);
    aplicarTaras(c);
    exibirTara(t);
}

// ------------------------------------------------------------------- product, lot and order

desossa::TF_PesquisaGlobal5&
TF_PesagemDesossaDetalhe::pesquisa(std::unique_ptr<desossa::TF_PesquisaGlobal5>& propria)
{
    // The shared search window is used when there is one. Otherwise a new one is stored in the
    // caller's pointer, so the returned reference is valid only as long as that pointer lives.
    if (desossa::TF_PesquisaGlobal5* global = desossa::F_PesquisaGlobal5())
        return *global;
    propria = std::make_unique<desossa::TF_PesquisaGlobal5>(this);
    return *propria;
}

// Makes the order item current in the list and reloads the data taken from it. When the item is
// not there, the method returns false and the current row stays as it was.
bool TF_PesagemDesossaDetalhe::moverLista(const db::Value& idOrdemProducao)
{
    db::Query& itens = lista_.Q_PesagemDesossa;
    for (int i = 0; i < itens.rowCount(); ++i) {
        if (itens.value(i, itens.columnIndex(QStringLiteral("ID_ORDEM_PRODUCAO"))) == idOrdemProducao) {
            itens.setRow(i);
            lerLista();
            return true;
        }
    }
    return false;
}

// Processes the product code after typing, a search or a change made by code. The unit decides
// everything in one call and the rest carries it out in order: tares, lot, order item, message,
// field reset, F1, entry mode, focus and finally the grids.
void TF_PesagemDesossaDetalhe::Edit3Exit()
{
    ControlesTara c = controlesTara();
    const ResultadoProduto r = selecao::Edit3Exit(estado, lista, dados, c, Edit3->text(), pesoBruto());
    aplicarTaras(c);
    if (r.lote)
        Edit4->setText(*r.lote);
    if (r.descricaoLote)
        Label16->setText(*r.descricaoLote);
    exibirTara(r.tara);
    if (r.localizarOrdem) {
        // The order item of this product in the current order, in the combo and the list.
        const QString idTabela = dados.ordem.campo(QStringLiteral("ID_TABELA_PCP")).asString();
        for (int i = 0; i < Q_OrdemProducao.rowCount(); ++i) {
            Q_OrdemProducao.setRow(i);
            if (Q_OrdemProducao.field(QStringLiteral("ID_TABELA_PCP")).asString() == idTabela &&
                Q_OrdemProducao.field(QStringLiteral("CODIGO_PRODUTO")).asString() == Edit3->text()) {
                // The order data is replaced before the carcass number is recalculated, because
                // AtualizaNumeroCarcaca() works from dados.
                dados.ordem = Registro::daLinhaAtual(Q_OrdemProducao);
                cmbOrdemProducao->setCurrentIndex(i);
                moverLista(dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")));
                Edit1->setText(QString::number(AtualizaNumeroCarcaca()));
                break;
            }
        }
        // The search moved the query's current row. With the combo at index 2 and no match among 5
        // rows, the loop ends on row 4 and this returns to row 2; after a match the combo already
        // has the new index. qMax covers a combo without selection, -1.
        Q_OrdemProducao.setRow(qMax(0, cmbOrdemProducao->currentIndex()));
    }
    exibirDecisao(r.decisao);
    if (r.resetarCampos) {
        // The field is emptied and opened together with estado.CodBarra, so the window and the
        // state do not keep different labels.
        Edit6->clear();
        estado.CodBarra.clear();
        Edit6->setEnabled(true);
        LimpaDados();
        if (r.novaPesagem)
            estado.Nova_Pesagem = true;
        if (Edit3->isReadOnly())
            Edit3->clear();
    }
    if (r.descricao)
        Label13->setText(*r.descricao);
    if (r.f1Habilitado)
        SpeedButton10->setEnabled(*r.f1Habilitado);
    // The caption is tested because F1 works both ways: with the weighing already open, the click
    // would close it. The button's enabled state was set just above, since the click depends on
    // it.
    if (r.abrirPesagem && legendaAbrir())
        SpeedButton10Click();
    if (r.ajustarFormaEntrada)
        ajustarFormaEntrada();
    if (r.btnOpVisivel)
        btnOp->setVisible(*r.btnOpVisivel);
    if (r.focarEtiqueta && focavel(Edit6))
        Edit6->setFocus();
    // Last, so the totals are computed for the product and order as they now stand.
    if (r.atualizarGrids)
        AtualizaGrids();
}

void TF_PesagemDesossaDetalhe::SpeedButton1Click()
{
    std::unique_ptr<desossa::TF_PesquisaGlobal5> propria;
    const Consulta c = selecao::sqlBuscaProduto(estado, lista, dados, true);
    const db::Value escolhido =
        pesquisa(propria).Open(c.sql, 1, QString(), desossa::pgWordSearch, 3, 2, c.parametros);
    // A cancelled search keeps the code already in the field, and processing goes on with it; only
    // an empty code or "0" ends the method.
    if (!escolhido.isNull())
        Edit3->setText(escolhido.asString());
    const QString codigo = Edit3->text().trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0"))
        return;
    Label13->setText(selecao::descricaoProduto(estado, lista, codigo));
    // Setting the text does not trigger the exit step, so it is called here.
    Edit3Exit();
}

// The unit looks at the lot and may allow or forbid F1; the description changes only if it returns
// one.
void TF_PesagemDesossaDetalhe::Edit4Exit()
{
    const ResultadoLote r = selecao::Edit4Exit(estado, lista, Edit4->text());
    if (r.f1Habilitado)
        SpeedButton10->setEnabled(*r.f1Habilitado);
    exibirDecisao(r.decisao);
    if (r.descricao)
        Label16->setText(*r.descricao);
}

void TF_PesagemDesossaDetalhe::SpeedButton12Click()
{
    Edit4->setFocus();
    std::unique_ptr<desossa::TF_PesquisaGlobal5> propria;
    const Consulta c =
        selecao::sqlBuscaLote(estado, lista, db::Value::fromVariant(DBLookupComboBox1->currentData()));
    const db::Value escolhido =
        pesquisa(propria).Open(c.sql, 1, QString(), desossa::pgWordSearch, 1, 2, c.parametros);
    // Unlike the product search, a cancelled lot search stops here and the typed lot is not
    // processed again.
    if (escolhido.isNull())
        return;
    Edit4->setText(escolhido.asString());
    Edit4Exit();
}

void TF_PesagemDesossaDetalhe::btnOpClick()
{
    if (btnOp->isHidden())
        return;
    const ResultadoBtnOp r = selecao::btnOpClick(Edit3->text());
    exibirDecisao(r.decisao);
    // Without a query the unit's decision, already shown, is the whole result.
    if (!r.consulta)
        return;
    Edit6->setFocus();
    std::unique_ptr<desossa::TF_PesquisaGlobal5> propria;
    const db::Value escolhido = pesquisa(propria).Open(r.consulta->sql, 4, QString(), desossa::pgWordSearch,
                                                       1, 2, r.consulta->parametros);
    if (escolhido.isNull())
        return;
    Edit6->setText(escolhido.asString());
    // The chosen label is handled exactly like a typed one, including the lock on the field and
    // the validation.
    Edit6Exit();
}

void TF_PesagemDesossaDetalhe::cmbOrdemProducaoClick(int linha)
{
    // The combo index is used as the query row, so both must keep the same order.
    Q_OrdemProducao.setRow(linha);
    dados.ordem = Registro::daLinhaAtual(Q_OrdemProducao);
    // The grids are refreshed only if the order item is in the list; the carcass number is
    // recalculated either way, from the order data just replaced.
    if (moverLista(dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"))))
        AtualizaGrids();
    Edit1->setText(QString::number(AtualizaNumeroCarcaca()));
    const CampoProduto r = selecao::cmbOrdemProducaoClick(estado, lista);
    // An unset optional leaves the product field as it is. When set, the read-only state, the
    // background and the search button change together, so a locked product cannot be replaced
    // through the search either.
    if (r.somenteLeitura) {
        Edit3->setReadOnly(*r.somenteLeitura);
        Edit3->setStyleSheet(*r.somenteLeitura ? QStringLiteral("background: palette(button)") : QString());
        SpeedButton1->setEnabled(!*r.somenteLeitura);
    }
    if (r.limpar)
        Edit3->clear();
    if (r.mostrarEtiqueta)
        Panel_Etiqueta->show();
    if (r.desmarcarAutomatica && CheckBox1->isVisibleTo(this))
        CheckBox1->setChecked(false);
}

// ----------------------------------------------------------------------------------- totals

void TF_PesagemDesossaDetalhe::AtualizaGrids()
{
    // The unit fills the totals query and returns what to display. The steps after it use that
    // result, so it has to run first; the stop-control window is informed only if it exists.
    const PainelTotais p = totais::AtualizaGrids(quadroTotais->Q_Total, lista, dados, Edit3->text());
    if (lista_.F_ControleParadaProducao)
        lista_.F_ControleParadaProducao->setIdTabelaPCP(p.idTabelaPcp.asInteger());
    quadroTotais->exibir(p);
    abrirPrincipal();
    txtOrdemProducao->setText(p.idTabelaPcp.asString());
}

int TF_PesagemDesossaDetalhe::AtualizaNumeroCarcaca()
{
    return totais::AtualizaNumeroCarcaca(estado, dados);
}

void TF_PesagemDesossaDetalhe::TestaNumeracaoPecas()
{
    // The refresh comes first because the test below depends on the rows in DS_Principal and on
    // the totals query.
    AtualizaGrids();
    // The order item of the first weighing row, or a null value when the grid is empty.
    const db::Value item = DS_Principal->rowCount() > 0
                               ? DS_Principal->value(0, QStringLiteral("ID_ORDEM_PRODUCAO"))
                               : db::Value();
    if (!totais::TestaNumeracaoPecas(estado, quadroTotais->Q_Total, item))
        return;
    // Undoes the lock that aplicarControlesLeitura() puts on these three combos, so
    // controlesLeitura() then reports the carcass as unlocked.
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        c->setEnabled(true);
}
