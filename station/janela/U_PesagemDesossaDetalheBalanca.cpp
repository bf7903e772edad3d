// The station window's scale and serial reader: the scale choice, the switch, typed weighing
// and the capture of a stable weight (the scale connection decides; this shows and acts).
#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "frame/FormatFloat.h"
#include "framework/NumEdit.h"
#include "framework/QueryTableModel.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace desossa::station;
using desossa::FormatFloat;
namespace dev = desossa::devices;

// Connects the scale chosen in cmbBalanca and turns its weight into a confirmation, either
// captured or typed into Edit2. The connection holds the selected scale's configuration, so a
// scale has to be loaded before the protocol and reader type tested throughout describe it.
// Switching b_Liga on rearms the connection, and switching it off puts the negative tare back on
// display. A captured weight goes through capturar, which confirms it or prepares the reader,
// while a typed one is confirmed when its field is left.
const dev::TParametrizacaoPeriferico& TF_PesagemDesossaDetalhe::parametroPeriferico() const
{
    return balanca->parametroPeriferico;
}

// Loading comes first because the tests after it read the configuration of the scale just loaded.
// A terminal without a serial port stops there, configured but not connected. With no scale
// registered nothing changes.
void TF_PesagemDesossaDetalhe::conectarBalanca(bool primeira)
{
    if (qryBalanca.isEmpty())
        return;
    if (primeira)
        cmbBalanca->setCurrentIndex(0);
    // A combo with no selection has index -1, which becomes row 0.
    qryBalanca.setRow(std::max(0, cmbBalanca->currentIndex()));
    const qint64 item = qryBalanca.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger();
    balanca->carregarBalanca(int(dados.codigoEmpresa.asInteger()), lista.NomeTerminal, item);
    if (parametroPeriferico().TerminalSemPortaSerial != 0)
        return;
    if (parametroPeriferico().TipoRotinaBalanca == QLatin1String("G"))
        configurarObjBalanca();
    balanca->conectarBalanca(int(qryBalanca.field(QStringLiteral("INDICE")).asInteger()), double(item));
}

void TF_PesagemDesossaDetalhe::cmbBalancaClick()
{
    conectarBalanca(false);
    // conectarBalanca does not report an early stop, so its two conditions are tested again before
    // the controls are touched.
    if (qryBalanca.isEmpty() || parametroPeriferico().TerminalSemPortaSerial != 0)
        return;
    if (parametroPeriferico().protocoloBalancaPrix == 1) {
        lblAguardandoPesagem->show();
        CheckBox1->setChecked(false);
        CheckBox1->hide();
    } else {
        lblAguardandoPesagem->hide();
        // Without this permission CheckBox1 keeps the state it had.
        if (permissoes.permiteAutomatica == 1) {
            CheckBox1->show();
            CheckBox1->setChecked(true);
        }
    }
}

void TF_PesagemDesossaDetalhe::B_ConfLeitorClick()
{
    if (parametroPeriferico().TipoLeitor == QLatin1String("S"))
        dev::configurarPortaLeitor(*ComPortLeitor);
}

// Calls the switch events directly instead of through ligarBalanca, so they run even if b_Liga
// already stands in the wanted position.
void TF_PesagemDesossaDetalhe::ChkPesagemManualClick()
{
    if (permissoes.pesagemLeitor != 1)
        return;
    const bool manual = ChkPesagemManual->isChecked();
    Edit2->setReadOnly(!manual);
    B_Confirma->setEnabled(manual);
    if (manual)
        b_LigaOff();
    else
        b_LigaOn();
    Panel9->setVisible(!manual);
    b_Liga->setChecked(!manual);
    estado.Pesando = !manual;
}

void TF_PesagemDesossaDetalhe::Edit2Exit()
{
    if (!ChkPesagemManual->isChecked())
        return;
    // Switching off leaves the negative tare in Edit2, so leaving the field without typing a
    // weight confirms nothing.
    if (Edit2->Value() > 0) {
        B_ConfirmaClick();
        if (!estado.PermiteGravar)
            Edit2->setText(Label19->text());
        if (estado.leitor_usb) {
            Edit6->setEnabled(true);
            Edit6->setFocus();
        }
    }
    // Runs the manual branch again, weight typed or not: Edit2 goes back to the negative tare and
    // Pesando to false.
    if (permissoes.pesagemLeitor == 1 && ChkPesagemManual->isChecked())
        ChkPesagemManualClick();
}

void TF_PesagemDesossaDetalhe::nEdtQtdManualExit()
{
    // A weight of 12.5 with quantity 0 does not confirm here; both must be above zero.
    if (formaEntrada() == FormaEntrada::Manual && Edit2->Value() > 0 && nEdtQtdManual->Value() > 0)
        B_ConfirmaClick();
}

// Setting the position the switch already has does nothing, so repeated calls do not rearm the
// scale or overwrite Edit2.
void TF_PesagemDesossaDetalhe::ligarBalanca(bool ligada)
{
    if (b_Liga->isChecked() == ligada)
        return;
    b_Liga->setChecked(ligada);
    if (ligada)
        b_LigaOn();
    else
        b_LigaOff();
}

void TF_PesagemDesossaDetalhe::b_LigaOn()
{
    if (!estado.arquivo_balanca.isEmpty())
        estado.limparPar();
    balanca->rearmar();
    if (Edit2->isEnabled() && Edit2->isVisible())
        Edit2->setFocus();
    // Outside manual weighing and protocol 1 the button stays disabled until capturar enables it.
    B_Confirma->setEnabled(ChkPesagemManual->isChecked() || parametroPeriferico().protocoloBalancaPrix == 1);
    // Deletes a file left from before, so one found later was written after the switch went on.
    if (!estado.arquivo_balanca.isEmpty() && QFile::exists(estado.arquivo_balanca))
        QFile::remove(estado.arquivo_balanca);
}

void TF_PesagemDesossaDetalhe::b_LigaOff()
{
    // With a tare of 1.25, Edit2 and Label22 show -1.250 and Label8 shows 0.000.
    const double tara = contextoPesagem().taraExibida;
    Edit2->setText(QLatin1Char('-') + FormatFloat(QStringLiteral("0.000"), tara));
    exibirPeso(0, -tara, int(dev::CorPeso::Vermelho));
    B_Confirma->setEnabled(ChkPesagemManual->isChecked() || parametroPeriferico().protocoloBalancaPrix == 1);
    estado.Nova_Pesagem = false;
}

void TF_PesagemDesossaDetalhe::capturar(double pesoGravar)
{
    Edit2->setValue(pesoGravar);
    B_Confirma->setEnabled(true);
    const dev::AcaoCaptura a =
        dev::decidirCaptura(CheckBox1->isChecked(), CheckBox2->isChecked(), int(formaEntrada()),
                            parametroPeriferico().TipoLeitor, estado.leitor_usb);
    // Stored before the branch, because the confirmation works on the station's state and
    // CheckBox2 is set from it.
    estado.leitor_usb = a.leitor_usb;
    if (a.clicarConfirma) {
        B_ConfirmaClick();
    } else if (a.ajustarLeitor) {
        CheckBox2->setChecked(estado.leitor_usb);
        // Called explicitly because setChecked does not emit clicked.
        CheckBox2Click();
    }
}

void TF_PesagemDesossaDetalhe::exibirPeso(double bruto, double liquido, int cor)
{
    // cor is the index into this list, so it must be 0 to 2 and CorPeso must keep the same order.
    static const char* const cores[] = {"red", "green", "#d0b000"};
    Label8->setText(FormatFloat(QStringLiteral("###0.000"), bruto));
    Label22->setText(FormatFloat(QStringLiteral("###0.000"), liquido));
    Label22->setProperty("cor", cor);
    Label22->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(cores[cor])));
}

dev::ContextoPesagem TF_PesagemDesossaDetalhe::contextoPesagem() const
{
    dev::ContextoPesagem c;
    // Commas are dropped as thousands separators and the sign is ignored: "-1,250.500" gives
    // 1250.5. Text that is not a number gives 0.
    c.taraExibida = std::abs(Label19->text().remove(QLatin1Char(',')).toDouble());
    c.taraSemRecipiente = NumEdit1->Value() + edtTaraGancheira->Value() + edtTaraBalancim->Value();
    c.PesoMinimoBalanca = estado.PesoMinimoBalanca;
    c.pesagemManual = ChkPesagemManual->isChecked();
    c.protocoloPrix = parametroPeriferico().protocoloBalancaPrix == 1;
    c.versaoControleEstoque = estado.versaoControleEstoque;
    // Relative to this window, so the panel counts as visible even while the window itself is not
    // shown.
    c.pnlMensagemVisivel = pnlMensagem->isVisibleTo(this);
    c.modoEntrada = int(formaEntrada());
    c.vFormaMovimentacao = estado.vFormaMovimentacao;
    // With no current row the first one is used; an empty grid gives a last weight of 0.
    const int linha = std::max(0, DBGrid1->currentIndex().row());
    c.pesoUltimoRegistro =
        DS_Principal->rowCount() > linha ? DS_Principal->value(linha, QStringLiteral("PESO")).asFloat() : 0;
    return c;
}

// Does nothing for other reader types, so callers may call it without testing the type.
void TF_PesagemDesossaDetalhe::abrirLeitorSerial()
{
    if (parametroPeriferico().TipoLeitor == QLatin1String("S"))
        dev::abrirPortaLeitor(*ComPortLeitor, *DataPacketLeitor, parametroPeriferico());
}

// Only raises the flag, and only while the serial port is open; limparBufferLeitor lowers it once
// the buffers are emptied.
void TF_PesagemDesossaDetalhe::descartarNulosLeitor()
{
    if (parametroPeriferico().TipoLeitor == QLatin1String("S") && ComPortLeitor->Connected())
        descartarNulos_ = true;
}

void TF_PesagemDesossaDetalhe::limparBufferLeitor()
{
    if (parametroPeriferico().TipoLeitor != QLatin1String("S") || !ComPortLeitor->Connected())
        return;
    ComPortLeitor->ClearBuffer(true, true);
    descartarNulos_ = false;
}

void TF_PesagemDesossaDetalhe::configurarObjBalanca()
{
    balanca->configurarObjBalanca();
}
