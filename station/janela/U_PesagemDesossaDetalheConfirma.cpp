// The station window's side of the confirmation: the controls it reads and the window's steps
// around the units (start, finishing, closing and end steps); the station object runs it.
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include "devices/ConexaoBalanca.h"
#include "entries/U_ControleParadaProducao.h"
#include "entries/U_MensagensPesagemDesossa.h"
#include "frame/ModalSeam.h"
#include "framework/NumEdit.h"
#include "framework/QueryTableModel.h"
#include "labels/U_PortaImpressao.h"
#include "station/confirmacao/Confirmacao.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "station/janela/QuadroTotais.h"
#include "station/janela/U_PesagemDesossaLeituraEtiqueta.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace desossa::station;

namespace {

bool comLeitor(FormaEntrada f) {
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

} // namespace

// Takes one snapshot of the controls, so the confirmation unit decides from plain values and not
// from widgets. Panels are asked with isVisibleTo(this), which answers for the panel within this
// window even while the window itself is not on screen; Edit6 is asked with isVisible(), because
// it must really be able to take the focus.
confirmacao::EntradaConfirmacao TF_PesagemDesossaDetalhe::entradaConfirmacao(bool remetentePacote) const {
    confirmacao::EntradaConfirmacao e;
    e.edit6 = Edit6->text();
    e.edit6Focavel = Edit6->isEnabled() && Edit6->isVisible();
    e.panelEtiquetaVisivel = Panel_Etiqueta->isVisibleTo(this);
    e.pnlPararVisivel = pnlParar->isVisibleTo(this);
    e.edit3 = Edit3->text();
    e.confirmaHabilitado = B_Confirma->isEnabled();
    // checkedId() is -1 while no mode is selected. e.forma then keeps its default, whereas
    // formaEntrada() alone would turn the -1 into mode 0.
    if (grupoFormaEntrada->checkedId() >= 0)
        e.forma = formaEntrada();
    // The F1 caption is the record of the state: while it offers to open, the weighing is closed.
    e.pesagemAberta = !legendaAbrir();
    e.remetentePacote = remetentePacote;
    e.protocoloPrix = parametroPeriferico().protocoloBalancaPrix == 1;
    e.checkBox2 = CheckBox2->isChecked();
    e.tipoLeitor = parametroPeriferico().TipoLeitor;
    return e;
}

void TF_PesagemDesossaDetalhe::inicioConfirmacao(const confirmacao::InicioConfirmacao& r) {
    Edit6->setText(r.edit6);
    // The event is posted, not sent, so it is handled only after control returns to the event
    // loop. The queue takes ownership of the QEvent.
    if (r.registrarAtividade)
        QCoreApplication::postEvent(this, new QEvent(TF_ControleParadaProducao::EventoAtividade));
    if (r.ocultarAguardando) {
        lblAguardandoPesagem->hide();
        // repaint() draws at once; with hide() alone the label would stay on screen until the
        // running operation gives control back to the event loop.
        repaint();
    }
    if (r.solicitarPeso)
        balanca->solicitarPeso();
}

// Collects what the recording unit needs. Most of it is copied, but e.rastreadas points into the
// tracked-label window, so the result must not be kept beyond the life of that window, which
// liberarResumoEtiquetas() ends.
confirmacao::EntradaGravacao TF_PesagemDesossaDetalhe::entradaGravacao() const {
    confirmacao::EntradaGravacao e;
    confirmacao::ControlesPeca& p = e.peca;
    p.forma = formaEntrada();
    p.etiqueta = Edit6->text();
    p.painelEspecie = pnlDadosEspecie->isVisibleTo(this);
    p.especie = db::Value::fromVariant(DBLookupComboBox1->currentData());
    p.tipificacao = db::Value::fromVariant(DBLookupComboBox2->currentData());
    p.qualidade = db::Value::fromVariant(DBLookupComboBox3->currentData());
    // Without a selected row p.endereco keeps its default instead of receiving an empty value from
    // the combo.
    if (DBLookupComboBox4->currentIndex() >= 0)
        p.endereco = db::Value::fromVariant(DBLookupComboBox4->currentData());
    const ControlesTara taras = controlesTara();
    p.taraGancheira = taras.gancheira;
    p.taraCarretilha = taras.carretilha;
    p.taraBalancim = taras.balancim;
    // The container's id and weight go together, and only while its panel is in use and a
    // container row is current; otherwise both keep their defaults.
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
    if (F_PesagemDesossaLeituraEtiqueta)
        e.rastreadas = &F_PesagemDesossaLeituraEtiqueta->qEtq;
    return e;
}

// Puts the window back to waiting for the next piece. The tracked-label window goes first and the
// fields are emptied before TestaNumeracaoPecas() refreshes the grids and decides whether the
// species, typification and quality combos are unlocked.
void TF_PesagemDesossaDetalhe::finalizarGravacao() {
    if (ChkPesagemManual->isChecked() && estado.leitor_usb) {
        // A disabled field cannot take the focus, so it is enabled first.
        Edit6->setEnabled(true);
        Edit6->setFocus();
    }
    liberarResumoEtiquetas();
    Edit6->clear();
    LimpaDados();
    TestaNumeracaoPecas();
    if (parametroPeriferico().protocoloBalancaPrix == 1)
        retomarProtocolo1(false);
}

// The 3-second pause of capture protocol 1, on a timer: the operation ends now, and F5 and the
// next weighing come back when the pause is over (no event loop runs inside the operation).
void TF_PesagemDesossaDetalhe::retomarProtocolo1(bool pesando) {
    B_Confirma->setEnabled(false);
    // The window is the timer's context object, so the callback is dropped if the window is
    // destroyed within the 3 seconds. pesando is captured by value because the call has long
    // returned by then; false leaves estado.Pesando as it is.
    QTimer::singleShot(3000, this, [this, pesando] {
        B_Confirma->setEnabled(true);
        if (pesando)
            estado.Pesando = true;
        lblAguardandoPesagem->show();
    });
}

void TF_PesagemDesossaDetalhe::fecharConfirmacao(bool somOk) {
    if (somOk)
        TocarSom(0);
    const FormaEntrada forma = formaEntrada();
    if (forma == FormaEntrada::Manual || forma == FormaEntrada::Leitor) {
        Edit2->setFocus();
        B_Confirma->setEnabled(true);
    } else if (forma == FormaEntrada::LeitorBalanca) {
        // SpeedButton10Click() passes the caption and the button's enabled state to its decision.
        // The caption is therefore set to the closing one before the call, and the button is
        // disabled only after it.
        legendaF1(false);
        SpeedButton10Click();
        SpeedButton10->setEnabled(false);
    }
}

void TF_PesagemDesossaDetalhe::passosFinais() {
    const bool protocolo1 = parametroPeriferico().protocoloBalancaPrix == 1;
    // This test must come before the keyboard-reader block below, which sets estado.erroUSB itself
    // and would otherwise start the pause after every operation in that mode.
    if (protocolo1 && (estado.v_erro || estado.erroUSB))
        retomarProtocolo1(true);
    if (comLeitor(formaEntrada()) && parametroPeriferico().TipoLeitor == QLatin1String("L")) {
        estado.erroUSB = true;
        Edit6->setEnabled(true);
        Edit6->setFocus();
    }
    if (!estado.vEtiquetaLoteInformada.trimmed().isEmpty() && !cbGancheira->isChecked()) {
        Edit6->setText(estado.vEtiquetaLoteInformada);
        Edit6Exit();
        if (Edit2->isEnabled() && Edit2->isVisible())
            Edit2->setFocus();
        // Edit6Exit() may have emptied the field, as it does when estado.erroUSB is set, so the
        // lot's label is written again for the next piece.
        Edit6->setText(estado.vEtiquetaLoteInformada);
    }
}

void TF_PesagemDesossaDetalhe::pesoConfirmado() {
    Label28->show();
    pnlMensagem->hide();
    Timer1->start();
}

void TF_PesagemDesossaDetalhe::liberarResumoEtiquetas() {
    if (!F_PesagemDesossaLeituraEtiqueta)
        return;
    // Deletion is deferred because the window may still be handling an event. The pointer is
    // cleared at once, since other methods take a null pointer to mean that no labels are being
    // tracked.
    F_PesagemDesossaLeituraEtiqueta->deleteLater();
    F_PesagemDesossaLeituraEtiqueta = nullptr;
}

void TF_PesagemDesossaDetalhe::GravaLog() {
    // Without a selected row the first one is used; an empty grid gives the id 0 below.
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
    // Set before the window opens, because the GravaLog() callback given to it writes
    // estado.Mensagem to the log.
    estado.Mensagem = log;
    TF_MensagensPesagemDesossa janela([this] { GravaLog(); }, this);
    janela.setMensagem(aviso.texto, aviso.fonte);
    desossa::seam().execWindow(janela);
    // The answer is copied out here because the window is a local object and ends with this
    // method.
    estado.Cancelou = janela.Cancelou;
}
