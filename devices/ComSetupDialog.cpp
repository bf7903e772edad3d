/*
 * Builds a modal form whose drop-downs start at the serial settings handed in, and turns the
 * choices back into a settings record. The constructor fills each list in the order of its
 * enumeration, so a list position converts directly to an enumeration value and back. Closing with
 * OK or Cancel only sets the dialog result: nothing is applied to a port or stored here, and the
 * caller reads configuracao() afterwards.
 */
#include "devices/ComSetupDialog.h"

#include "devices/PortIni.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace desossa::devices {

namespace {

// Item i must be the text of enumerator i, because configuracao() casts the current index back to
// the enumeration.
QComboBox* combo(QWidget* parent, int quantidade, QString (*texto)(int), int atual)
{
    auto* c = new QComboBox(parent);
    for (int i = 0; i < quantidade; ++i)
        c->addItem(texto(i));
    c->setCurrentIndex(atual);
    return c;
}

} // namespace

TF_ConfiguracaoPortaSerial::TF_ConfiguracaoPortaSerial(const TComSettings& atual, QWidget* parent)
    : QDialog(parent), m_inicial(atual)
{
    setWindowTitle(tr("Configuração da Porta Serial"));
    cbPorta = new QComboBox(this);
    cbPorta->setEditable(true);
    for (int n = 1; n <= 20; ++n)
        cbPorta->addItem(QStringLiteral("COM%1").arg(n));
    // QDir::System is needed because device nodes are not regular files and would otherwise be
    // left out. Without a /dev directory the list is simply empty.
    const QStringList dispositivos =
        QDir(QStringLiteral("/dev")).entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::System);
    cbPorta->addItems(dispositivos);
    // The box is editable, so a port name that is in neither list is still shown and returned.
    cbPorta->setCurrentText(atual.Port);

    cbVelocidade = combo(this, int(TBaudRate::br256000) + 1, [](int i) { return textoBaudRate(TBaudRate(i)); },
                         int(atual.BaudRate));
    cbBitsDados = combo(this, 4, [](int i) { return textoDataBits(TDataBits(i)); }, int(atual.DataBits));
    cbBitsParada = combo(this, 3, [](int i) { return textoStopBits(TStopBits(i)); }, int(atual.StopBits));
    cbParidade = combo(this, 5, [](int i) { return textoParity(TParityBits(i)); }, int(atual.Parity));
    cbControleFluxo =
        combo(this, 4, [](int i) { return textoFlowControl(TFlowControl(i)); }, int(atual.FlowControl));

    auto* form = new QFormLayout;
    form->addRow(tr("Porta"), cbPorta);
    form->addRow(tr("Velocidade"), cbVelocidade);
    form->addRow(tr("Bits de dados"), cbBitsDados);
    form->addRow(tr("Bits de parada"), cbBitsParada);
    form->addRow(tr("Paridade"), cbParidade);
    form->addRow(tr("Controle de fluxo"), cbControleFluxo);

    B_Ok = new QPushButton(tr("&OK"), this);
    B_Ok->setDefault(true);
    B_Cancelar = new QPushButton(tr("&Cancelar"), this);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_Ok);
    botoes->addWidget(B_Cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
}

TComSettings TF_ConfiguracaoPortaSerial::configuracao() const
{
    // Starting from the initial settings carries over fields that have no control here, such as
    // CustomBaudRate.
    TComSettings s = m_inicial;
    s.Port = cbPorta->currentText().trimmed();
    s.BaudRate = TBaudRate(cbVelocidade->currentIndex());
    s.DataBits = TDataBits(cbBitsDados->currentIndex());
    s.StopBits = TStopBits(cbBitsParada->currentIndex());
    s.Parity = TParityBits(cbParidade->currentIndex());
    s.FlowControl = TFlowControl(cbControleFluxo->currentIndex());
    return s;
}

} // namespace desossa::devices
