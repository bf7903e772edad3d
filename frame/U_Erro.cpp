/*
 * Turns an error text into something the operator can read and act on. Translate is the entry
 * point: a text with the marker CTB_ONLINE leads to the list of inconsistencies, and other texts
 * go to mostrarMensagem, which asks the server for a message and shows this window. The raw text
 * stays in sMensagemTecnica, so the context menu can copy it together with the message shown. Both
 * windows are run through seam().
 */
#include "frame/U_Erro.h"

#include "db/Query.h"
#include "frame/ModalSeam.h"
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace desossa {

TF_Erro::TF_Erro(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(479, 208);
    // The class is named in two forms because Qt style sheets write the "::" of a namespace as
    // "--".
    setStyleSheet(QStringLiteral("TF_Erro, desossa--TF_Erro { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #fdf2e0, stop:1 #f0c987); border: 2px solid #8a5a12; }"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: navy; background: transparent; font-size: 14px; }"));
    // Replaces the text field's built-in menu: a right click now emits customContextMenuRequested,
    // which opens the menu built below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(tr("Copiar informações técnicas"));
    QAction* close = menu->addAction(tr("Fechar"));
    close->setShortcut(QKeySequence(Qt::Key_Return));
    connect(copy, &QAction::triggered, this, [this] { CopiarInformacoesTecnicas(); });
    connect(close, &QAction::triggered, this, &QDialog::accept);
    // The signal gives the position relative to Memo1, while popup expects screen coordinates.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(Memo1->mapToGlobal(p)); });

    B_OK = new QPushButton(tr("&OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_OK->setDefault(true);
    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_OK);
    layout->addLayout(buttons);
}

// Reads the message back from Memo1, so the copy holds what the operator saw. When the server
// lookup failed, both sections hold the same text.
QString TF_Erro::informacoesTecnicas() const
{
    return QStringLiteral("****** Mensagem Exibida ******\n") + Memo1->toPlainText() +
           QStringLiteral("\n\n****** Mensagem Técnica ******\n") + sMensagemTecnica + QStringLiteral("\n");
}

void TF_Erro::CopiarInformacoesTecnicas()
{
    QApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::Translate(QObject* /*sender*/, const QString& exceptionText)
{
    // The marker may stand anywhere in the text, but its case must match.
    if (exceptionText.contains(QLatin1String("CTB_ONLINE")))
        processarInconsistencias();
    else
        mostrarMensagem(exceptionText);
}

void TF_Erro::mostrarMensagem(const QString& exceptionText)
{
    // Stored before the lookup, so the raw text can be copied even if the server cannot be
    // reached.
    sMensagemTecnica = exceptionText;
    QString text;
    try {
        db::Query q(QStringLiteral("select korvo_pkg_erro.mensagem_erro(:1) mensagem"));
        q.bind(QStringLiteral("1"), exceptionText);
        q.open();
        text = q.field(QStringLiteral("mensagem")).asString();
    } catch (const std::exception&) {
        // Without the server (connection lost) the operator still sees the error itself.
        text = exceptionText;
    }
    Memo1->setPlainText(text);
    setProperty("seamText", Memo1->toPlainText());
    seam().execWindow(*this);
}

// Has the server record the inconsistencies, shows them if there are any, and empties the table on
// the way out.
void TF_Erro::processarInconsistencias()
{
    // Runs before cleanup exists: if this call throws, the error goes to the caller and the table
    // is not emptied.
    db::execSql(QStringLiteral("select korvo_fis_pkg_inconsistencia_contabil.grava_inconsistencia()"));
    // The table is emptied whatever happens while the list is shown.
    struct Cleanup {
        ~Cleanup()
        {
            // An exception leaving a destructor would end the program, so each one is stopped
            // here.
            try {
                db::execSql(QStringLiteral("select korvo_desossa.limpar_inconsistencias()"));
            } catch (...) {
                // Nothing more can be done for the operator here.
            }
        }
    } cleanup;
    // Declared after cleanup and therefore destroyed before it: the list window is gone by the
    // time the table is emptied.
    TF_ProcessarContabilizacaoInconsistencia window(parentWidget());
    window.Q_Inconsistencia_Reabrir();
    // With no rows there is nothing to show, and the operator sees no window.
    if (window.rowCount() > 0)
        seam().execWindow(window);
}

} // namespace desossa
