// The station window's side of code reading, label validation and the tracked-label window.
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "frame/Guard.h"
#include "framework/NumEdit.h"
#include "station/janela/U_PesagemDesossaLeituraEtiqueta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

using namespace desossa::station;

namespace {

bool modoLeitor(FormaEntrada f)
{
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// Selects the row whose data equals the value. A null value or one that is not in the list leaves
// the current selection alone, so the caller cannot use this to clear a combo.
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

void TF_PesagemDesossaDetalhe::ligarLeitura()
{
    // valueChanged also fires when code sets the number, not only when the operator does. Code
    // that must not start SpinGancheiraChange() therefore blocks the spin box's signals first.
    connect(SpinGancheira, &QSpinBox::valueChanged, this, [this](int pecas) {
        desossa::guarded(this, [&] { SpinGancheiraChange(pecas); });
    });
}

// Counterpart of aplicarControlesLeitura(): a unit gets this copy, changes it, and the copy is
// written back. Visibility, read-only flags and the scale and reader states are input only;
// changing them in the copy has no effect on the window.
ControlesLeitura TF_PesagemDesossaDetalhe::controlesLeitura() const
{
    ControlesLeitura c;
    c.etiqueta = Edit6->text();
    c.etiquetaHabilitada = Edit6->isEnabled();
    c.produto = Edit3->text();
    c.descricaoProduto = Label13->text();
    c.produtoSomenteLeitura = Edit3->isReadOnly();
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
    // at(0) is out of range on an empty string, so a missing reader type becomes a null QChar.
    c.tipoLeitor = tipo.isEmpty() ? QChar() : tipo.at(0);
    // The port is asked only for reader type "S"; the comparison comes first for that reason.
    c.leitorSerialAberto = tipo == QLatin1String("S") && ComPortLeitor->Connected();
    c.especie = db::Value::fromVariant(DBLookupComboBox1->currentData());
    c.tipificacao = db::Value::fromVariant(DBLookupComboBox2->currentData());
    c.qualidade = db::Value::fromVariant(DBLookupComboBox3->currentData());
    c.carcacaTravada = !DBLookupComboBox1->isEnabled();
    return c;
}

void TF_PesagemDesossaDetalhe::aplicarControlesLeitura(const ControlesLeitura& c)
{
    // Written only when different: setText() with the same text would still drop the selection and
    // move the cursor while the operator is typing.
    if (Edit6->text() != c.etiqueta)
        Edit6->setText(c.etiqueta);
    Edit6->setEnabled(c.etiquetaHabilitada);
    if (Edit3->text() != c.produto)
        Edit3->setText(c.produto);
    Label13->setText(c.descricaoProduto);
    if (Edit2->Value() != c.peso)
        Edit2->setValue(c.peso);
    {
        // Without the blockers, setting the piece count would run SpinGancheiraChange() in the
        // middle of this update, with the controls half written.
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

void TF_PesagemDesossaDetalhe::ajustarFormaEntrada()
{
    estacao.ajustarFormaEntrada();
}

void TF_PesagemDesossaDetalhe::LerCodigoBarraAcumulado(const QString& codigo)
{
    estacao.lerCodigo(codigo);
}

// Handles a label however it got into the field: typed, chosen in a search or set by code. The
// text goes through the same path as a reader packet, then the flags left in estado decide whether
// it is kept, and a kept label is validated last.
void TF_PesagemDesossaDetalhe::Edit6Exit()
{
    // A filled field is locked so that the label stays as read; an empty one stays open for input.
    Edit6->setEnabled(Edit6->text().isEmpty());
    const bool teclado = CheckBox2->isChecked() && modoLeitor(formaEntrada()) &&
                         parametroPeriferico().TipoLeitor == QLatin1String("L");
    if (teclado) {
        // Old reader flags are cleared before the packet is handled, so the tests below see only
        // what this code produced.
        estado.leitor_usb = false;
        estado.erroUSB = false;
    }
    if (!Edit6->text().trimmed().isEmpty())
        estacao.DataPacketLeitorPacket(Edit6->text());
    if (estado.erroUSB) {
        Edit6->clear();
        estado.CodBarra.clear();
        Edit6->setEnabled(true);
    }
    if (estado.leitor_usb || estado.erroUSB) {
        CheckBox2->setChecked(true);
        // setChecked() does not emit clicked, so the handler is called by hand.
        CheckBox2Click();
    }
    // The text is read again because the error branch may have cleared it; a rejected label is not
    // validated.
    if (!Edit6->text().trimmed().isEmpty())
        estacao.verificaProcedencia();
}

void TF_PesagemDesossaDetalhe::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        Edit6->setEnabled(true);
        Edit6->setStyleSheet(QString());
        // When the box is unticked, a field that is already disabled is skipped, so a label locked
        // by Edit6Exit() survives.
        Edit6->setFocus();
    } else if (Edit6->isEnabled()) {
        Edit6->clear();
        Edit6->setEnabled(false);
        Edit6->setStyleSheet(QStringLiteral("background: palette(button)"));
    }
}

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
        // The unit may return another count than the one entered. Writing it back unblocked would
        // call this method again.
        const QSignalBlocker b(SpinGancheira);
        SpinGancheira->setValue(r.pecas);
    }
    // The expected count is stored before the summary is refreshed and before the weighing is
    // released.
    janela->qEtq.qtd_registros = r.esperadas;
    janela->AtualizaResumoEtiquetas();
    if (r.completa)
        liberarPesagem();
}
