/*
 * Lets the user scan or type one label, shows its details and confirms its reversal. Serial
 * packets and typed text both end in ComDataPacket1Packet, which cleans the code, has
 * Estorno::lerCodigo look it up and enables OK when it is accepted. OK on a box or tracked label
 * only marks the shared record and leaves the reversal to the caller, while OK on a hook rack
 * reverses its labels here. The reader's port is opened on the first show and closed again on
 * leaving, and the rack id kept by the last reading decides which way OK goes.
 */
#include "station/estorno/U_PesagemDesossaDetalheEstorno.h"

#include "devices/ComPort.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "frame/Settings.h"
#include "frame/U_Mensagem.h"
#include "framework/FormSupport.h"
#include "station/estacao/EstadoEstacao.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace desossa::station;
namespace dev = desossa::devices;

// Only builds the controls and connections. The port and the input mode are set up in FormShow,
// once the workstation's reader settings are loaded.
TF_PesagemDesossaDetalheEstorno::TF_PesagemDesossaDetalheEstorno(TEtiqueta& etiqueta,
                                                                 const ContextoLista& lista,
                                                                 const DadosEstacao& dados,
                                                                 AcoesEstorno& acoes, QWidget* parent)
    : TFilter5(parent), etiqueta_(etiqueta), lista_(lista), dados_(dados),
      estorno_(etiqueta, lista, dados, acoes) {
    setObjectName(QStringLiteral("F_PesagemDesossaDetalheEstorno"));
    setWindowTitle(tr("Informe o Número da Etiqueta...."));
    SpeedButton2->setText(tr("<F5> &OK"));
    SpeedButton1->setText(tr("<F4> &Cancel"));
    SpeedButton3 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton3"), tr("<F8> Configurar"), QString());

    auto* linha = new QHBoxLayout;
    chkLeitor = new QRadioButton(tr("Leitor"), this);
    chkManual = new QRadioButton(tr("Manual"), this);
    ledPorta = new QLabel(this);
    ledPorta->setFixedSize(16, 16);
    linha->addWidget(chkLeitor);
    linha->addWidget(chkManual);
    linha->addStretch();
    linha->addWidget(ledPorta);
    ClientLayout->addLayout(linha);
    edtEtiqueta = new QLineEdit(this);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    QFont grande = edtEtiqueta->font();
    grande.setPointSize(16);
    edtEtiqueta->setFont(grande);
    ClientLayout->addWidget(edtEtiqueta);

    auto* detalhes = new QGroupBox(tr("Detalhes da Etiqueta"), this);
    auto* grade = new QGridLayout(detalhes);
    const QString titulos[] = {
        tr("Produto:"),    tr("Lote:"), tr("Data de Produção:"), tr("Quantidade:"), tr("Número de Série:"),
        tr("Peso Bruto:"), tr("Tara:"), tr("Peso Líquido:"),     tr("Usuário:"),    tr("Etiqueta:")};
    // Captions and label members are matched by position: index 5 puts "Peso Bruto:" beside
    // lblPesoBruto. A new detail needs an entry at the same index in both arrays, a higher loop
    // limit, and a place in limparDetalhes.
    QLabel** valores[] = {&lblProduto,   &lblLote, &lblDataProducao, &lblQuantidade, &lblNumeroSerie,
                          &lblPesoBruto, &lblTara, &lblPesoLiquido,  &lblUsuario,    &lblEtiqueta};
    for (int i = 0; i < 10; ++i) {
        grade->addWidget(new QLabel(titulos[i], detalhes), i, 0);
        *valores[i] = new QLabel(detalhes);
        grade->addWidget(*valores[i], i, 1);
    }
    ClientLayout->addWidget(detalhes);

    connect(chkLeitor, &QRadioButton::clicked, this,
            desossa::guardedSlot(this, &TF_PesagemDesossaDetalheEstorno::chkLeitorClick));
    connect(chkManual, &QRadioButton::clicked, this,
            desossa::guardedSlot(this, &TF_PesagemDesossaDetalheEstorno::chkManualClick));
    connect(SpeedButton3, &QToolButton::clicked, this,
            desossa::guardedSlot(this, &TF_PesagemDesossaDetalheEstorno::SpeedButton3Click));
    // Runs once per typed text (not again when the focus moves while a message shows).
    connect(edtEtiqueta, &QLineEdit::editingFinished, this, [this] {
        // Only user edits set the modified flag; setText clears it. A code written into the field
        // by the program is therefore not processed a second time when the field loses focus.
        if (!edtEtiqueta->isModified())
            return;
        edtEtiqueta->setModified(false);
        desossa::guarded(this, [&] { edtEtiquetaExit(); });
    });

    ComPort3 = new dev::TComPort(this);
    ComDataPacket1 = new dev::TComDataPacket(this);
    ComDataPacket1->setComPort(ComPort3);
    connect(ComDataPacket1, &dev::TComDataPacket::Packet, this,
            [this](const QString& texto) { desossa::guarded(this, [&] { ComDataPacket1Packet(texto); }); });
    // The light follows the port's own signals, so it also turns grey when an error closes the
    // port.
    connect(ComPort3, &dev::TComPort::afterOpen, this, [this] { mostrarLed(); });
    connect(ComPort3, &dev::TComPort::closedByError, this, [this] { mostrarLed(); });
    // Reads ComPort3, so it can run only after the port object has been created.
    mostrarLed();
    resize(560, 460);
}

// The port and the light are child objects, which still exist here: Qt deletes them later, in the
// base destructor.
TF_PesagemDesossaDetalheEstorno::~TF_PesagemDesossaDetalheEstorno() {
    fecharPorta();
}

// Qt sends a show event each time the window reappears, but the setup must run once. The flag is
// set before FormShow so that a failure in it is not repeated at the next show.
void TF_PesagemDesossaDetalheEstorno::showEvent(QShowEvent* event) {
    TFilter5::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    desossa::guarded(this, [&] { FormShow(); });
}

void TF_PesagemDesossaDetalheEstorno::closeEvent(QCloseEvent* event) {
    fecharPorta();
    TFilter5::closeEvent(event);
}

// Can run more than once for the same window, for example at OK and again in the destructor, so it
// has to accept a port that is already closed.
void TF_PesagemDesossaDetalheEstorno::fecharPorta() {
    // Stores the port's settings in the workstation's PORT.INI.
    dev::fecharPorta(ComPort3);
    mostrarLed();
}

void TF_PesagemDesossaDetalheEstorno::mostrarLed() {
    ledPorta->setStyleSheet(ComPort3->Connected() ? QStringLiteral("background: lime; border-radius: 8px")
                                                  : QStringLiteral("background: grey; border-radius: 8px"));
}

// Chooses the starting mode. Without a serial reader only typing is offered and F8 is hidden; with
// one, reader mode is selected even if the port did not open, and the light then stays grey.
void TF_PesagemDesossaDetalheEstorno::FormShow() {
    parametroPeriferico =
        dev::buscarParametrizacaoPeriferico(int(dados_.codigoEmpresa.asInteger()), lista_.NomeTerminal);
    if (!leitorSerial()) {
        SpeedButton3->hide();
        chkLeitor->setEnabled(false);
        chkManual->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand to make the field
        // editable. The reader branch does the same.
        chkManualClick();
        edtEtiqueta->setFocus();
    } else {
        SpeedButton3->show();
        if (dev::abrirPortaLeitor(*ComPort3, *ComDataPacket1, parametroPeriferico)) {
            ComDataPacket1->setStartString(QString());
            // With no start string, a packet is whatever arrives up to carriage return and line
            // feed.
            ComDataPacket1->setStopString(QStringLiteral("\r\n"));
            // Drops what the reader sent before the window was ready.
            ComPort3->ClearBuffer(true, true);
        }
        chkLeitor->setChecked(true);
        chkLeitorClick();
        chkLeitor->setFocus();
    }
    mostrarLed();
    limparDetalhes();
    // OK becomes available only through an accepted reading.
    SpeedButton2->setEnabled(false);
}

// The field turns read-only, so in this mode its text comes from the port alone.
void TF_PesagemDesossaDetalheEstorno::chkLeitorClick() {
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: palette(button)"));
    limparDetalhes();
}

void TF_PesagemDesossaDetalheEstorno::chkManualClick() {
    edtEtiqueta->setReadOnly(false);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: white"));
    limparDetalhes();
}

// Leaving a blank field must not count as a reading, and in reader mode the text was already
// processed when its packet arrived.
void TF_PesagemDesossaDetalheEstorno::edtEtiquetaExit() {
    if (chkManual->isChecked() && !edtEtiqueta->text().trimmed().isEmpty())
        ComDataPacket1Packet(edtEtiqueta->text());
}

// The single entry for both sources. Old details go first, then the cleaned code is shown and
// looked up, so that the field holds exactly the text that was searched.
void TF_PesagemDesossaDetalheEstorno::ComDataPacket1Packet(const QString& texto) {
    descartarNulos_ = leitorSerial();
    // Also forgets the previous rack. Otherwise a rack read earlier would still send OK into the
    // rack branch after a box label was read.
    limparDetalhes();
    // NUL characters are removed before trimming because trimmed() strips only white space: a NUL
    // at the end would stay and would also shield the spaces before it.
    const QString codigo = (descartarNulos_ ? QString(texto).remove(QChar(0)) : texto).trimmed();
    edtEtiqueta->setText(codigo);
    const LeituraEstorno leitura = estorno_.lerCodigo(codigo);
    // An ignored code gets no sound or message; it just remains in the field with the details
    // blank.
    if (leitura.processado) {
        if (!leitura.decisao.aceita) {
            recusar(leitura.decisao);
        } else {
            idGancheira_ = leitura.idGancheira;
            mostrarDetalhes(leitura.detalhes, leitura.idGancheira.has_value());
            SpeedButton2->setEnabled(true);
        }
    }
    // Codes scanned during the lookup or while a message was showing are thrown away instead of
    // being handled as the next reading.
    if (ComPort3->Connected())
        ComPort3->ClearBuffer(true, true);
    descartarNulos_ = false;
}

// Shared by refused readings and by a rack reversal that stopped. OK is disabled until another
// label is accepted, and the typed code is kept unless the decision names a field to clear.
void TF_PesagemDesossaDetalheEstorno::recusar(const Decisao& d) {
    desossa::seam().playSound(desossa::soundFile(QStringLiteral("Erro.wav")));
    for (const Aviso& a : d.avisos)
        desossa::ExibeMensagem(a.texto, a.fonte);
    SpeedButton2->setEnabled(false);
    if (d.limpar != Campo::Nenhum)
        edtEtiqueta->clear();
}

void TF_PesagemDesossaDetalheEstorno::limparDetalhes() {
    for (QLabel* l : {lblProduto, lblLote, lblDataProducao, lblQuantidade, lblNumeroSerie, lblPesoBruto,
                      lblTara, lblPesoLiquido, lblUsuario, lblEtiqueta})
        l->clear();
    idGancheira_.reset();
}

// The row comes from one of two queries with different columns, and gancheira must say which. A
// rack shows its creation date, creator and G number, and has no lot; a label shows its production
// date, box number and the connected database user. Quantity is padded to four digits, so 3
// appears as 0003.
void TF_PesagemDesossaDetalheEstorno::mostrarDetalhes(const Registro& r, bool gancheira) {
    auto texto = [&](const char* c) { return r.campo(QString::fromLatin1(c)).asString(); };
    auto peso = [&](const char* c) {
        return desossa::FormatFloat(QStringLiteral("0.000"), r.campo(QString::fromLatin1(c)).asFloat());
    };
    const QString data = gancheira ? QStringLiteral("DATA_CRIACAO") : QStringLiteral("DATA_PRODUCAO");
    lblProduto->setText(texto("CODIGO_PRODUTO") + QStringLiteral(" - ") + texto("DESCRICAO_PRODUTO"));
    lblLote->setText(gancheira ? QString() : texto("NUMERO_LOTE"));
    lblDataProducao->setText(r.campo(data).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblQuantidade->setText(
        desossa::FormatFloat(QStringLiteral("0000"), r.campo(QStringLiteral("QUANTIDADE")).asFloat()));
    lblNumeroSerie->setText(gancheira ? texto("NUMERO") : texto("NUMERO_CAIXA"));
    lblPesoBruto->setText(peso("PESO_BRUTO"));
    lblTara->setText(peso("TARA_TOTAL"));
    lblPesoLiquido->setText(peso("PESO"));
    lblUsuario->setText(gancheira ? texto("USUARIO_CRIACAO") : desossa::UsuarioBanco());
    // Relies on ComDataPacket1Packet having put the cleaned code into the field before calling
    // this.
    lblEtiqueta->setText(edtEtiqueta->text());
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton2Click() {
    // F5 calls this method directly, so the disabled button has to be checked here as well.
    if (!SpeedButton2->isEnabled())
        return;
    // Closed before anything is confirmed, so that no new packet can replace the record or the
    // rack id during the steps below.
    if (leitorSerial())
        fecharPorta();
    if (!idGancheira_) {
        // The record was already filled by lerCodigo; this flag is what makes estornarEtiquetas
        // act on it once the window has closed.
        etiqueta_.ConfimadoEstorno = true;
        accept();
        return;
    }
    const Decisao d = estorno_.estornarGancheira(*idGancheira_);
    // The window stays open after a refusal so that the user can see which rack it concerned.
    if (!d.aceita) {
        recusar(d);
        return;
    }
    // estornarGancheira has left ConfimadoEstorno false, so the accepted result does not lead to a
    // second reversal by the caller.
    accept();
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton1Click() {
    if (leitorSerial())
        fecharPorta();
    // A label may already be in the record, so the flag is cleared explicitly: estornarEtiquetas
    // then only empties it.
    etiqueta_.ConfimadoEstorno = false;
    reject();
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton3Click() {
    dev::configurarPortaLeitor(*ComPort3);
    mostrarLed();
}

// Returning true marks the key as handled. F8 is swallowed even while its button is hidden, which
// is the case without a serial reader; other keys go to the base window.
bool TF_PesagemDesossaDetalheEstorno::FormKeyPress(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F5:
        desossa::guarded(this, [&] { SpeedButton2Click(); });
        return true;
    case Qt::Key_F4:
        SpeedButton1Click();
        return true;
    case Qt::Key_F8:
        if (SpeedButton3->isVisible())
            desossa::guarded(this, [&] { SpeedButton3Click(); });
        return true;
    default:
        return TFilter5::FormKeyPress(event);
    }
}
