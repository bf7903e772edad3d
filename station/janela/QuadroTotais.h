#pragma once

#include "db/Query.h"
#include "station/selecao/Totais.h"

#include <QHash>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;

// The station's totals: the panels "O.P.", "Produto" and "Dia", each with a row "Registrado"
// and a row "Restante" of quantity and unit, then weight and its unit, showing Q_Total.
class QuadroTotais : public QWidget {
    Q_OBJECT
public:
    explicit QuadroTotais(QWidget* parent = nullptr);

    db::Query Q_Total;
    QFrame* pnlTotalOP;
    QFrame* pnlTotalProduto;
    QFrame* pnlTotalDIA;
    QLabel* lblUnidadeProduto;
    QLabel* lblUnidadeProdutoRestante;

    // Shows the open Q_Total, the panels arranged as the entry needs.
    void exibir(const desossa::station::PainelTotais& painel);
    // The label that shows a column of Q_Total.
    QLabel* campo(const QString& coluna) const { return campos_.value(coluna); }

private:
    QFrame* criarPainel(const QString& titulo, const QString& sufixo, QLabel* unidadePeso,
                        QLabel* unidadePesoRestante);
    QLabel* rotulo(const QString& coluna, QGridLayout* grade, int linha, int posicao);

    QHash<QString, QLabel*> campos_;
};
