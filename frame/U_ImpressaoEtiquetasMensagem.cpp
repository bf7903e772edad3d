/*
 * Asks a question or gives a notice and keeps the operator's reply in resultado. The buttons and
 * reject all end in answer, which stores the reply and closes the dialog. Sizing waits until
 * showEvent, when the caller has set the texts and hidden the buttons it does not want. The button
 * style, key filter and fitting are shared with U_Mensagem.
 */
#include "frame/U_ImpressaoEtiquetasMensagem.h"

#include "frame/ModalSeam.h"
#include "frame/Settings.h"
#include "frame/U_Mensagem.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace desossa {

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(896, 130);
    resize(896, 130);
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    // Selecting by object name keeps the border and background off the child widgets.
    setStyleSheet(QStringLiteral("#F_ImpressaoEtiquetasMensagem { border: 3px solid #800000; background: white; }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* outer = new QVBoxLayout(this);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    // Plain text shows characters such as "<" as they are instead of reading them as markup.
    Panel1->setTextFormat(Qt::PlainText);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    Panel1->setPalette(pal);
    QFont big = Panel1->font();
    big.setPointSize(20);
    Panel1->setFont(big);
    outer->addWidget(Panel1, 1);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    QFont medium = Label1->font();
    medium.setPointSize(14);
    Label1->setFont(medium);
    outer->addWidget(Label1);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    SpeedButton2 = bigButton(this, QStringLiteral("SpeedButton2"), tr("&Sim"));
    SpeedButton3 = bigButton(this, QStringLiteral("SpeedButton3"), tr("&Não"));
    SpeedButton1 = bigButton(this, QStringLiteral("SpeedButton1"), tr("&OK"));
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton1})
        row->addWidget(b);
    row->addStretch(1);
    outer->addLayout(row);

    answerOnlyByClick({SpeedButton2, SpeedButton3, SpeedButton1});
    // "&Sim" and "&OK" both close with mrOk, so a caller that must tell them apart has to read
    // resultado.
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { answer(6, mrOk); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { answer(7, mrCancel); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { answer(1, mrOk); });
}

// resultado is set before done, because done ends the modal loop and emits the finished signals,
// whose receivers may read it.
void TF_ImpressaoEtiquetasMensagem::answer(int value, int result)
{
    resultado = value;
    done(result);
}

// QDialog also calls this when the window is closed by the system. Without the override resultado
// would keep its earlier value, 0 at first.
void TF_ImpressaoEtiquetasMensagem::reject()
{
    answer(7, mrCancel);
}

void TF_ImpressaoEtiquetasMensagem::keyPressEvent(QKeyEvent* event)
{
    // Stops the key before QDialog sees it, which would close the window on Esc. Space needs no
    // test here, since the buttons never take the focus.
    if (isDismissKey(*event))
        return;
    QDialog::keyPressEvent(event);
}

void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* event)
{
    // pointSize gives -1 for a font set in pixels; 20 is used then.
    const int size = Panel1->font().pointSize() > 0 ? Panel1->font().pointSize() : 20;
    fitMessageWindow(*this, *Panel1, size, visibleButtonTexts({SpeedButton2, SpeedButton3, SpeedButton1}));
    // Must follow fitMessageWindow, which sets "seamText" to Panel1's text alone. With "A" and "B"
    // in the labels the property becomes "A", a line break and "B".
    if (!Label1->text().isEmpty())
        setProperty("seamText", Panel1->text() + QLatin1Char('\n') + Label1->text());
    QDialog::showEvent(event);
    seam().playSound(soundFile(QStringLiteral("Erro.wav")));
}

} // namespace desossa
