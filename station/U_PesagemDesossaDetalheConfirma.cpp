// The station window's side of the confirmation: reads the controls, runs the confirmation
// units and applies what they decided (finishing, closing and end steps).
#include "station/U_PesagemDesossaDetalhe.h"

#include "devices/ConexaoBalanca.h"
#include "entries/U_ControleParadaProducao.h"
#include "entries/U_MensagensPesagemDesossa.h"
#include "frame/ModalSeam.h"
#include "framework/NumEdit.h"
#include "framework/QueryTableModel.h"
#include "labels/U_PortaImpressao.h"
#include "station/Confirmacao.h"
#include "station/ConfirmacaoGravacao.h"
#include "station/ConfirmacaoPallet.h"
#include "station/Milesimos.h"
#include "station/QuadroTotais.h"
#include "station/U_PesagemDesossaLeituraEtiqueta.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace desossa::station;

namespace {

// Both entry forms that use a label reader count here, including the one that also uses the scale;
// the end steps that re-arm the label field depend on this.
bool comLeitor(FormaEntrada f) {
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// The 3-second pause of capture protocol 1: the window waits without taking input.
void esperarProtocolo1() {
    // The nested loop keeps timers and device events running while it waits. Mouse and keyboard
    // events are held back rather than dropped, so a click made during the pause arrives once
    // normal event processing resumes. Code that calls this must expect the window's state to
    // change during the wait.
    QEventLoop espera;
    QTimer::singleShot(3000, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// What the pallet and grouped-lot confirmations ask of the window.
class TF_PesagemDesossaDetalhe::AcoesPalletJanela : public AcoesConfirmacaoPallet {
  public:
    // The window is borrowed, not owned. The object is built on the stack in confirmacaoPallet, so
    // it must not be kept beyond that call.
    explicit AcoesPalletJanela(TF_PesagemDesossaDetalhe& w) : w_(w) {}

    // An empty result from validarRendimento means the yield is accepted. The weighing id comes as
    // a function, so it is asked for only if the validator needs the log text, and the weight is
    // in thousandths.
    bool rendimentoAceito(qint64 pesoMilesimos, const std::function<double()>& idPesagem) override {
        bool f1 = false;
        const std::optional<Decisao> recusa = confirmacao::validarRendimento(
            w_.estado, w_.lista, w_.entradaGravacao(),
            [&] {
                const double id = idPesagem();
                return confirmacao::textoLogPesagem(id, w_.estado.numero_carcaca, pesoMilesimos);
            },
            f1);
        if (!recusa)
            return true;
        // The validator can ask for F1 through this out parameter. The F1 handler runs before the
        // refusal is shown, so the operator reads the message with the weighing already switched.
        if (f1)
            w_.SpeedButton10Click();
        w_.exibirDecisao(*recusa);
        return false;
    }
    void recusarPeso(const QString& texto) override {
        w_.exibirDecisao(Decisao::recusaPesagem(texto, 16, w_.estado.Mensagem));
    }
    void habilitarConfirma(bool habilitado) override { w_.B_Confirma->setEnabled(habilitado); }
    void pesoConfirmado() override { w_.pesoConfirmado(); }
    void liberarResumoEtiquetas() override { w_.liberarResumoEtiquetas(); }
    void testaNumeracaoPecas() override { w_.TestaNumeracaoPecas(); }

  private:
    TF_PesagemDesossaDetalhe& w_;
};

// Takes a snapshot of the controls, lets iniciarConfirmacao decide on it, and then applies the
// answer step by step: label text, activity event, weight request, message, and at last the write.
// The write goes either to the pallet or to confirmarPesagem. A refusal writes nothing but still
// reaches passosFinais; only an exception skips it.
void TF_PesagemDesossaDetalhe::B_ConfirmaClick(bool remetentePacote) {
    // Refusal log rows kept while a transaction was open are written once the confirmation is
    // over, whether it returns or throws.
    const auto logs = qScopeGuard([this] { confirmacao::gravarLogsPendentes(estado); });
    confirmacao::EntradaConfirmacao e;
    e.edit6 = Edit6->text();
    e.edit6Focavel = Edit6->isEnabled() && Edit6->isVisible();
    // isVisibleTo asks whether the panel would show if the window did, so the answer does not
    // depend on the window itself being on screen.
    e.panelEtiquetaVisivel = Panel_Etiqueta->isVisibleTo(this);
    e.pnlPararVisivel = pnlParar->isVisibleTo(this);
    e.edit3 = Edit3->text();
    e.confirmaHabilitado = B_Confirma->isEnabled();
    // checkedId is -1 while no entry form is selected; e.forma then keeps its initial value
    // instead of asking formaEntrada.
    if (grupoFormaEntrada->checkedId() >= 0)
        e.forma = formaEntrada();
    e.pesagemAberta = !legendaAbrir();
    e.remetentePacote = remetentePacote;
    e.protocoloPrix = parametroPeriferico().protocoloBalancaPrix == 1;
    e.checkBox2 = CheckBox2->isChecked();
    e.tipoLeitor = parametroPeriferico().TipoLeitor;

    // acoes and validacao both work on this one struct, which acoes refreshes after actions that
    // touch the controls. It is declared first so that it outlives them.
    ControlesLeitura leitura = controlesLeitura();
    const std::unique_ptr<AcoesLeitura> acoes = acoesLeitura(leitura);
    ValidacaoEtiqueta validacao(estado, lista, dados, leitura, *acoes);
    // The start's reads serve the first piece's destination rules at write time.
    const sql::MemoriaLeitura::Escopo leituras(validacao.memoria());
    const confirmacao::InicioConfirmacao r =
        confirmacao::iniciarConfirmacao(estado, lista, dados, validacao, e);
    // The label goes back to the control before anything is written, because entradaGravacao and
    // the pallet branch read it again from Edit6.
    Edit6->setText(r.edit6);
    // The event is posted, not sent, so it is handled later from the event queue, and Qt deletes
    // it after delivery.
    if (r.registrarAtividade)
        QCoreApplication::postEvent(this, new QEvent(TF_ControleParadaProducao::EventoAtividade));
    // Pending events are processed at once so that the label disappears on screen before the work
    // that follows occupies this thread.
    if (r.ocultarAguardando) {
        lblAguardandoPesagem->hide();
        QCoreApplication::processEvents();
    }
    if (r.solicitarPeso)
        balanca->solicitarPeso();
    exibirDecisao(r.decisao);
    // The hanging pallet is tested first, so it takes precedence over an accepted decision and the
    // normal write is not run as well.
    if (r.palletTendal)
        confirmacaoPallet(leitura, *acoes, [&](ConfirmacaoPallet& c) {
            c.confirmarPalletTendal(Edit6->text(), estado.Peso_Gravar);
        });
    else if (r.decisao.aceita)
        confirmarPesagem(leitura, *acoes, &validacao.memoria());
    passosFinais();
}

// Each call reads the controls afresh, and the result does not follow later changes. The yield
// check, the normal write and the pallet confirmation each take their own copy, so a caller that
// changes a control must do so before calling.
confirmacao::EntradaGravacao TF_PesagemDesossaDetalhe::entradaGravacao() const {
    confirmacao::EntradaGravacao e;
    confirmacao::ControlesPeca& p = e.peca;
    p.forma = formaEntrada();
    p.etiqueta = Edit6->text();
    p.painelEspecie = pnlDadosEspecie->isVisibleTo(this);
    p.especie = db::Value::fromVariant(DBLookupComboBox1->currentData());
    p.tipificacao = db::Value::fromVariant(DBLookupComboBox2->currentData());
    p.qualidade = db::Value::fromVariant(DBLookupComboBox3->currentData());
    // Without a selected address the field keeps its initial value instead of receiving a
    // converted empty item.
    if (DBLookupComboBox4->currentIndex() >= 0)
        p.endereco = db::Value::fromVariant(DBLookupComboBox4->currentData());
    const ControlesTara taras = controlesTara();
    p.taraGancheira = taras.gancheira;
    p.taraCarretilha = taras.carretilha;
    p.taraBalancim = taras.balancim;
    // Container id and weight are set together or not at all: the panel must be shown and a
    // container chosen, so a hidden panel's leftover choice does not reach the write.
    if (taras.painelRecipiente && !taras.recipiente.isNull()) {
        p.idRecipiente = taras.recipiente;
        p.pesoRecipiente = taras.pesoRecipiente;
    }
    p.varas = taras.varas;
    e.pesoDigitado = Edit2->Value();
    e.pesagemManual = ChkPesagemManual->isChecked();
    e.gancheira = cbGancheira->isChecked();
    e.pecasGancheira = SpinGancheira->value();
    e.qtdManualVisivel = pnlQtdManual->isVisibleTo(this);
    e.qtdManual = nEdtQtdManual->Value();
    e.produto = Edit3->text();
    e.descricaoProduto = Label13->text();
    e.lote = Edit4->text();
    e.qtdeRestanteProduto = quadroTotais->Q_Total.field(QStringLiteral("QTDE_RESTANTE_PRODUTO"));
    e.restantes = quadroTotais->Q_Total.field(QStringLiteral("RESTANTES"));
    e.tara = QString(Label19->text()).remove(QLatin1Char(',')).toDouble();
    e.taraGancheiraHabilitada = taras.gancheiraHabilitada;
    e.taraCarretilhaHabilitada = taras.carretilhaHabilitada;
    e.checkBox2 = CheckBox2->isChecked();
    e.tipoLeitor = parametroPeriferico().TipoLeitor;
    e.protocoloPrix = parametroPeriferico().protocoloBalancaPrix == 1;
    e.portaImpressora = F_PesagemQuarteioImpressora->porta();
    // The pointer leads into the summary window, which keeps ownership. It must not be used after
    // liberarResumoEtiquetas has released that window.
    if (F_PesagemDesossaLeituraEtiqueta)
        e.rastreadas = &F_PesagemDesossaLeituraEtiqueta->qEtq;
    return e;
}

// Writes one confirmation and applies the result in a fixed order. leiturasInicio points into the
// caller's validation object and is needed only while this call runs.
void TF_PesagemDesossaDetalhe::confirmarPesagem(ControlesLeitura& leitura, AcoesLeitura& acoes,
                                                sql::MemoriaLeitura* leiturasInicio) {
    confirmacao::EntradaGravacao e = entradaGravacao();
    e.leiturasInicio = leiturasInicio;
    // The hook-rack and pallet loops hold the transaction for all of their labels.
    const confirmacao::DonoTransacao dono = estado.lendo_gancheira || estado.lendo_pallet
                                                ? confirmacao::DonoTransacao::Laco
                                                : confirmacao::DonoTransacao::Confirmacao;
    const confirmacao::ResultadoGravacao r =
        confirmacao::gravarConfirmacao(estado, lista, dados, leitura, acoes, e, dono);
    using Fim = confirmacao::ResultadoGravacao::Fim;
    // The grouped outcome is completed by the pallet unit, so it returns before the button,
    // message, finishing and closing steps meant for the other outcomes.
    if (r.fim == Fim::Agrupado) {
        // With the hook rack ticked each piece is fed apart, the last with the remainder.
        const int vezes = cbGancheira->isChecked() ? r.pecas.quantidade : 1;
        confirmacaoPallet(leitura, acoes, [&](ConfirmacaoPallet& c) {
            // With the rack ticked and three pieces this makes three calls, each with its own
            // share turned back from thousandths. With one call the full estado.Peso_Gravar is
            // used and the split is not consulted.
            for (int i = 1; i <= vezes; ++i)
                c.confirmarAgrupadoPorLote(Edit6->text(),
                                           vezes == 1 ? estado.Peso_Gravar : deMilesimos(r.pecas.pesoDa(i)));
        });
        // This path returns before fecharConfirmacao, so the USB flag is set here, and only for
        // reader with scale.
        if (CheckBox2->isChecked() && formaEntrada() == FormaEntrada::LeitorBalanca &&
            parametroPeriferico().TipoLeitor == QLatin1String("L"))
            estado.leitor_usb = true;
        return;
    }
    // Only a written or undone confirmation decides the button's state; for other outcomes it
    // stays as it was.
    if (r.fim == Fim::Gravada || r.fim == Fim::Desfeita)
        B_Confirma->setEnabled(r.confirmaHabilitado);
    if (r.pressionarF1)
        SpeedButton10Click();
    for (const Decisao& d : r.decisoes)
        exibirDecisao(d);
    if (r.pesoConfirmado)
        pesoConfirmado();
    // An undone write also goes through the finishing step, so the label and piece data are
    // cleared for a new attempt and not only after success.
    if (r.fim == Fim::Gravada || r.fim == Fim::Desfeita)
        finalizarGravacao();
    if (r.fechar)
        fecharConfirmacao(r.somOk);
}

// Clears the station for the next piece. The label control and estado.CodBarra are emptied
// together so that neither still holds the previous code when LimpaDados and TestaNumeracaoPecas
// run.
void TF_PesagemDesossaDetalhe::finalizarGravacao() {
    if (ChkPesagemManual->isChecked() && estado.leitor_usb) {
        // A disabled control cannot take focus, so enabling has to come first.
        Edit6->setEnabled(true);
        Edit6->setFocus();
    }
    liberarResumoEtiquetas();
    Edit6->clear();
    estado.CodBarra.clear();
    LimpaDados();
    TestaNumeracaoPecas();
    // Under protocol 1 the confirm button is given back only after the pause, which keeps a second
    // confirmation from starting while the window waits.
    if (parametroPeriferico().protocoloBalancaPrix == 1) {
        esperarProtocolo1();
        B_Confirma->setEnabled(true);
        lblAguardandoPesagem->show();
    }
}

// Resets the weight and prepares the station according to the entry form. Manual and reader forms
// go back to the weight field; reader with scale goes through F1. The pure scale form matches
// neither branch, so its focus and buttons are left alone.
void TF_PesagemDesossaDetalhe::fecharConfirmacao(bool somOk) {
    if (somOk)
        TocarSom(0);
    estado.Peso_Gravar = 0;
    const FormaEntrada forma = formaEntrada();
    if (forma == FormaEntrada::Manual || forma == FormaEntrada::Leitor) {
        Edit2->setFocus();
        B_Confirma->setEnabled(true);
        estado.Nova_Pesagem = true;
    } else if (forma == FormaEntrada::LeitorBalanca) {
        // The legend is set before the F1 handler is called, and the button is disabled only once
        // the handler has finished.
        legendaF1(false);
        SpeedButton10Click();
        SpeedButton10->setEnabled(false);
    }
    if (CheckBox2->isChecked() && comLeitor(forma) && parametroPeriferico().TipoLeitor == QLatin1String("L"))
        estado.leitor_usb = true;
    estado.LeuEtiquetaRastreabilidade = false;
    estado.vUltimoCodigoBarraConfirmado = estado.CodBarra;
}

// Runs after accepted and refused confirmations alike, so each step checks for itself whether it
// applies.
void TF_PesagemDesossaDetalhe::passosFinais() {
    const bool protocolo1 = parametroPeriferico().protocoloBalancaPrix == 1;
    // erroUSB is set further down, after this test, so the value seen here was left by earlier
    // steps or by a previous confirmation.
    if (protocolo1 && (estado.v_erro || estado.erroUSB)) {
        esperarProtocolo1();
        B_Confirma->setEnabled(true);
        estado.Pesando = true;
        lblAguardandoPesagem->show();
    }
    if (comLeitor(formaEntrada()) && parametroPeriferico().TipoLeitor == QLatin1String("L")) {
        // Edit6Exit reads this flag. With CheckBox2 ticked it resets the flag before taking the
        // next code; if the flag is still set after the reading, it empties the label and opens
        // the field again.
        estado.erroUSB = true;
        Edit6->setEnabled(true);
        Edit6->setFocus();
    }
    // A lot label that was typed in stays for the following pieces unless the hook rack is ticked;
    // text of blanks only counts as none. Edit6Exit runs the reading for it and may clear the
    // field, which is why the text is set a second time.
    if (!estado.vEtiquetaLoteInformada.trimmed().isEmpty() && !cbGancheira->isChecked()) {
        Edit6->setText(estado.vEtiquetaLoteInformada);
        Edit6Exit();
        if (Edit2->isEnabled() && Edit2->isVisible())
            Edit2->setFocus();
        Edit6->setText(estado.vEtiquetaLoteInformada);
    }
}

// Builds the pallet unit and lends it to the callback. The unit and the objects it works with live
// on this stack, so the callback must not keep the reference. The controls are read once, so the
// several calls of a hook rack share the same piece data.
void TF_PesagemDesossaDetalhe::confirmacaoPallet(ControlesLeitura& leitura, AcoesLeitura& acoes,
                                                 const std::function<void(ConfirmacaoPallet&)>& confirmar) {
    ControlesConfirmacaoPallet c;
    const confirmacao::EntradaGravacao e = entradaGravacao();
    c.peca = e.peca;
    c.pesagemManual = e.pesagemManual;
    c.gancheira = e.gancheira;
    c.pecas = e.pecasGancheira;
    c.protocoloPrix = e.protocoloPrix;
    c.taraGancheiraHabilitada = e.taraGancheiraHabilitada;
    c.taraCarretilhaHabilitada = e.taraCarretilhaHabilitada;
    AcoesPalletJanela janela(*this);
    ConfirmacaoPallet pallet(estado, lista, dados, leitura, acoes, c, janela);
    confirmar(pallet);
}

void TF_PesagemDesossaDetalhe::pesoConfirmado() {
    Label28->show();
    pnlMensagem->hide();
    // Starting a timer that is already running restarts its interval, so a second confirmed weight
    // gets the full time again.
    Timer1->start();
}

// Deletion is deferred because the call may come from code the summary window itself started. The
// global pointer is cleared at once, so later checks see no window and the next request creates a
// new one.
void TF_PesagemDesossaDetalhe::liberarResumoEtiquetas() {
    if (!F_PesagemDesossaLeituraEtiqueta)
        return;
    F_PesagemDesossaLeituraEtiqueta->deleteLater();
    F_PesagemDesossaLeituraEtiqueta = nullptr;
}

void TF_PesagemDesossaDetalhe::GravaLog() {
    // Without a current grid row the first row is used, and an empty query gives id 0, so the log
    // row is written in either case.
    const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    const db::Value idPesagem = DS_Principal->rowCount() > 0
                                    ? DS_Principal->value(linha, QStringLiteral("ID_PESAGEM_DESOSSA"))
                                    : db::Value(0);
    // Inside a loop's or pallet's transaction the row waits for its end (see B_ConfirmaClick).
    confirmacao::gravarLogPesagem(estado,
                                  {idPesagem, QDate::currentDate(), estado.Usuario_conectado, estado.Mensagem,
                                   dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"))});
}

void TF_PesagemDesossaDetalhe::mostrarRecusaPesagem(const Aviso& aviso, const QString& log) {
    // The log text is stored before the window opens because GravaLog, handed over as a callback,
    // reads it from estado.Mensagem. Cancelou can be copied only after the modal window has
    // closed.
    estado.Mensagem = log;
    TF_MensagensPesagemDesossa janela([this] { GravaLog(); }, this);
    janela.setMensagem(aviso.texto, aviso.fonte);
    desossa::seam().execWindow(janela);
    estado.Cancelou = janela.Cancelou;
}
