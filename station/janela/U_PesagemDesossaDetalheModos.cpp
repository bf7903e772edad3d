// The station window's entry modes, F1 and keys.
#include "devices/ComPort.h"
#include "frame/DbHelpers.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "framework/NumEdit.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

using namespace desossa::station;
namespace dev = desossa::devices;

namespace {

// The one source of the opening caption. legendaF1() writes it and legendaAbrir() compares with
// it, so both must get the same translated text or the open/closed state is misread.
QString legendaF1Abrir()
{
    return QCoreApplication::translate("TCF_PesagemDesossaDetalhe", "F1-&Abrir");
}

} // namespace

FormaEntrada TF_PesagemDesossaDetalhe::formaEntrada() const
{
    // checkedId() is -1 when nothing is checked; max(0, -1) makes that mode 0, so the cast never
    // receives a negative number.
    return FormaEntrada(std::max(0, grupoFormaEntrada->checkedId()));
}

void TF_PesagemDesossaDetalhe::selecionarFormaEntrada(FormaEntrada forma)
{
    rbFormaEntrada[int(forma)]->setChecked(true);
    // estado.forma is set here too, so the units see the new mode without waiting for
    // cxRadioGroup1Click().
    estado.forma = forma;
}

bool TF_PesagemDesossaDetalhe::legendaAbrir() const
{
    return SpeedButton10->text() == legendaF1Abrir();
}

void TF_PesagemDesossaDetalhe::legendaF1(bool abrir)
{
    SpeedButton10->setText(abrir ? legendaF1Abrir() : tr("F1-E&ncerrar"));
    SpeedButton10->setStyleSheet(abrir ? QStringLiteral("font-weight: bold; color: green")
                                       : QStringLiteral("font-weight: bold; color: red"));
}

// Changes the entry mode: the manual-weighing box is settled first, then the devices the mode
// needs are checked, and only then is the plan for the controls made and applied. If a device
// check fails, the error is shown and the plan is skipped, but the tare panels are still updated.
void TF_PesagemDesossaDetalhe::cxRadioGroup1Click()
{
    const FormaEntrada forma = formaEntrada();
    estado.forma = forma;
    ajustarSeletorBalanca();
    if (cmbBalanca->isVisibleTo(this))
        cmbBalancaClick();
    switch (abertura::pesagemManual(forma, permissoes, estado.versaoControleEstoque)) {
    case abertura::PesagemManual::Mostrar: ChkPesagemManual->show(); break;
    case abertura::PesagemManual::OcultarDesmarcar:
        ChkPesagemManual->hide();
        ChkPesagemManual->setChecked(false);
        break;
    case abertura::PesagemManual::Manter: break;
    }
    const QString erro = abertura::verificarDispositivos(forma, parametroPeriferico(), lista.NomeTerminal);
    if (!erro.isEmpty()) {
        desossa::showError(erro);
    } else {
        abertura::EntradaFormaEntrada e;
        e.forma = forma;
        e.permissoes = permissoes;
        e.tipoLeitor = parametroPeriferico().TipoLeitor;
        e.arquivoBalanca = !estado.arquivo_balanca.isEmpty();
        e.tara_fixa = estado.tara_fixa;
        e.produtoPorLote =
            dados.ordem.campo(QStringLiteral("FORMA_MOVIMENTACAO")).asString() == QLatin1String("L");
        // Read after the switch above, which may just have unticked the box.
        e.pesagemManual = ChkPesagemManual->isChecked();
        e.protocoloPrix = parametroPeriferico().protocoloBalancaPrix == 1;
        aplicarFormaEntrada(abertura::planejarFormaEntrada(e));
        // Applying the plan can lock the window through F1. paineisTara() would then enable tare
        // controls again, so the method stops here.
        if (bloqueada_)
            return;
    }
    paineisTara();
}

// Carries out the plan in a fixed order: common panels, scale or reader, product, F1, then the
// settings that F1 could have changed. SpeedButton10Click() is run as part of it, so lines must
// not be moved across that call without checking what it sets.
void TF_PesagemDesossaDetalhe::aplicarFormaEntrada(const abertura::PlanoFormaEntrada& p)
{
    Panel_Etiqueta->hide();
    CheckBox2->setChecked(false);
    estado.verifica_forma_entrada = p.verifica_forma_entrada;
    pnlQtdManual->setVisible(p.qtdManual);
    Panel3->setVisible(p.painelTara);
    cbGancheira->setEnabled(p.painelTara);
    // Unticking by code does not emit clicked, so cbGancheiraClick() is called to recalculate the
    // tares. The test keeps it from running when nothing changes.
    auto desmarcarGancheira = [this] {
        if (cbGancheira->isChecked()) {
            cbGancheira->setChecked(false);
            cbGancheiraClick();
        }
    };
    if (!p.painelTara)
        desmarcarGancheira();
    exibirEnderecamento();
    // Without a scale there is nothing to open or close, so this branch turns it off and does not
    // go through F1.
    if (p.desligarBalanca) {
        Panel_Etiqueta->show();
        CheckBox1->setEnabled(false);
        SpeedButton10->setEnabled(false);
        estado.Pesando = false;
        Edit2->setReadOnly(true);
        Panel9->hide();
        ligarBalanca(false);
    } else {
        if (p.fecharLeitor) {
            descartarNulosLeitor();
            if (ComPortLeitor->Connected())
                dev::fecharPorta(ComPortLeitor);
        }
        if (p.usaBalanca) {
            b_Liga->setVisible(p.chaveBalanca);
            if (!p.chaveBalanca) {
                conectarBalanca(true);
                estado.Pesando = false;
            }
        }
        Panel_Etiqueta->setVisible(p.etiqueta);
        if (p.ocultarBtnOp)
            btnOp->hide();
        if (p.produtoDaOrdem) {
            Edit3->setText(dados.ordem.campo(QStringLiteral("CODIGO_PRODUTO")).asString());
            // Filling the field by code does not trigger its exit step, so the product is
            // processed by an explicit call.
            Edit3Exit();
            btnOp->show();
        }
        // Must come after Edit3Exit(), which may change this button, and before the F1 call, which
        // takes the enabled state into account.
        SpeedButton10->setEnabled(p.f1Habilitado);
        Panel9->setVisible(p.painelPeso);
        // The caption is set to the action wanted and the click then performs it: with
        // abertura::AcionarF1::Abrir in the plan it reads as closed, and the click is judged from
        // there.
        legendaF1(p.f1 == abertura::AcionarF1::Abrir);
        SpeedButton10Click();
        // If F1 locked the window, the lines below must not enable controls again.
        if (bloqueada_)
            return;
        if (p.desmarcarGancheira)
            desmarcarGancheira();
        // Comes after F1, because closing in manual entry makes the weight field writable.
        if (p.pesoSomenteLeitura)
            Edit2->setReadOnly(true);
        for (QWidget* w : {static_cast<QWidget*>(lblTaraCarretilha), static_cast<QWidget*>(NumEdit1),
                           static_cast<QWidget*>(edtTaraGancheira)})
            w->setEnabled(p.tarasHabilitadas);
    }
    if (p.abrirLeitor) {
        abrirLeitorSerial();
        // Emptied after opening, so characters left from before are not taken as part of the next
        // code.
        limparBufferLeitor();
    }
    if (p.leitorTeclado) {
        CheckBox2->setChecked(true);
        CheckBox2->hide();
        Panel_Etiqueta->show();
    }
    // Set last because the F1 step may have enabled the button for manual entry.
    B_Confirma->setEnabled(p.confirmaHabilitado);
    estado.Nova_Pesagem = true;
}

// F1 in both directions. The caption, the button, the production control and the lot's situation
// go to decidirF1(); opening, locking and doing nothing return inside the switch, and only closing
// continues below it. Callers that want a given direction set the caption first with legendaF1().
void TF_PesagemDesossaDetalhe::SpeedButton10Click()
{
    const FormaEntrada forma = formaEntrada();
    switch (abertura::decidirF1(
        SpeedButton10->isEnabled(), estado.verifica_forma_entrada, estado.utiliza_controle_producao,
        lista.item.campo(QStringLiteral("SITUACAO")).asString(), legendaAbrir(), forma)) {
    case abertura::AcaoF1::Nada: return;
    case abertura::AcaoF1::Bloquear:
        desossa::showWarning(tr("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "));
        bloquear();
        return;
    case abertura::AcaoF1::Abrir:
        ligarBalanca(true);
        legendaF1(false);
        estado.Pesando = true;
        return;
    case abertura::AcaoF1::Fechar: break;
    }
    ligarBalanca(false);
    legendaF1(true);
    estado.Pesando = false;
    // What stays available after closing depends on the mode. In manual entry the operator types
    // the weight, so the field and the confirm button are opened and F1 is disabled.
    const abertura::FechamentoF1 f = abertura::fechamentoF1(forma, permissoes, ChkPesagemManual->isChecked());
    cbGancheira->setEnabled(f.gancheiraHabilitada);
    SpinGancheira->setEnabled(f.gancheiraHabilitada);
    if (f.entradaManual) {
        Edit2->setReadOnly(false);
        B_Confirma->setEnabled(true);
        SpeedButton10->setEnabled(false);
        Edit2->setFocus();
        if (cbGancheira->isChecked()) {
            cbGancheira->setChecked(false);
            cbGancheiraClick();
        }
    }
}

void TF_PesagemDesossaDetalhe::bloquear()
{
    bloqueada_ = true;
    desossa::HabilitaControles(this, false);
    // The exits are enabled again after everything was disabled; in the other order the operator
    // could not leave the window.
    B_Sair->setEnabled(true);
    Sair1->setEnabled(true);
}

bool TF_PesagemDesossaDetalhe::FormKeyPress(QKeyEvent* event)
{
    // The key handed on below passes through this preview again. Returning false lets it reach the
    // control instead of running the action a second time.
    if (reenviando_)
        return false;
    auto focavel = [](QWidget* w) {
        return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
    };
    const Tecla t = acaoDaTecla(event->key(), event->modifiers(),
                                lista.item.campo(QStringLiteral("SITUACAO")).asString() == QLatin1String("A"),
                                formaEntrada(), focavel(Edit4), focavel(Edit3));
    if (t.acao == AcaoTecla::Nenhuma)
        return TCF_PesagemDesossaDetalhe::FormKeyPress(event);
    // Taken before the action, which may move the focus. QPointer becomes null if the action
    // destroys the widget, and the key is then not handed on.
    const QPointer<QWidget> foco = focusWidget();
    // A key acts as an operation of the station: while another one runs it is refused.
    bool recusada = false;
    desossa::guarded(this, [&] { recusada = !estacao.iniciar([&] { executar(t.acao); }); });
    // A key refused because another operation is running is swallowed; the focused control does
    // not get it either.
    if (recusada)
        return true;
    // The focused control gets the function key too, once (the key preview sees every
    // widget the key passes on its way up, so the key is handed on here instead).
    if (!t.consumida && foco) {
        reenviando_ = true;
        // A copy is sent because the original event still belongs to the delivery in progress.
        std::unique_ptr<QEvent> copia(event->clone());
        QCoreApplication::sendEvent(foco, copia.get());
        reenviando_ = false;
    }
    return true;
}

void TF_PesagemDesossaDetalhe::executar(AcaoTecla acao)
{
    switch (acao) {
    case AcaoTecla::Nenhuma: break;
    case AcaoTecla::AbrirFechar: SpeedButton10Click(); break;
    case AcaoTecla::Produto: selecionar(Edit3); break;
    case AcaoTecla::Especie: selecionar(DBLookupComboBox1); break;
    case AcaoTecla::Tipificacao: selecionar(DBLookupComboBox2); break;
    case AcaoTecla::Confirmar: B_ConfirmaClick(); break;
    case AcaoTecla::Qualidade: selecionar(DBLookupComboBox3); break;
    case AcaoTecla::Peso: Edit2->setFocus(); break;
    case AcaoTecla::Gancheira: SpeedButton4Click(true); break;
    case AcaoTecla::Tara: SpeedButton2Click(true); break;
    case AcaoTecla::EstornarUltima: SpeedButton11Click(); break;
    case AcaoTecla::EstornarEtiqueta: btnEstornarEtiquetasClick(); break;
    case AcaoTecla::Lote: selecionar(Edit4); break;
    case AcaoTecla::Manual:
        CheckBox2->toggle();
        // toggle() does not emit clicked, so the handler is called to open or close the label
        // field.
        CheckBox2Click();
        break;
    case AcaoTecla::Parar: b_pararClick(); break;
    case AcaoTecla::FocoLote: Edit4->setFocus(); break;
    case AcaoTecla::FocoProduto: Edit3->setFocus(); break;
    case AcaoTecla::Sair: B_SairClick(); break;
    case AcaoTecla::CodigoBarras: entradaCodigoBarras(); break;
    }
}

// Moving to a field interrupts the weighing: the scale is turned off and F1 offers to open again
// before the focus changes.
void TF_PesagemDesossaDetalhe::selecionar(QWidget* campo)
{
    ligarBalanca(false);
    legendaF1(true);
    campo->setFocus();
}

// A code typed in the box takes the same path as one from the reader. Cancelling or entering only
// blanks does nothing.
void TF_PesagemDesossaDetalhe::entradaCodigoBarras()
{
    QString codigo;
    if (desossa::seam().inputBox(tr("Entrada da Desossa - Código de Barras"), tr("Código de Barras:"),
                                 codigo) &&
        !codigo.trimmed().isEmpty())
        estacao.DataPacketLeitorPacket(codigo);
}
