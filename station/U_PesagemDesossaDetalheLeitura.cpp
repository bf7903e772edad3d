// The station window's side of code reading, label validation and the tracked-label window.
#include "station/U_PesagemDesossaDetalhe.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "frame/Guard.h"
#include "frame/U_Mensagem.h"
#include "framework/NumEdit.h"
#include "station/LeituraCodigo.h"
#include "station/Pallet.h"
#include "station/U_PesagemDesossaLeituraEtiqueta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

using namespace desossa::station;

namespace {

bool modoLeitor(FormaEntrada f)
{
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// Selects the first item whose data equals the value, compared as integers. A null or unknown
// value leaves the current selection in place; it does not clear the combo.
void selecionarLookUp(QComboBox* combo, const db::Value& valor)
{
    if (valor.isNull())
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toLongLong() == valor.asInteger()) {
            combo->setCurrentIndex(i);
            return;
        }
}

} // namespace

// What a reading asks of the window: the controls are written before and read after every
// action of another area, so both sides see the same values.
class TF_PesagemDesossaDetalhe::AcoesLeituraJanela : public AcoesLeitura, private AcoesPallet {
public:
    // Keeps references to the window and to the caller's control struct, and depois overwrites
    // that struct. Both must outlive this object.
    AcoesLeituraJanela(TF_PesagemDesossaDetalhe& w, ControlesLeitura& c) : w_(w), c_(c) {}

    void mostrar(const Decisao& d) override
    {
        antes();
        w_.exibirDecisao(d);
        depois();
    }
    void selecionarProduto() override
    {
        antes();
        w_.Edit3Exit();
        depois();
    }
    // Rows of the order query and items of the combo share the same index, so the row found can be
    // selected directly. Signals are blocked while the index changes and the click handler is then
    // called by hand, so it runs exactly once, even if the index was already the current one.
    bool selecionarOrdemProducao(const db::Value& idOrdemProducao) override
    {
        antes();
        bool achou = false;
        for (int i = 0; i < w_.Q_OrdemProducao.rowCount() && !achou; ++i) {
            w_.Q_OrdemProducao.setRow(i);
            if (w_.Q_OrdemProducao.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger() ==
                idOrdemProducao.asInteger()) {
                const QSignalBlocker b(w_.cmbOrdemProducao);
                w_.cmbOrdemProducao->setCurrentIndex(i);
                w_.cmbOrdemProducaoClick(i);
                achou = true;
            }
        }
        // The failed search left the query on its last row. It goes back to the row of the
        // selected item, and an index of -1 for no selection becomes row 0.
        if (!achou)
            w_.Q_OrdemProducao.setRow(qMax(0, w_.cmbOrdemProducao->currentIndex()));
        depois();
        return achou;
    }
    void limpaDados() override { executar([this] { w_.LimpaDados(); }); }
    void atualizaGrids() override { executar([this] { w_.AtualizaGrids(); }); }
    // The button is enabled first because B_ConfirmaClick passes the button's state on to the
    // confirmation. That method takes its own control snapshot, which is why the values are
    // written to the window beforehand.
    void confirmar() override
    {
        executar([this] {
            w_.B_Confirma->setEnabled(true);
            w_.B_ConfirmaClick();
        });
    }
    // F1 is pressed only while its legend offers opening; pressing it on a weighing already open
    // would lead to closing it.
    void abrirPesagem() override
    {
        executar([this] {
            w_.SpeedButton10->setEnabled(true);
            if (w_.legendaAbrir())
                w_.SpeedButton10Click();
        });
    }
    // The panel is not part of ControlesLeitura, so no exchange of control values is needed around
    // this.
    void mostrarPainelLeitura(bool visivel) override { w_.pnlMensagem->setVisible(visivel); }
    // The summary window is hidden, not released, so its labels remain available to the write that
    // follows.
    void liberarPesagem() override
    {
        executar([this] {
            if (F_PesagemDesossaLeituraEtiqueta)
                F_PesagemDesossaLeituraEtiqueta->hide();
            w_.liberarPesagem();
        });
    }
    void bloquearEstacao() override { w_.bloquear(); }
    // Selects the entry form and calls the click handler itself, then adjusts CheckBox1 if it is
    // shown. Reader with scale only enables it and keeps its tick. Under protocol 1 the other
    // forms leave it untouched. Otherwise it is ticked, and locked for the plain reader: Balanca
    // gives ticked and enabled, Leitor ticked and disabled.
    void ajustarFormaEntrada(FormaEntrada forma, bool botaoLeitor, const QString& textoPainel) override
    {
        executar([&] {
            w_.B_ConfLeitor->setVisible(botaoLeitor);
            w_.selecionarFormaEntrada(forma);
            w_.cxRadioGroup1Click();
            w_.lblMensagem->setText(textoPainel);
            const bool captura = w_.parametroPeriferico().protocoloBalancaPrix == 1;
            if (w_.CheckBox1->isVisibleTo(&w_)) {
                if (forma == FormaEntrada::LeitorBalanca) {
                    w_.CheckBox1->setEnabled(true);
                } else if (!captura) {
                    w_.CheckBox1->setChecked(true);
                    w_.CheckBox1->setEnabled(forma != FormaEntrada::Leitor);
                }
            }
        });
    }
    void processarMensagens() override { QCoreApplication::processEvents(); }
    void descartarNulosLeitor() override { w_.descartarNulosLeitor(); }
    void limparBufferLeitor() override { w_.limparBufferLeitor(); }
    // Pallet works directly on c_, so there is no exchange around the call. This object is passed
    // twice because it serves both interfaces: the reading actions, which do their own exchange,
    // and the private pallet actions.
    void alimentarPallet() override
    {
        const ControlesPallet controles{db::Value::fromVariant(w_.DBLookupComboBox4->currentData()),
                                        w_.NumEdit1->Value()};
        Pallet(w_.estado, w_.lista, w_.dados, c_, *this, *this, controles).alimentarPallet();
    }
    bool alimentarPalletAgrupadoPorLote() override
    {
        // The grouped-lot feed runs with default control values; neither the address combo nor
        // NumEdit1 is read for it.
        const ControlesPallet controles;
        return Pallet(w_.estado, w_.lista, w_.dados, c_, *this, *this, controles).alimentarPalletAgrupadoPorLote();
    }
    // Only a summary that was cancelled is dropped. One closed in another way, or still open, is
    // kept with its labels.
    void descartarResumoCancelado() override
    {
        if (F_PesagemDesossaLeituraEtiqueta && F_PesagemDesossaLeituraEtiqueta->modalResult == desossa::mrCancel) {
            F_PesagemDesossaLeituraEtiqueta->deleteLater();
            F_PesagemDesossaLeituraEtiqueta = nullptr;
        }
    }
    // With criar false this only looks: it returns null if there is no window and does not show a
    // hidden one. With criar true it creates the window when needed and shows it. The returned
    // pointer belongs to the window and ends with it.
    EtiquetasRastreadas* etiquetasRastreadas(bool criar) override
    {
        if (!F_PesagemDesossaLeituraEtiqueta && !criar)
            return nullptr;
        if (!F_PesagemDesossaLeituraEtiqueta) {
            // The new window is not stored here, yet the global is read right below, so this
            // relies on the constructor registering itself there.
            auto* janela = new TF_PesagemDesossaLeituraEtiqueta(&w_);
            TF_PesagemDesossaDetalhe* estacao = &w_;
            // The callback captures the station, not this object, because the summary window can
            // outlive the short-lived actions object of a single reading. Codes read in the
            // summary thus go through the same path as those read in the station.
            janela->LerCodigoBarraAcumulado = [estacao](const QString& codigo) {
                estacao->LerCodigoBarraAcumulado(codigo);
            };
        }
        TF_PesagemDesossaLeituraEtiqueta* janela = F_PesagemDesossaLeituraEtiqueta;
        if (criar) {
            // Worked out again at each request with criar, so a change of entry form or of the
            // manual tick reaches a window that already exists.
            janela->manualForcado = c_.entradaManual && modoLeitor(w_.estado.forma) &&
                                    c_.tipoLeitor == QLatin1Char('L');
            if (janela->isHidden())
                janela->show();
        }
        return &janela->qEtq;
    }

private:
    // The progress panel pnlProgresso, made on first use, centred over the weighings grid.
    void progresso(int atual, int total) override
    {
        // The panel is looked up by object name because a new actions object is made for each
        // reading; keeping a pointer here would create a second panel next time. A total of zero
        // or less ends the progress and hides it.
        auto* painel = w_.findChild<QFrame*>(QStringLiteral("pnlProgresso"));
        if (total <= 0) {
            if (painel)
                painel->hide();
            return;
        }
        if (!painel) {
            painel = new QFrame(&w_);
            painel->setObjectName(QStringLiteral("pnlProgresso"));
            painel->setFrameShape(QFrame::Panel);
            painel->setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(painel);
            layout->addWidget(new QLabel(TF_PesagemDesossaDetalhe::tr(".. Aguarde executando validações"), painel));
            layout->addWidget(new QProgressBar(painel));
            painel->resize(360, 80);
        }
        auto* barra = painel->findChild<QProgressBar*>();
        barra->setRange(1, total);
        // The value is held within the range, so with a total of 5 a position of 0 shows as 1 and
        // 7 shows as 5.
        barra->setValue(qBound(1, atual, total));
        // The grid may sit inside other widgets, so its origin is converted to window coordinates,
        // in which the panel moves. A grid at (0,100) of 800 by 400 has its centre at (399,299);
        // less the panel's (179,39) the top left corner is (220,260).
        const QRect grade(w_.DBGrid1->mapTo(&w_, QPoint(0, 0)), w_.DBGrid1->size());
        painel->move(grade.center() - painel->rect().center());
        painel->show();
        painel->raise();
    }
    void habilitarConfirma(bool habilitado) override { w_.B_Confirma->setEnabled(habilitado); }
    // Only the two tares set to zero here change; the other values are read from the controls and
    // applied back as they were. The tare and net texts are recalculated only while one of the
    // tare fields is visible.
    void zerarTaras() override
    {
        ControlesTara tara = w_.controlesTara();
        tara.carretilha = 0;
        tara.gancheira = 0;
        w_.aplicarTaras(tara);
        if (w_.NumEdit1->isVisible() || w_.edtTaraGancheira->isVisible()) {
            TelaTara tela;
            tela.tara = taras::textoTara(w_.estado, tara);
            tela.liquido = taras::textoLiquido(w_.estado, tara, w_.pesoBruto());
            w_.exibirTara(tela);
        }
    }

    // Pushes changes already made in the struct to the controls, so that the window action sees
    // them; without it, depois would overwrite them with old control values.
    void antes() { w_.aplicarControlesLeitura(c_); }
    void depois() { c_ = w_.controlesLeitura(); }
    // Wraps a window action between both exchanges. If the action throws, the struct is not
    // refreshed.
    template <typename F> void executar(F acao)
    {
        antes();
        acao();
        depois();
    }

    TF_PesagemDesossaDetalhe& w_;
    ControlesLeitura& c_;
};

// The caller owns the result, but it refers to c, so c has to live longer than the returned
// object.
std::unique_ptr<AcoesLeitura> TF_PesagemDesossaDetalhe::acoesLeitura(ControlesLeitura& c)
{
    return std::make_unique<AcoesLeituraJanela>(*this, c);
}

// valueChanged also fires for changes made by code, which is why the places that set this control
// themselves block its signals.
void TF_PesagemDesossaDetalhe::ligarLeitura()
{
    connect(SpinGancheira, &QSpinBox::valueChanged, this, [this](int pecas) {
        desossa::guarded(this, [&] { SpinGancheiraChange(pecas); });
    });
}

// Reads the values a reading needs in one go. The struct is a copy, so it must be applied back for
// changes to show and read again after the window changes.
ControlesLeitura TF_PesagemDesossaDetalhe::controlesLeitura() const
{
    ControlesLeitura c;
    c.etiqueta = Edit6->text();
    c.etiquetaHabilitada = Edit6->isEnabled();
    c.produto = Edit3->text();
    c.descricaoProduto = Label13->text();
    c.produtoSomenteLeitura = Edit3->isReadOnly();
    // Focus needs a control that is really on screen, hence isVisible here, while the panel and
    // checkbox states use isVisibleTo.
    c.produtoPodeFocar = Edit3->isEnabled() && Edit3->isVisible();
    c.peso = Edit2->Value();
    c.pecas = SpinGancheira->value();
    c.gancheira = cbGancheira->isChecked();
    c.entradaManual = CheckBox2->isChecked();
    c.entradaManualVisivel = CheckBox2->isVisibleTo(this);
    c.pesagemManual = ChkPesagemManual->isChecked();
    c.painelPesoVisivel = Panel9->isVisibleTo(this);
    c.pesoEstavel = balanca->objBalanca.PesoEstavel();
    const QString tipo = parametroPeriferico().TipoLeitor;
    // Only the first character is kept, and an empty setting gives a null character, so comparing
    // with a letter is simply false.
    c.tipoLeitor = tipo.isEmpty() ? QChar() : tipo.at(0);
    c.leitorSerialAberto = tipo == QLatin1String("S") && ComPortLeitor->Connected();
    c.especie = db::Value::fromVariant(DBLookupComboBox1->currentData());
    c.tipificacao = db::Value::fromVariant(DBLookupComboBox2->currentData());
    c.qualidade = db::Value::fromVariant(DBLookupComboBox3->currentData());
    // The first combo stands for all three; aplicarControlesLeitura sets them together, which
    // keeps that valid.
    c.carcacaTravada = !DBLookupComboBox1->isEnabled();
    return c;
}

// Writes back the fields a reading may change; states such as the stable weight or the reader type
// are only read. Texts and weight are set only when different, which spares needless change
// signals.
void TF_PesagemDesossaDetalhe::aplicarControlesLeitura(const ControlesLeitura& c)
{
    if (Edit6->text() != c.etiqueta)
        Edit6->setText(c.etiqueta);
    Edit6->setEnabled(c.etiquetaHabilitada);
    if (Edit3->text() != c.produto)
        Edit3->setText(c.produto);
    Label13->setText(c.descricaoProduto);
    if (Edit2->Value() != c.peso)
        Edit2->setValue(c.peso);
    {
        // Without the block, setting the piece count would run SpinGancheiraChange in the middle
        // of the exchange, while the controls are only partly updated.
        const QSignalBlocker b1(SpinGancheira), b2(cbGancheira), b3(CheckBox2);
        SpinGancheira->setValue(c.pecas);
        cbGancheira->setChecked(c.gancheira);
        CheckBox2->setChecked(c.entradaManual);
    }
    selecionarLookUp(DBLookupComboBox1, c.especie);
    selecionarLookUp(DBLookupComboBox2, c.tipificacao);
    selecionarLookUp(DBLookupComboBox3, c.qualidade);
    for (QComboBox* combo : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        combo->setEnabled(!c.carcacaTravada);
}

void TF_PesagemDesossaDetalhe::DataPacketLeitorPacket(const QString& texto)
{
    // A pallet being fed hands the window pending events between its labels; a code read
    // meanwhile would act inside the pallet's transaction, so it is not taken.
    if (estado.alimentandoPallet)
        return;
    // Reading works on the copy; window actions it triggers exchange values through acoes, and the
    // last state is applied once at the end.
    ControlesLeitura c = controlesLeitura();
    AcoesLeituraJanela acoes(*this, c);
    LeituraCodigo leitura(estado, lista, dados, c, acoes);
    const FocoAposLeitura foco = leitura.DataPacketLeitorPacket(texto);
    aplicarControlesLeitura(c);
    // Checked only after the reading, since the reading itself may have created or released the
    // summary window.
    if (F_PesagemDesossaLeituraEtiqueta)
        F_PesagemDesossaLeituraEtiqueta->AtualizaResumoEtiquetas();
    // Focus moves last, after the controls have their final enabled state. The weight field takes
    // it only if it can; other results leave focus where it is.
    if (foco == FocoAposLeitura::ProximoControle)
        focusNextChild();
    else if (foco == FocoAposLeitura::Peso && Edit2->isEnabled() && Edit2->isVisible())
        Edit2->setFocus();
}

void TF_PesagemDesossaDetalhe::ajustarFormaEntrada()
{
    ControlesLeitura c = controlesLeitura();
    AcoesLeituraJanela acoes(*this, c);
    ValidacaoEtiqueta(estado, lista, dados, c, acoes).ajustarFormaEntrada();
    aplicarControlesLeitura(c);
}

void TF_PesagemDesossaDetalhe::LerCodigoBarraAcumulado(const QString& codigo)
{
    DataPacketLeitorPacket(codigo);
}

// Takes the label typed or scanned into the field. The flags, the reading, the error handling and
// the origin check must stay in this order, as each step tests what the one before left in the
// field and in estado.
void TF_PesagemDesossaDetalhe::Edit6Exit()
{
    // A filled label locks the field and an empty one leaves it open; the steps below may open it
    // again.
    Edit6->setEnabled(Edit6->text().isEmpty());
    const bool teclado = CheckBox2->isChecked() && modoLeitor(formaEntrada()) &&
                         parametroPeriferico().TipoLeitor == QLatin1String("L");
    // Both flags are reset before the reading, so in keyboard mode the tests after it see only
    // what this reading set.
    if (teclado) {
        estado.leitor_usb = false;
        estado.erroUSB = false;
    }
    if (!Edit6->text().trimmed().isEmpty())
        DataPacketLeitorPacket(Edit6->text());
    // A failed reading discards the label and its code and opens the field for another try. The
    // origin check below then finds an empty field and is skipped.
    if (estado.erroUSB) {
        Edit6->clear();
        estado.CodBarra.clear();
        Edit6->setEnabled(true);
    }
    if (estado.leitor_usb || estado.erroUSB) {
        CheckBox2->setChecked(true);
        CheckBox2Click();
    }
    if (!Edit6->text().trimmed().isEmpty()) {
        ControlesLeitura c = controlesLeitura();
        AcoesLeituraJanela acoes(*this, c);
        // A true answer empties the label. The clearing is done in the struct and then applied, so
        // any other control changed by the check is kept too.
        if (LeituraCodigo(estado, lista, dados, c, acoes).verificaProcedencia()) {
            c.etiqueta.clear();
            aplicarControlesLeitura(c);
        }
    }
}

// Unticking clears the label only if the field is still enabled. A field already locked with a
// read label keeps its text, so the code is not lost.
void TF_PesagemDesossaDetalhe::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        Edit6->setEnabled(true);
        Edit6->setStyleSheet(QString());
        Edit6->setFocus();
    } else if (Edit6->isEnabled()) {
        Edit6->clear();
        Edit6->setEnabled(false);
        Edit6->setStyleSheet(QStringLiteral("background: palette(button)"));
    }
}

// Matters only while tracked labels are being collected. The new count is judged against the
// labels already read and those expected, and the rule may answer with another count, which goes
// back to the control.
void TF_PesagemDesossaDetalhe::SpinGancheiraChange(int pecas)
{
    TF_PesagemDesossaLeituraEtiqueta* janela = F_PesagemDesossaLeituraEtiqueta;
    if (!janela)
        return;
    const taras::PecasGancheira r =
        taras::SpinGancheiraChange(estado, pecas, janela->qEtq.lidas(), janela->qEtq.qtd_registros,
                                   CheckBox2->isChecked(), parametroPeriferico().TipoLeitor);
    exibirDecisao(r.decisao);
    if (r.pecas != pecas) {
        // Signals are blocked so that the corrected count does not call this handler again.
        const QSignalBlocker b(SpinGancheira);
        SpinGancheira->setValue(r.pecas);
    }
    // The expected number is stored before the summary is refreshed from it, and the weighing is
    // released last, once the set is complete.
    janela->qEtq.qtd_registros = r.esperadas;
    janela->AtualizaResumoEtiquetas();
    if (r.completa)
        liberarPesagem();
}
