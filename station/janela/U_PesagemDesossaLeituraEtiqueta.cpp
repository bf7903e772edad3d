/*
 * Collects the tracked labels of one hook in a dialog and shows them in a grid with counters. A
 * typed code leaves through the LerCodigoBarraAcumulado callback, and the count in qEtq before and
 * after the call tells whether it was accepted. The grid and counters are only a picture of qEtq,
 * so AtualizaResumoEtiquetas must run after the list changes. Closing depends on modalResult: the
 * buttons set it before done(), and other close requests are refused while it is mrNone. A global
 * pointer follows the window from constructor to destructor.
 */
#include "station/janela/U_PesagemDesossaLeituraEtiqueta.h"

#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "frame/U_Mensagem.h"
#include "framework/Gallery.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>

using desossa::station::Decisao;
using desossa::station::EtiquetaRastreada;

TF_PesagemDesossaLeituraEtiqueta* F_PesagemDesossaLeituraEtiqueta = nullptr;

namespace {

QLabel* contador(QWidget* parent, const QColor& cor)
{
    auto* l = new QLabel(QStringLiteral("000"), parent);
    QFont f = l->font();
    f.setPointSize(28);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    return l;
}

} // namespace

TF_PesagemDesossaLeituraEtiqueta::TF_PesagemDesossaLeituraEtiqueta(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_PesagemDesossaLeituraEtiqueta"));
    setWindowTitle(tr("Etiquetas Lidas"));
    // No close button; above the station.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    auto* panelEtiqueta = new QWidget(this);
    panelEtiqueta->setObjectName(QStringLiteral("Panel_Etiqueta"));
    auto* linha = new QHBoxLayout(panelEtiqueta);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(new QLabel(tr("Etiqueta Manual"), panelEtiqueta));
    edtCodBarManual = new QLineEdit(panelEtiqueta);
    edtCodBarManual->setObjectName(QStringLiteral("edtCodBarManual"));
    edtCodBarManual->setEnabled(false);
    linha->addWidget(edtCodBarManual, 1);
    cbCodBarManual = new QCheckBox(tr("F12 - Manual "), panelEtiqueta);
    cbCodBarManual->setObjectName(QStringLiteral("cbCodBarManual"));
    linha->addWidget(cbCodBarManual);
    ClientLayout->addWidget(panelEtiqueta);

    grdEtq = new QTableWidget(0, 2, this);
    grdEtq->setObjectName(QStringLiteral("grdEtq"));
    grdEtq->setHorizontalHeaderLabels({tr("Ordem"), tr("Código de Barras")});
    grdEtq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEtq->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEtq->verticalHeader()->hide();
    grdEtq->horizontalHeader()->setStretchLastSection(true);
    ClientLayout->addWidget(grdEtq, 1);

    auto* pnlResumo = new QWidget(this);
    pnlResumo->setObjectName(QStringLiteral("pnlResumo"));
    auto* resumo = new QGridLayout(pnlResumo);
    lblGancheira = contador(pnlResumo, palette().color(QPalette::WindowText));
    lblLidas = contador(pnlResumo, palette().color(QPalette::WindowText));
    lblRestantes = contador(pnlResumo, Qt::red);
    lblGancheira->setObjectName(QStringLiteral("lblGancheira"));
    lblLidas->setObjectName(QStringLiteral("lblLidas"));
    lblRestantes->setObjectName(QStringLiteral("lblRestantes"));
    const QString titulos[] = {tr("Gancheira"), tr("Lidas"), tr("Restantes")};
    QLabel* valores[] = {lblGancheira, lblLidas, lblRestantes};
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLabel(titulos[i], pnlResumo);
        t->setAlignment(Qt::AlignCenter);
        resumo->addWidget(t, 0, i);
        resumo->addWidget(valores[i], 1, i);
    }
    ClientLayout->addWidget(pnlResumo);

    // textEdited comes only from the user's edits, so the setText() inside does not start the slot
    // again. setText() moves the cursor to the end, so its position is saved and restored;
    // otherwise typing in the middle of a code would jump.
    connect(edtCodBarManual, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = edtCodBarManual->cursorPosition();
        edtCodBarManual->setText(texto.toUpper());
        edtCodBarManual->setCursorPosition(cursor);
    });
    // editingFinished comes with Enter and also with loss of focus, so either one submits the
    // typed code.
    connect(edtCodBarManual, &QLineEdit::editingFinished, this,
            desossa::guardedSlot(this, &TF_PesagemDesossaLeituraEtiqueta::edtCodBarManualExit));
    // clicked is not emitted by setChecked() or toggle(), so code that changes the box must call
    // cbCodBarManualClick itself, as FormShow and FormKeyPress do.
    connect(cbCodBarManual, &QCheckBox::clicked, this,
            desossa::guardedSlot(this, &TF_PesagemDesossaLeituraEtiqueta::cbCodBarManualClick));
    resize(420, 420);
    AtualizaResumoEtiquetas();
    F_PesagemDesossaLeituraEtiqueta = this;
}

TF_PesagemDesossaLeituraEtiqueta::~TF_PesagemDesossaLeituraEtiqueta()
{
    // Hiding on destruction takes the focus away: no reading from a field being destroyed.
    edtCodBarManual->blockSignals(true);
    // A window discarded with deleteLater() may die after its successor has registered itself; the
    // comparison keeps the successor's pointer intact.
    if (F_PesagemDesossaLeituraEtiqueta == this)
        F_PesagemDesossaLeituraEtiqueta = nullptr;
}

void TF_PesagemDesossaLeituraEtiqueta::mostrar(const Decisao& decisao)
{
    for (const desossa::station::Aviso& a : decisao.avisos)
        desossa::ExibeMensagem(a.texto, a.fonte);
}

void TF_PesagemDesossaLeituraEtiqueta::AtualizaResumoEtiquetas()
{
    const auto r = qEtq.resumo();
    lblGancheira->setText(r.gancheira);
    lblLidas->setText(r.lidas);
    lblRestantes->setText(r.restantes);
    const auto& etiquetas = qEtq.etiquetas();
    // The row count is set first because setItem() needs an existing row; it also drops surplus
    // rows when the list has shrunk. The table owns the items and deletes the ones being replaced.
    grdEtq->setRowCount(int(etiquetas.size()));
    for (int i = 0; i < int(etiquetas.size()); ++i) {
        const EtiquetaRastreada& e = etiquetas[size_t(i)];
        grdEtq->setItem(i, 0, new QTableWidgetItem(desossa::FormatFloat(QStringLiteral("0"), e.ID_ETIQUETA)));
        grdEtq->setItem(i, 1, new QTableWidgetItem(e.CODBAR_ETIQUETA));
    }
    // Shown now, without handling input: the summary is refreshed inside readings.
    repaint();
}

void TF_PesagemDesossaLeituraEtiqueta::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    FormShow();
}

void TF_PesagemDesossaLeituraEtiqueta::FormShow()
{
    // In forced mode the box is ticked and its handler called by hand, which enables and focuses
    // the field; the box is then disabled. Otherwise the box is only enabled and keeps its
    // previous tick.
    if (manualForcado) {
        cbCodBarManual->setChecked(true);
        cbCodBarManualClick();
        cbCodBarManual->setEnabled(false);
    } else {
        cbCodBarManual->setEnabled(true);
    }
}

void TF_PesagemDesossaLeituraEtiqueta::edtCodBarManualExit()
{
    const QString codigo = edtCodBarManual->text().trimmed();
    // Messages shown during a reading take the focus away, which emits editingFinished again with
    // the same code still in the field. lendo_ stops that second reading.
    if (codigo.isEmpty() || lendo_)
        return;
    // The callback returns nothing, so the count is the only sign of acceptance: 2 before and 3
    // after clears the field, 2 and 2 keeps the text. Without a callback the text stays too.
    const int antes = qEtq.lidas();
    if (LerCodigoBarraAcumulado) {
        lendo_ = true;
        // Resets lendo_ even when the callback throws; otherwise the field would ignore every
        // later code.
        const auto fim = qScopeGuard([this] { lendo_ = false; });
        LerCodigoBarraAcumulado(codigo);
    }
    AtualizaResumoEtiquetas();
    // A refused code stays in the field.
    if (qEtq.lidas() == antes)
        return;
    edtCodBarManual->clear();
    // Only forced mode takes the focus back, so that the next code can be typed straight away.
    if (edtCodBarManual->isEnabled() && cbCodBarManual->isChecked() && manualForcado)
        edtCodBarManual->setFocus();
}

void TF_PesagemDesossaLeituraEtiqueta::cbCodBarManualClick()
{
    const bool marcado = cbCodBarManual->isChecked();
    // Enabled before it is focused, because a disabled widget cannot take the focus. Unticking the
    // box empties the field.
    edtCodBarManual->setEnabled(marcado);
    if (marcado)
        edtCodBarManual->setFocus();
    else
        edtCodBarManual->clear();
}

bool TF_PesagemDesossaLeituraEtiqueta::FormKeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        cbCodBarManual->toggle();
        cbCodBarManualClick();
        return true;
    }
    return TFilter5::FormKeyPress(event);
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton2Click()
{
    // The list itself decides whether it is complete. On refusal its messages are shown and
    // modalResult stays unchanged, so the window remains open.
    const Decisao d = qEtq.confirmar();
    if (!d.aceita) {
        mostrar(d);
        return;
    }
    modalResult = desossa::mrOk;
    done(QDialog::Accepted);
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton1Click()
{
    // Set before done(), so that a close request arriving from then on finds a result. The station
    // looks for mrCancel in descartarResumoCancelado to drop the window and its list.
    modalResult = desossa::mrCancel;
    done(QDialog::Rejected);
}

void TF_PesagemDesossaLeituraEtiqueta::reject()
{
    if (modalResult == desossa::mrNone) {
        mostrar(desossa::station::EtiquetasRastreadas::fechamentoRecusado());
        return;
    }
    TFilter5::reject();
}

void TF_PesagemDesossaLeituraEtiqueta::closeEvent(QCloseEvent* event)
{
    // Covers close requests from the window system, which arrive here rather than through
    // reject(). Ignoring the event keeps the window open.
    if (modalResult == desossa::mrNone) {
        event->ignore();
        mostrar(desossa::station::EtiquetasRastreadas::fechamentoRecusado());
        return;
    }
    TFilter5::closeEvent(event);
}

DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaLeituraEtiqueta", [] {
    auto* w = new TF_PesagemDesossaLeituraEtiqueta();
    // Three labels expected and two added give a partly read hook. The codes go straight into
    // qEtq, without the callback, hence the explicit refresh below.
    w->qEtq.qtd_registros = 3;
    for (const char* codigo : {"R000000000001011", "R000000000001012"}) {
        EtiquetaRastreada e;
        e.CODBAR_ETIQUETA = QString::fromLatin1(codigo);
        w->qEtq.acrescentar(e);
    }
    w->AtualizaResumoEtiquetas();
    return w;
})
