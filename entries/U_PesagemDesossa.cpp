#include "entries/U_PesagemDesossa.h"

#include "frame/Guard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesagemDesossa* F_PesagemDesossa = nullptr;

namespace {

QToolButton* toolButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// A coloured panel holding one button (the green start and the red stop panels).
QFrame* colouredPanel(QToolButton* button, const QColor& colour, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, 2);
    button->setParent(panel);
    lay->addWidget(button);
    return panel;
}

} // namespace

TF_PesagemDesossa::TF_PesagemDesossa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesagemDesossa"));
    setWindowTitle(QStringLiteral("Entrada Produção"));
    buildToolBar();
    F_PesagemDesossa = this;
}

TF_PesagemDesossa::~TF_PesagemDesossa()
{
    if (F_PesagemDesossa == this)
        F_PesagemDesossa = nullptr;
}

void TF_PesagemDesossa::buildToolBar()
{
    auto* layout = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    layout->addWidget(ToolBar1);

    btnIniciar = toolButton(QStringLiteral("I&niciar"), QStringLiteral("Iniciar a pesagem"), this);
    pnlIniciar = colouredPanel(btnIniciar, QColor(0, 160, 0), ToolBar1);
    btnParar = toolButton(QStringLiteral("&Parar"), QStringLiteral("Parada de produção"), this);
    pnlParar = colouredPanel(btnParar, QColor(200, 0, 0), ToolBar1);
    B_Sair = toolButton(QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"), ToolBar1);
    B_Localiza = toolButton(QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"), ToolBar1);
    b_imprime = toolButton(QStringLiteral("&Imprime"), QStringLiteral("Imprimir os dados da consulta"), ToolBar1);
    B_Encerra = toolButton(QStringLiteral("Encerrar Ordem"), QString(), ToolBar1);
    B_EncerrarOP = toolButton(QStringLiteral("Finalizar"), QString(), ToolBar1);
    for (QWidget* w : {static_cast<QWidget*>(pnlIniciar), static_cast<QWidget*>(pnlParar),
                       static_cast<QWidget*>(B_Sair), static_cast<QWidget*>(B_Localiza),
                       static_cast<QWidget*>(b_imprime), static_cast<QWidget*>(B_Encerra),
                       static_cast<QWidget*>(B_EncerrarOP)})
        ToolBar1->addWidget(w);
    connect(B_Sair, &QToolButton::clicked, this, &QDialog::reject);
}
