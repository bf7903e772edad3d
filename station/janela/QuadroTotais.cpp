/*
 * Builds three panels of labels and fills them from the columns of the totals query. Each label is
 * registered under the name of the column it shows, a prefix plus the panel's suffix, so exibir()
 * can fill them all in one loop. Nothing here runs Q_Total: the caller opens it before exibir().
 * The product panel's two weight units are not columns and come from the PainelTotais instead.
 */
#include "station/janela/QuadroTotais.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using namespace desossa::station;

namespace {

QLabel* legenda(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold"));
    return l;
}

} // namespace

QuadroTotais::QuadroTotais(QWidget* parent) : QWidget(parent), Q_Total(QString::fromUtf8(totais::sqlTotal))
{
    setObjectName(QStringLiteral("DS_Total"));
    // Created before the panels, because criarPainel() places them in the product's grid; the
    // other two panels get fixed KG labels of their own.
    lblUnidadeProduto = new QLabel(QStringLiteral("KG"), this);
    lblUnidadeProduto->setObjectName(QStringLiteral("lblUnidadeProduto"));
    lblUnidadeProdutoRestante = new QLabel(QStringLiteral("KG"), this);
    lblUnidadeProdutoRestante->setObjectName(QStringLiteral("lblUnidadeProdutoRestante"));

    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    pnlTotalOP = criarPainel(tr("O.P."), QStringLiteral("OP"), nullptr, nullptr);
    pnlTotalOP->setObjectName(QStringLiteral("pnlTotalOP"));
    pnlTotalProduto =
        criarPainel(tr("Produto"), QStringLiteral("PRODUTO"), lblUnidadeProduto, lblUnidadeProdutoRestante);
    pnlTotalProduto->setObjectName(QStringLiteral("pnlTotalProduto"));
    pnlTotalDIA = criarPainel(tr("Dia"), QStringLiteral("DIA"), nullptr, nullptr);
    pnlTotalDIA->setObjectName(QStringLiteral("pnlTotalDIA"));
    for (QFrame* p : {pnlTotalOP, pnlTotalProduto, pnlTotalDIA})
        linha->addWidget(p);
}

// The column name is both object name and key in campos_. A second label for the same column would
// replace the first there, and exibir() would no longer fill the first.
QLabel* QuadroTotais::rotulo(const QString& coluna, QGridLayout* grade, int linha, int posicao)
{
    auto* l = new QLabel(this);
    l->setObjectName(coluna);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    grade->addWidget(l, linha, posicao);
    campos_.insert(coluna, l);
    return l;
}

// The suffix OP gives QTDE_REGISTRADA_OP, PESO_RESTANTE_OP and so on, which must match the query's
// columns. A null unit label means a plain KG.
QFrame* QuadroTotais::criarPainel(const QString& titulo, const QString& sufixo, QLabel* unidadePeso,
                                  QLabel* unidadePesoRestante)
{
    auto* painel = new QFrame(this);
    painel->setFrameShape(QFrame::StyledPanel);
    auto* grade = new QGridLayout(painel);
    grade->addWidget(legenda(titulo, painel), 0, 0, 1, 5, Qt::AlignHCenter);
    grade->addWidget(legenda(tr("Registrado"), painel), 1, 0);
    grade->addWidget(legenda(tr("Restante"), painel), 2, 0);
    rotulo(QStringLiteral("QTDE_REGISTRADA_") + sufixo, grade, 1, 1);
    rotulo(QStringLiteral("UNIDADE_REGISTRADA_") + sufixo, grade, 1, 2)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rotulo(QStringLiteral("PESO_REGISTRADO_") + sufixo, grade, 1, 3);
    rotulo(QStringLiteral("QTDE_RESTANTE_") + sufixo, grade, 2, 1);
    rotulo(QStringLiteral("PESO_RESTANTE_") + sufixo, grade, 2, 3);
    grade->addWidget(unidadePeso ? unidadePeso : new QLabel(QStringLiteral("KG"), painel), 1, 4);
    grade->addWidget(unidadePesoRestante ? unidadePesoRestante : new QLabel(QStringLiteral("KG"), painel), 2,
                     4);
    return painel;
}

void QuadroTotais::exibir(const PainelTotais& painel)
{
    // Without a current row the texts are emptied, so the figures of an earlier item do not stay
    // on screen.
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        it.value()->setText(Q_Total.isOpen() && !Q_Total.eof() ? totais::textoTotal(Q_Total, it.key())
                                                               : QString());
    pnlTotalOP->setVisible(painel.painelOP);
    pnlTotalDIA->setVisible(painel.painelDia);
    // value() gives null for an unknown key, so these names must stay equal to those criarPainel()
    // builds with the suffix PRODUTO.
    for (const char* c : {"QTDE_REGISTRADA_PRODUTO", "UNIDADE_REGISTRADA_PRODUTO", "QTDE_RESTANTE_PRODUTO"})
        campos_.value(QString::fromLatin1(c))->setVisible(painel.quantidadeProduto);
    lblUnidadeProduto->setText(painel.unidadeProduto);
    lblUnidadeProdutoRestante->setText(painel.unidadeProduto);
}
