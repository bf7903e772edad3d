/*
 * Modal dialog that shows one stocked box and takes the reason code for printing its second copy.
 * The caller sets idLoteEntrada before showing it, since the show event runs FormShow, which fills
 * the detail labels or queues a rejection when the box does not qualify. The typed code passes
 * through verificarMotivo whether focus leaves the field, Enter is pressed, the search returns a
 * code or the dialog is confirmed. Only SpeedButton2Click accepts, and it demands a non-empty code
 * on top of that check.
 */
#include "labels/U_Impressao2Via.h"

#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "framework/Gallery.h"
#include "framework/U_PesquisaGlobal5.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace desossa::labels {

TF_Impressao2Via::TF_Impressao2Via(QWidget* parent) : TFilter5(parent)
{
    setWindowTitle(tr("Impressão Segunda Via "));
    resize(560, 330);
    auto* motivo = new QHBoxLayout;
    motivo->addWidget(new QLabel(tr("Motivo"), this));
    edtMotivo = new QLineEdit(this);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    edtMotivo->setMaximumWidth(120);
    motivo->addWidget(edtMotivo);
    btnPesquisaMotivo = new QToolButton(this);
    btnPesquisaMotivo->setObjectName(QStringLiteral("btnPesquisaMotivo"));
    btnPesquisaMotivo->setText(QStringLiteral("..."));
    btnPesquisaMotivo->setToolTip(tr("Pesquisa o motivo <F3>"));
    btnPesquisaMotivo->setFocusPolicy(Qt::NoFocus); // a click must not run the check of a half-typed code
    motivo->addWidget(btnPesquisaMotivo);
    txtMotivo = new QLabel(this);
    txtMotivo->setObjectName(QStringLiteral("txtMotivo"));
    motivo->addWidget(txtMotivo, 1);
    ClientLayout->addLayout(motivo);

    auto* detalhes = new QGroupBox(tr("Detalhes da Etiqueta"), this);
    auto* form = new QFormLayout(detalhes);
    // Adds one caption row and returns its empty value label, which FormShow fills later.
    auto linha = [&](const QString& rotulo) {
        auto* l = new QLabel(detalhes);
        form->addRow(rotulo, l);
        return l;
    };
    lblProduto = linha(tr("Produto"));
    lblLote = linha(tr("Lote"));
    lblQuantidade = linha(tr("Quantidade"));
    lblPesoBruto = linha(tr("Peso Bruto"));
    lblTara = linha(tr("Tara"));
    lblPesoLiquido = linha(tr("Peso Líquido"));
    lblUsuario = linha(tr("Usuário"));
    lblDataProducao = linha(tr("Data de Produção"));
    lblNumeroSerie = linha(tr("Número de Série"));
    ClientLayout->addWidget(detalhes);
    ClientLayout->addStretch(1);

    F_ImpressaoEtiquetasMensagem = new TF_ImpressaoEtiquetasMensagem(this);
    F_ImpressaoEtiquetasMensagem->SpeedButton2->hide();
    F_ImpressaoEtiquetasMensagem->SpeedButton3->hide();

    connect(btnPesquisaMotivo, &QToolButton::clicked, this, guardedSlot(this, &TF_Impressao2Via::pesquisarMotivo));
    // Routes the field's events through eventFilter, which runs the check when focus is lost.
    edtMotivo->installEventFilter(this);
}

// Watches the reason field without consuming anything: the event still goes on to the base class,
// so the line edit handles its own focus loss. The isVisible test keeps a focus change while the
// dialog is hidden or closing from running a lookup and raising a message.
bool TF_Impressao2Via::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field for another control checks it; a message window taking the focus does not.
    if (watched == edtMotivo && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            guarded(this, [&] { verificarMotivo(); });
    }
    return TFilter5::eventFilter(watched, event);
}

// The base class handles the event first, then the box is read again, so each show reflects the
// current database row.
void TF_Impressao2Via::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    guarded(this, [&] { FormShow(); });
}

bool TF_Impressao2Via::FormKeyPress(QKeyEvent* event)
{
    // F3 and Enter are taken over only while the reason field has focus. Returning true marks the
    // key as handled, so Enter here checks the code and does not reach the base class's key
    // handling.
    if (focusWidget() == edtMotivo) {
        switch (event->key()) {
        case Qt::Key_F3:
            guarded(this, [&] { pesquisarMotivo(); });
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            guarded(this, [&] { verificarMotivo(); });
            return true;
        default:
            break;
        }
    }
    return TFilter5::FormKeyPress(event);
}

// Reuses the single message window built in the constructor, replacing its text each time.
void TF_Impressao2Via::mensagem(const QString& texto)
{
    F_ImpressaoEtiquetasMensagem->Panel1->setText(texto);
    seam().execWindow(*F_ImpressaoEtiquetasMensagem);
}

void TF_Impressao2Via::FormShow()
{
    // The CASE pads only short codes, because lpad also cuts longer text: "123" becomes "00123",
    // while "123456" would shrink to "12345". The stored weight is the net one, so gross is
    // derived: net 20 with tare 1.5 gives 21.5. A null expedido counts as not shipped, and the
    // left joins keep a box that has no lot parameter, which then shows no lot number.
    db::Query q(QStringLiteral(
        "SELECT CASE WHEN length(p.codigo_produto) < 5 THEN lpad(p.codigo_produto, 5, '0')\n"
        "            ELSE p.codigo_produto END || ' - ' || p.descricao DESCRICAO_PRODUTO, pl.numero_lote,\n"
        "       l.quantidade, l.peso + l.tara_total PESO_BRUTO, l.tara_total, l.peso PESO_LIQUIDO,\n"
        "       l.usuario_criacao, l.data_producao, l.numero_caixa\n"
        "  FROM korvo_pcp.lote_entrada l\n"
        "  JOIN korvo_ven.produto p ON p.sequencial_produto = l.sequencial_produto\n"
        "  LEFT JOIN korvo_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote\n"
        "  LEFT JOIN korvo_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp\n"
        "  LEFT JOIN korvo_pec.pesagem_desossa pd ON pd.id_lote_entrada = l.id_lote_entrada\n"
        " WHERE l.id_lote_entrada = :id_lote_entrada AND coalesce(l.expedido, 0) = 0 AND l.id_item_pedido_lote IS NULL"));
    q.bind(QStringLiteral("id_lote_entrada"), idLoteEntrada);
    q.open();
    if (q.eof()) {
        mensagem(
            tr("Número de Etiqueta inexistente ou já expedida!\nCaso a etiqueta for expedida, utilize a reimpressão."));
        // Queued because this code still runs inside the show event; the dialog is rejected once
        // control is back in the event loop, after the show has finished.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    QApplication::beep();
    const QString peso = QStringLiteral("##,###,##0.000");
    lblProduto->setText(q.field(QStringLiteral("DESCRICAO_PRODUTO")).asString());
    lblLote->setText(q.field(QStringLiteral("NUMERO_LOTE")).asString());
    lblQuantidade->setText(FormatFloat(QStringLiteral("##,###,##0"), q.field(QStringLiteral("QUANTIDADE")).asFloat()));
    lblPesoBruto->setText(FormatFloat(peso, q.field(QStringLiteral("PESO_BRUTO")).asFloat()));
    lblTara->setText(FormatFloat(peso, q.field(QStringLiteral("TARA_TOTAL")).asFloat()));
    lblPesoLiquido->setText(FormatFloat(peso, q.field(QStringLiteral("PESO_LIQUIDO")).asFloat()));
    lblUsuario->setText(q.field(QStringLiteral("USUARIO_CRIACAO")).asString());
    lblDataProducao->setText(q.field(QStringLiteral("DATA_PRODUCAO")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblNumeroSerie->setText(q.field(QStringLiteral("NUMERO_CAIXA")).asString());
}

// Looks up the description of the typed code and shows it beside the field. Blank or "0" means no
// reason yet: both fields are cleared and the result is true, so the user can leave the field
// empty. Confirming needs the separate test in SpeedButton2Click.
bool TF_Impressao2Via::verificarMotivo()
{
    const QString motivo = edtMotivo->text().trimmed();
    if (motivo.isEmpty() || edtMotivo->text() == QLatin1String("0")) {
        edtMotivo->clear();
        txtMotivo->clear();
        return true;
    }
    const db::Value descricao = BuscaValor(QStringLiteral("KORVO_PCP.MOTIVO_SEGUNDA_VIA"), QStringLiteral("DESCRICAO"),
                                           QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"), motivo);
    if (descricao.asString().isEmpty()) { // an empty description counts as not found
        mensagem(tr("Motivo Impressão 2ª Via não Localizado!"));
        txtMotivo->clear();
        // The unknown code stays in the field, with focus returned to it for correction.
        edtMotivo->setFocus();
        return false;
    }
    txtMotivo->setText(descricao.asString());
    return true;
}

void TF_Impressao2Via::pesquisarMotivo()
{
    // Owns a search window only when no shared one exists. Declared at function level so that it
    // outlives the Open call and is freed on return.
    std::unique_ptr<TF_PesquisaGlobal5> propria;
    TF_PesquisaGlobal5* pesquisa = F_PesquisaGlobal5();
    if (!pesquisa) {
        propria = std::make_unique<TF_PesquisaGlobal5>(this);
        pesquisa = propria.get();
    }
    const db::Value codigo = pesquisa->Open(
        QStringLiteral("SELECT id_motivo_segunda_via \"Código\", descricao \"Descrição\" FROM korvo_pcp.motivo_segunda_via"),
        1, QStringLiteral("Código"), pgWordSearch, 3, 2);
    // A null result means nothing was chosen, so the code and description already present stay as
    // they are.
    if (codigo.isNull())
        return;
    edtMotivo->setText(codigo.asString());
    // Setting the text moves no focus, so the check must be called here to refresh the
    // description.
    verificarMotivo();
}

void TF_Impressao2Via::SpeedButton2Click()
{
    // An unknown code has already produced its message, so nothing more is shown here.
    if (!verificarMotivo())
        return;
    // Read after the check because that may have cleared the field. Typing "0", for example,
    // passes verificarMotivo but leaves empty text, so the mandatory-reason message appears and
    // the dialog stays open.
    const QString motivo = edtMotivo->text().trimmed();
    if (!motivo.isEmpty() && motivo != QLatin1String("0")) {
        accept();
        return;
    }
    mensagem(tr("É obrigatório informar o motivo da 2ª Via da Etiqueta!"));
}

DESOSSA_GALLERY_WINDOW("TF_Impressao2Via", [] {
    auto* w = new TF_Impressao2Via();
    w->idLoteEntrada = 9001; // the demo box in stock
    return w;
})

} // namespace desossa::labels
