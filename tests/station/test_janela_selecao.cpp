// The station window's product, lot and grouped-lot searches, the order item combo and the
// totals panels, on the real database.
#include "framework/NumEdit.h"
#include "framework/QueryTableModel.h"
#include "framework/U_PesquisaGlobal5.h"
#include "station/janela/QuadroTotais.h"
#include "tests/station/EstacaoFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace estacaotest;
using desossa::TF_PesquisaGlobal5;
using testsupport::recorder;

namespace {

// Manual entry (no scale needed), yield control with the family BOVINOS and its lots L001 and
// L002 for species 1, a second item 1002 (product 200, moved by lot, 10 UN of 5 kg) with two
// weighings, and a box of product 200 in stock from order 500.
class JanelaSelecaoTest : public EstacaoTest {
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        sql(QStringLiteral(R"(
UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = 'M';
UPDATE korvo.config_korvo SET utiliza_rendimento = 1;
INSERT INTO korvo_pcp.familia (id_familia, descricao) VALUES (1, 'BOVINOS');
UPDATE korvo_pcp.tabela_pcp SET id_familia = 1;
UPDATE korvo_ven.produto SET codigo_material = 11, peso_bruto = 2.5, tara_carretilha = 2.0 WHERE sequencial_produto = 100;
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, peso_bruto,
                               forma_movimentacao)
VALUES (200, '200', 'ALCATRA', 11, 5, 'L'), (300, '300', 'FORA DA FAMILIA', 12, 1, 'P');
INSERT INTO korvo_pcp.familia_materia_prima (id_familia, codigo_material) VALUES (1, 11);
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto)
VALUES (1002, 500, 1, 1, current_date, 'P', 10, 'UN', 200);
INSERT INTO korvo_pec.especie_gado (id_especie_gado, descricao) VALUES (1, 'BOVINO');
INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao, codigo_empresa)
VALUES (1, 'L001', 'LOTE PADRAO', 1), (2, 'L002', 'LOTE DE SOBRA', 1);
INSERT INTO korvo_pcp.parametro_lote_usuario (id_parametro_lote, usuario) VALUES (1, 'POSTGRES'), (2, 'POSTGRES');
INSERT INTO korvo_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado) VALUES (1, 1), (2, 1);
INSERT INTO korvo_pcp.familia_lote (id_familia, id_parametro_lote) VALUES (1, 1), (1, 2);
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero)
VALUES (1, 1002, 5.5, 1), (2, 1002, 4.5, 2);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_tabela_pcp, peso, data_producao)
VALUES (1, 200, 500, 12.5, current_date);
)"));
    }

    // Answers the next search dialog: checks its columns, picks the row whose first column is
    // `escolha` (Cancel when empty) and records what it listed.
    void responderPesquisa(const QStringList& colunas, const QString& escolha)
    {
        recorder().answerWindow([this, colunas, escolha](QDialog& d) {
            auto& p = static_cast<TF_PesquisaGlobal5&>(d);
            QStringList titulos;
            for (int c = 0; c < p.Query->columnCount(); ++c)
                titulos << p.Query->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(titulos, colunas);
            listados.clear();
            for (int r = 0; r < p.Query->rowCount(); ++r)
                listados << p.Query->data(p.Query->index(r, 0)).toString();
            const int linha = listados.indexOf(escolha);
            if (linha < 0) {
                p.B_Cancela->click();
            } else {
                p.DBGrid1->setCurrentIndex(p.Query->index(linha, 0));
                p.B_OK->click();
            }
            return p.result();
        });
    }

    QStringList listados;
};

// Types a product and leaves the field for the grid, as the operator does.
void informarProduto(TF_PesagemDesossaDetalhe& w, const QString& codigo)
{
    w.Edit3->setFocus();
    w.Edit3->setText(codigo);
    w.DBGrid1->setFocus();
}

QString total(TF_PesagemDesossaDetalhe& w, const char* coluna)
{
    return w.quadroTotais->campo(QString::fromLatin1(coluna))->text();
}

} // namespace

// The product search lists the family's products; the chosen one goes into the product field
// and is chosen (description, tares, totals); Cancel leaves the field as it was.
TEST_F(JanelaSelecaoTest, PesquisaDeProduto)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    const QStringList colunas{QStringLiteral("Código"), QStringLiteral("Descrição")};

    responderPesquisa(colunas, QString());
    w.SpeedButton1->click();
    EXPECT_EQ(listados, (QStringList{QStringLiteral("100"), QStringLiteral("200")}));
    EXPECT_EQ(w.Edit3->text(), QString());

    responderPesquisa(colunas, QStringLiteral("100"));
    w.SpeedButton1->click();
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("100"));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("PICANHA"));
    EXPECT_DOUBLE_EQ(w.NumEdit1->Value(), 2.0);
    EXPECT_EQ(w.Label19->text(), QStringLiteral("-2.000"));
    // Item 1001: 100 KG of 2.5 kg pieces, nothing weighed yet.
    EXPECT_EQ(total(w, "QTDE_RESTANTE_PRODUTO"), QStringLiteral("0040"));
    EXPECT_EQ(total(w, "PESO_RESTANTE_PRODUTO"), QStringLiteral("100.00"));
    EXPECT_TRUE(w.btnOp->isHidden());

    // F3 in the product field opens the same search.
    responderPesquisa(colunas, QStringLiteral("200"));
    w.Edit3->setFocus();
    QTest::keyClick(w.Edit3, Qt::Key_F3);
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("200"));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("ALCATRA"));
    EXPECT_FALSE(w.btnOp->isHidden());
}

// The lot search offers the lots of the user, the species and the family; the chosen lot is
// checked and described.
TEST_F(JanelaSelecaoTest, PesquisaDeLote)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_TRUE(w.SpeedButton12->isEnabled());
    responderPesquisa({QStringLiteral("Número Lote"), QStringLiteral("Descrição"), QStringLiteral("Empresa"),
                       QStringLiteral("Origem"), QStringLiteral("Operação")},
                      QStringLiteral("L002"));
    w.SpeedButton12->click();
    EXPECT_EQ(listados, (QStringList{QStringLiteral("L001"), QStringLiteral("L002")}));
    EXPECT_EQ(w.Edit4->text(), QStringLiteral("L002"));
    EXPECT_EQ(w.Label16->text(), QStringLiteral("LOTE DE SOBRA"));
    EXPECT_DOUBLE_EQ(w.estado.id_parametro_lote, 2);
    EXPECT_TRUE(w.SpeedButton10->isEnabled());
}

// btnOp offers the grouped lots of a product moved by lot; the chosen code goes to the label field.
TEST_F(JanelaSelecaoTest, PesquisaDeLotesAgrupados)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    informarProduto(w, QStringLiteral("200"));
    ASSERT_FALSE(w.btnOp->isHidden());
    // The chosen code goes into the label field, whose exit then reads it (and may empty it).
    QStringList etiquetas;
    QObject receptor; // ends the connection with the test
    QObject::connect(w.Edit6, &QLineEdit::textChanged, &receptor, [&](const QString& t) { etiquetas << t; });
    responderPesquisa({QStringLiteral("OP/RP"), QStringLiteral("Data Produção"), QStringLiteral("Peso"),
                       QStringLiteral("Etiqueta")},
                      QStringLiteral("500"));
    w.btnOp->click();
    EXPECT_EQ(listados, QStringList{QStringLiteral("500")});
    ASSERT_FALSE(etiquetas.isEmpty());
    EXPECT_EQ(etiquetas.first(), QStringLiteral("OP00000050000000200"));
}

// The station opened on a list row that is not the first started item numbers that row's item.
TEST_F(JanelaSelecaoTest, NumeroDaPecaDoItemDaListaNaAbertura)
{
    abrirLista();
    db::Query& linhas = lista->Q_PesagemDesossa;
    for (linhas.first(); !linhas.eof(); linhas.next())
        if (linhas.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger() == 1002)
            break;
    ASSERT_FALSE(linhas.eof());
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    EXPECT_EQ(w.cmbOrdemProducao->currentData().toLongLong(), 1002);
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("3"));
}

// Choosing another order item moves the entry list and refreshes the piece number, the totals
// and the weighings grid.
TEST_F(JanelaSelecaoTest, OutroItemDaOrdem)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("1"));
    EXPECT_EQ(w.DS_Principal->rowCount(), 0);
    const int linha = w.cmbOrdemProducao->findData(1002);
    ASSERT_GE(linha, 0);
    w.cmbOrdemProducao->setCurrentIndex(linha);
    emit w.cmbOrdemProducao->activated(linha);
    EXPECT_EQ(lista->Q_PesagemDesossa.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger(), 1002);
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(w.DS_Principal->rowCount(), 2);
    EXPECT_EQ(w.Edit3->text(), QString()); // stock-control version 1 empties the product
    // Item 1002: 10 pieces of 5 kg, two weighed (10 kg); its unit "UN".
    EXPECT_EQ(total(w, "QTDE_REGISTRADA_PRODUTO"), QStringLiteral("0002"));
    EXPECT_EQ(total(w, "UNIDADE_REGISTRADA_PRODUTO"), QStringLiteral("UN"));
    EXPECT_EQ(total(w, "PESO_RESTANTE_PRODUTO"), QStringLiteral("40.00"));
    EXPECT_EQ(total(w, "QTDE_RESTANTE_PRODUTO"), QStringLiteral("0008"));
    EXPECT_EQ(w.txtOrdemProducao->text(), QStringLiteral("500"));
    EXPECT_FALSE(w.quadroTotais->pnlTotalDIA->isVisibleTo(&w));
    EXPECT_TRUE(w.quadroTotais->pnlTotalOP->isVisibleTo(&w));
}

// A product outside the family is refused when the field is left: its message, the label
// field reset, and nothing chosen.
TEST_F(JanelaSelecaoTest, ProdutoForaDaFamilia)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    const QString descricao = w.Label13->text();
    recorder().clear();
    informarProduto(w, QStringLiteral("300"));
    EXPECT_EQ(mostrados(),
              QStringList{QStringLiteral(
                  "O Produto 300 não está cadastrado como Matéria-Prima na OP 500! Verifique!|20")});
    EXPECT_TRUE(w.estado.v_erro);
    EXPECT_EQ(w.Label13->text(), descricao);
}

// Stock-control version 2: typing a product of the order selects its order item in the combo
// and in the entry list; a product outside the order is refused.
TEST_F(JanelaSelecaoTest, VersaoDoisProdutoSelecionaOItem)
{
    sql(QStringLiteral("UPDATE korvo.config_korvo SET versao_controle_estoque = 2;"
                       "UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = 'L'"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_FALSE(w.Edit3->isReadOnly());
    informarProduto(w, QStringLiteral("200"));
    EXPECT_EQ(w.cmbOrdemProducao->currentData().toLongLong(), 1002);
    EXPECT_EQ(lista->Q_PesagemDesossa.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger(), 1002);
    EXPECT_EQ(w.Label13->text(), QStringLiteral("ALCATRA"));
    EXPECT_EQ(total(w, "QTDE_REGISTRADA_PRODUTO"), QStringLiteral("0002"));
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("3")); // the piece number of the item selected

    recorder().clear();
    informarProduto(w, QStringLiteral("999"));
    EXPECT_EQ(mostrados(),
              QStringList{QStringLiteral(
                  "O Produto 999 não está cadastrado como Matéria-Prima na OP 500! Verifique!|20")});
    EXPECT_TRUE(w.estado.v_erro);
    EXPECT_TRUE(w.estado.Nova_Pesagem); // set after the field reset, also in the reader modes
}
