/*
 * Lets the operator choose one raw-material return by scanner, by typed label or as the newest
 * one, shows its details and reverses it. These paths meet in localizarRetorno, which leaves
 * Q_Retornos on the row found; the detail labels and the reversal both read that row, so the
 * lookup has to come before them. The mode handlers decide whether the label field can be typed
 * in, and the lookup result decides whether OK is enabled. The return window is held by reference:
 * it supplies the order, the company code and the reader settings, and has its weighing flags
 * switched while a reversal runs.
 */
#include "returns/U_PesagemDesossaRetornoEstorno.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "framework/FormSupport.h"
#include "returns/MensagensRetorno.h"
#include "returns/Retorno.h"
#include "returns/U_PesagemDesossaRetorno.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace desossa;
namespace dev = desossa::devices;

TF_PesagemDesossaRetornoEstorno::TF_PesagemDesossaRetornoEstorno(TF_PesagemDesossaRetorno& retorno)
    : TFilter5(&retorno), retorno_(retorno)
{
    setObjectName(QStringLiteral("F_PesagemDesossaRetornoEstorno"));
    setWindowTitle(tr("Estorno Pesagem"));
    SpeedButton2->setText(tr("<F5> &OK"));
    SpeedButton1->setText(tr("<F4> &Cancel"));
    btnConfigurar =
        Panel_ToolBar->addButton(QStringLiteral("btnConfigurar"), tr("<F8> Con&figurar"), QString());

    auto* forma = new QGroupBox(tr("Forma de Entrada"), this);
    auto* formaLayout = new QHBoxLayout(forma);
    rbLeitor = new QRadioButton(tr("Leitor"), forma);
    rbManual = new QRadioButton(tr("Manual"), forma);
    formaLayout->addWidget(rbLeitor);
    formaLayout->addWidget(rbManual);
    ClientLayout->addWidget(forma);
    // Qt makes radio buttons exclusive among siblings of one parent. This second container keeps
    // the last-weighing/label pair independent of the reader/manual pair; under a shared parent,
    // choosing one would uncheck the other pair.
    auto* origem = new QWidget(this);
    auto* origemLayout = new QHBoxLayout(origem);
    rbUltimaPesagem = new QRadioButton(tr("<F2> Última Pesagem"), origem);
    rbEtiqueta = new QRadioButton(tr("<F3> Etiqueta"), origem);
    origemLayout->addWidget(rbUltimaPesagem);
    origemLayout->addWidget(rbEtiqueta);
    ClientLayout->addWidget(origem);
    auto* linha = new QHBoxLayout;
    edtEtiqueta = new QLineEdit(this);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    btnPesquisa = new QToolButton(this);
    btnPesquisa->setText(QStringLiteral("..."));
    linha->addWidget(edtEtiqueta);
    linha->addWidget(btnPesquisa);
    ClientLayout->addLayout(linha);
    auto* detalhes = new QGroupBox(tr("Detalhes da Etiqueta"), this);
    auto* grade = new QGridLayout(detalhes);
    const QString titulos[] = {tr("Produto:"), tr("Data Produção:"), tr("Data Validade:"),
                               tr("Peças Etiqueta:"), tr("Peso Etiqueta:")};
    // Pointers to the label members, in the order of titulos. The loop creates each label and
    // stores it through its pointer, so i = 3 puts "Peças Etiqueta:" beside lblPecas. Both arrays
    // and the loop bound must change together.
    QLabel** valores[] = {&lblProduto, &lblDataProducao, &lblDataValidade, &lblPecas, &lblPeso};
    for (int i = 0; i < 5; ++i) {
        grade->addWidget(new QLabel(titulos[i], detalhes), i, 0);
        *valores[i] = new QLabel(detalhes);
        grade->addWidget(*valores[i], i, 1);
    }
    ClientLayout->addWidget(detalhes);

    // clicked comes from the user's action and not from setChecked, so code that checks one of
    // these buttons itself also has to call the handler.
    connect(rbLeitor, &QRadioButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetornoEstorno::rbLeitorClick));
    connect(rbManual, &QRadioButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetornoEstorno::rbManualClick));
    connect(rbUltimaPesagem, &QRadioButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetornoEstorno::rbUltimaPesagemClick));
    connect(rbEtiqueta, &QRadioButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetornoEstorno::rbEtiquetaClick));
    connect(btnPesquisa, &QToolButton::clicked, this,
            guardedSlot(this, &TF_PesagemDesossaRetornoEstorno::edtEtiquetaExit));
    // Runs once per typed text (not again when the focus moves while a message shows).
    connect(edtEtiqueta, &QLineEdit::editingFinished, this, [this] {
        // QLineEdit sets this flag on keyboard edits and setText clears it, so a scanned label or
        // the last weighing's number does not start a second lookup here.
        if (!edtEtiqueta->isModified())
            return;
        edtEtiqueta->setModified(false);
        guarded(this, [&] { edtEtiquetaExit(); });
    });

    ComPortLeitor = new dev::TComPort(this);
    DataPacketLeitor = new dev::TComDataPacket(this);
    DataPacketLeitor->setComPort(ComPortLeitor);
    connect(DataPacketLeitor, &dev::TComDataPacket::Packet, this,
            [this](const QString& texto) { guarded(this, [&] { leitorPacote(texto); }); });
    resize(520, 420);
}

TF_PesagemDesossaRetornoEstorno::~TF_PesagemDesossaRetornoEstorno()
{
    // Frees the serial port even when the window is destroyed without a close event; the return
    // window's own reader may need the same port afterwards.
    if (ComPortLeitor->Connected())
        ComPortLeitor->Close();
}

void TF_PesagemDesossaRetornoEstorno::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    if (mostrado_)
        return;
    // Set before FormShow, so a further show event, even one arriving while FormShow is displaying
    // a message, does not reset the operator's choices.
    mostrado_ = true;
    guarded(this, [&] { FormShow(); });
}

void TF_PesagemDesossaRetornoEstorno::closeEvent(QCloseEvent* event)
{
    if (ComPortLeitor->Connected())
        ComPortLeitor->Close();
    TFilter5::closeEvent(event);
}

// Chooses the starting mode from the station's reader type: "L" starts in Manual with the reader
// option disabled, other types start in Leitor. Either way the mode handler looks up the newest
// return at once, so a "not found" message can appear as the window opens.
void TF_PesagemDesossaRetornoEstorno::FormShow()
{
    const dev::TParametrizacaoPeriferico& p = retorno_.parametroPeriferico();
    if (p.TipoLeitor != QLatin1String("L")) {
        rbLeitor->setEnabled(true);
        rbLeitor->setFocus();
        rbLeitor->setChecked(true);
        rbLeitorClick();
    } else {
        rbLeitor->setEnabled(false);
        rbManual->setFocus();
        rbManual->setChecked(true);
        rbManualClick();
    }
    // Only type "S" is read through the serial port; for other types the port stays closed and
    // leitorPacote receives nothing.
    if (p.TipoLeitor == QLatin1String("S"))
        dev::abrirPortaLeitor(*ComPortLeitor, *DataPacketLeitor, p);
    CodBarra.clear();
}

void TF_PesagemDesossaRetornoEstorno::rbLeitorClick()
{
    edtEtiqueta->clear();
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QString());
    // Off until the lookup at the end of this handler succeeds; if that lookup throws, OK stays
    // disabled.
    SpeedButton2->setEnabled(false);
    rbUltimaPesagem->setEnabled(false);
    rbEtiqueta->setEnabled(false);
    rbUltimaPesagemClick();
}

void TF_PesagemDesossaRetornoEstorno::rbManualClick()
{
    edtEtiqueta->setReadOnly(false);
    SpeedButton2->setEnabled(false);
    rbUltimaPesagem->setEnabled(true);
    rbEtiqueta->setEnabled(true);
    rbUltimaPesagem->setChecked(true);
    rbUltimaPesagemClick();
}

// Shared by both entry modes. The empty label asks for the order's newest return, and the field
// then receives the number found, or becomes empty when there is none.
void TF_PesagemDesossaRetornoEstorno::rbUltimaPesagemClick()
{
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: lightgrey"));
    btnPesquisa->setEnabled(false);
    edtEtiqueta->setText(localizarRetorno(QString()));
}

void TF_PesagemDesossaRetornoEstorno::rbEtiquetaClick()
{
    edtEtiqueta->clear();
    // Closing the query first makes mostrarDetalhes find no row and blank the details of the
    // return shown before.
    Q_Retornos.close();
    mostrarDetalhes();
    const bool manual = rbManual->isChecked();
    edtEtiqueta->setReadOnly(!manual);
    edtEtiqueta->setStyleSheet(manual ? QString() : QStringLiteral("background: lightgrey"));
    btnPesquisa->setEnabled(manual);
    edtEtiqueta->setFocus();
}

void TF_PesagemDesossaRetornoEstorno::edtEtiquetaExit()
{
    // With the last weighing selected the field already holds a number that was looked up, so
    // leaving it must not search again.
    if (edtEtiqueta->text().isEmpty() || rbUltimaPesagem->isChecked())
        return;
    // Only typed text is normalized; a scanned code goes to the lookup as it was read.
    if (rbManual->isChecked())
        edtEtiqueta->setText(returns::normalizarEtiqueta(edtEtiqueta->text(), true));
    localizarRetorno(edtEtiqueta->text());
}

void TF_PesagemDesossaRetornoEstorno::leitorPacote(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return;
    CodBarra = codigo;
    edtEtiqueta->setText(codigo);
    edtEtiquetaExit();
    // Done after the lookup, so that input which arrived while it or its message was running is
    // not taken as the next label.
    ComPortLeitor->ClearBuffer(true, true);
}

QString TF_PesagemDesossaRetornoEstorno::localizarRetorno(const QString& etiqueta)
{
    // The search is tied to the return window's current order, so a label belonging to another
    // order counts as not found.
    const QString numero = returns::localizarRetorno(Q_Retornos, retorno_.contexto.idOrdemProducao, etiqueta);
    SpeedButton2->setEnabled(!numero.isEmpty());
    if (numero.isEmpty()) {
        // Closed before the message, so no stale row is left for the details or a reversal to use.
        Q_Retornos.close();
        returns::mensagemEtiqueta(returns::naoEncontrado(), this);
    }
    mostrarDetalhes();
    return numero;
}

void TF_PesagemDesossaRetornoEstorno::mostrarDetalhes()
{
    // Without a current row, campo yields an empty value instead of reading a closed or exhausted
    // query.
    const bool linha = Q_Retornos.isOpen() && !Q_Retornos.eof();
    auto campo = [&](const char* nome) {
        return linha ? Q_Retornos.field(QString::fromLatin1(nome)) : db::Value();
    };
    lblProduto->setText(campo("DESCRICAO_PRODUTO").asString());
    lblDataProducao->setText(campo("DATA_PRODUCAO").asDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblDataValidade->setText(campo("DATA_VALIDADE").asDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The two numbers test for the row explicitly, because formatting an empty value would show a
    // zero where the label should be blank.
    lblPecas->setText(linha ? FormatFloat(QStringLiteral("##,###,##0"), campo("QTDE_PECAS_RETORNO").asFloat())
                            : QString());
    lblPeso->setText(linha ? FormatFloat(QStringLiteral("##,###,##0.000"), campo("PESO_RETORNO").asFloat())
                           : QString());
}

void TF_PesagemDesossaRetornoEstorno::mensagem(const QString& texto)
{
    returns::mostrarAviso({texto, 20, true, true}, this);
}

// Reverses the return named in the field. The label is looked up again, so Q_Retornos is on
// exactly that row even if the text changed after the last lookup; for the last weighing, the
// number already shown is used, not whatever is newest by now.
void TF_PesagemDesossaRetornoEstorno::SpeedButton2Click()
{
    retorno_.Estorno = true;
    retorno_.estado.Pesando = false;
    // Restores the return window's flags on each way out, an exception included. Pesando is set to
    // true, not to the value it had before.
    auto reset = qScopeGuard([&] {
        retorno_.Estorno = false;
        retorno_.estado.Pesando = true;
    });
    const QString etiqueta = edtEtiqueta->text().trimmed();
    if (etiqueta.isEmpty()) {
        mensagem(tr("Operação não permitida! Etiqueta não informada!"));
    } else if (!localizarRetorno(etiqueta).isEmpty()) {
        // An empty text means the row may be reversed; otherwise it is the reason to show. A label
        // that was not found needs no branch here, since localizarRetorno has already told the
        // operator.
        const QString recusa = returns::recusaEstorno(Q_Retornos);
        if (!recusa.isEmpty()) {
            mensagem(recusa);
        } else {
            // A database error leaves both rows in place and the window open.
            returns::estornarRetorno(Q_Retornos, retorno_.contexto.codigoEmpresa);
            mensagem(tr("Estorno realizado com sucesso!"));
            retorno_.Atualiza_Grids();
        }
    }
    // Reached after a success, a refusal or a missing label alike; only an exception skips it.
    accept();
}

void TF_PesagemDesossaRetornoEstorno::SpeedButton1Click()
{
    reject();
}

// Function keys are consumed even when their control is disabled, so they do not reach the base
// form. F2 and F3 call the handlers directly because setChecked does not emit clicked.
bool TF_PesagemDesossaRetornoEstorno::FormKeyPress(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        if (rbUltimaPesagem->isEnabled()) {
            rbUltimaPesagem->setChecked(true);
            guarded(this, [&] { rbUltimaPesagemClick(); });
        }
        return true;
    case Qt::Key_F3:
        if (rbEtiqueta->isEnabled()) {
            rbEtiqueta->setChecked(true);
            guarded(this, [&] { rbEtiquetaClick(); });
        }
        return true;
    case Qt::Key_F5:
        if (SpeedButton2->isEnabled())
            guarded(this, [&] { SpeedButton2Click(); });
        return true;
    case Qt::Key_F4:
        SpeedButton1Click();
        return true;
    case Qt::Key_F8:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Moving the focus away makes the field emit editingFinished, which is what looks up the
        // typed label.
        if (edtEtiqueta->hasFocus()) {
            focusNextChild();
            return true;
        }
        return TFilter5::FormKeyPress(event);
    default:
        return TFilter5::FormKeyPress(event);
    }
}
