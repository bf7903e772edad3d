/*
 * Shows a modal message box with up to three answer buttons, each of which closes the dialog with
 * its own result code. Text, font size, sound flag and button visibility must be set before the
 * window runs, because showEvent reads them to fit the window and to decide on the sound.
 * ExibeMensagemPadrao goes through these steps for a message that needs only an acknowledgement.
 */
#include "frame/U_MensagemPadrao.h"

#include "frame/ModalSeam.h"
#include "frame/Settings.h"
#include "frame/U_Mensagem.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace desossa {

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(tr("Mensagem"));
    // Naming the title hint explicitly replaces Qt's default set of window hints, so no close
    // button is requested.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(710, 295);
    resize(710, 295);

    auto* outer = new QVBoxLayout(this);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    // Plain text keeps characters such as "<" in a message from being read as markup.
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setFrameShape(QFrame::Panel);
    lblMsg->setFrameShadow(QFrame::Sunken);
    QPalette pal = lblMsg->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(pal);
    outer->addWidget(lblMsg, 1);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    btnOk = bigButton(this, QStringLiteral("btnOk"), tr("Ok"));
    btnOk->setDefault(true);
    btnSim = bigButton(this, QStringLiteral("btnSim"), tr("&Sim"));
    btnNao = bigButton(this, QStringLiteral("btnNao"), tr("&Não"));
    for (QPushButton* b : {btnSim, btnOk, btnNao})
        row->addWidget(b);
    row->addStretch(1);
    outer->addLayout(row);

    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnSim, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(mrNo); });
}

void TF_MensagemPadrao::showEvent(QShowEvent* event)
{
    // The fitting waits until now because text, font size and hidden buttons are set after
    // construction.
    fitMessageWindow(*this, *lblMsg, fontSize_, visibleButtonTexts({btnSim, btnOk, btnNao}));
    QDialog::showEvent(event);
    if (DisparaSomErro)
        seam().playSound(soundFile(QStringLiteral("Erro.wav")));
    QCoreApplication::processEvents();
}

void ExibeMensagemPadrao(const QString& text, int fontSize, bool somErro)
{
    // The window has no parent, so this pointer is its only owner and destroys it even if
    // execWindow throws.
    auto window = std::make_unique<TF_MensagemPadrao>();
    window->setFontSize(fontSize);
    window->lblMsg->setText(text.trimmed());
    window->DisparaSomErro = somErro;
    window->btnSim->hide();
    window->btnNao->hide();
    window->btnOk->show();
    seam().execWindow(*window);
}

} // namespace desossa
