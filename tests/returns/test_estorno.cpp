// The reversal of a return: which return it finds, the refusals for a box that left stock,
// and the database afterwards.
#include "tests/returns/RetornoFixture.h"

#include "db/DbError.h"
#include "returns/Retorno.h"
#include "returns/U_PesagemDesossaRetornoEstorno.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace retornotest;
using namespace desossa::returns;
using testsupport::recorder;

namespace {

// Each test starts with three returns that all name box 7001 as the box read. The third belongs to
// order item 1002 and has the highest id, so a search for the newest return that forgot the order
// item would find 00007601 instead of 00007502.
class EstornoTest : public RetornoTest {
  protected:
    void SetUp() override
    {
        // The base SetUp goes first: the rows inserted below refer to order 500, product 100 and
        // box 7001.
        RetornoTest::SetUp();
        semBalanca();
        // Two returns from box 7001 (2 kg, then 3 kg) and one of another order item.
        retornoGravado(1, 7501, QStringLiteral("00007501"), 2.0);
        retornoGravado(2, 7502, QStringLiteral("00007502"), 3.0);
        sql(QStringLiteral(
            "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, "
            "codigo_empresa,"
            " data, situacao, sequencial_produto) VALUES (1002, 500, 1, 1, current_date, 'P', 100);"
            "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso)"
            " VALUES (7601, '00007601', 100, 1);"
            "INSERT INTO korvo_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, id_ordem_producao,"
            " id_lote_entrada_lido, peso_retorno, qtde_pecas_retorno, id_lote_entrada_retorno)"
            " VALUES (3, 1002, 7001, 1, 1, 7601)"));
    }
    // Return ids and their boxes left, as "return:box" in id order.
    QString restantes() const
    {
        // The left join keeps a return whose box is gone and shows it as "2:-", so a reversal that
        // removed only the box would be noticed. A full reversal of the newest return gives
        // "1:7501,3:7601".
        return adminValue(QStringLiteral("SELECT string_agg(e.id_entrada_desossa_retorno || ':' || "
                                         "coalesce(l.id_lote_entrada::text, "
                                         "'-'), ',' ORDER BY e.id_entrada_desossa_retorno) FROM "
                                         "korvo_pec.entrada_desossa_retorno e"
                                         " LEFT JOIN korvo_pcp.lote_entrada l ON l.id_lote_entrada = "
                                         "e.id_lote_entrada_retorno"))
            .asString();
    }
    qint64 caixasRetorno() const
    {
        // Counted without looking at the returns, so a box left behind after its return was
        // deleted still shows; restantes() alone would miss it.
        return adminValue(
                   QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_lote_entrada IN "
                                  "(7501, 7502, 7601)"))
            .asInteger();
    }
};

const QString kNaoEncontrado =
    QStringLiteral("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !|20");

} // namespace

TEST_F(EstornoTest, ReversalFromTheReturnWindowAndItsRefusals)
{
    struct Caso {
        const char* nome;
        // SQL run after the rows are rebuilt and before the window opens; empty runs nothing.
        const char* preparo;
        const char* etiqueta; // typed; empty: "<F2> Última Pesagem"
        QStringList mostrados;
        const char* restantes;
        qint64 caixas;
        // The sum takes in every return that names box 7001, including the one of item 1002: 2 + 3
        // + 1 = 6 when nothing is reversed, 2 + 1 = 3 without the newest, 3 + 1 = 4 without the
        // typed one.
        double retornado; // weight returned from box 7001 afterwards (item 1001)
    };
    const QList<Caso> casos = {
        {"newest return",
         "",
         "",
         {QStringLiteral("Estorno realizado com sucesso!|20")},
         "1:7501,3:7601",
         2,
         3.0},
        {"typed label",
         "",
         "00007501",
         {QStringLiteral("Estorno realizado com sucesso!|20")},
         "2:7502,3:7601",
         2,
         4.0},
        {"shipped box",
         "UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 7502",
         "",
         {QStringLiteral("Operação não permitida! Esta Etiqueta já foi baixada no estoque!|20")},
         "1:7501,2:7502,3:7601",
         3,
         6.0},
        {"cancelled box",
         "UPDATE korvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 7502",
         "",
         {QStringLiteral(
             "Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!|20")},
         "1:7501,2:7502,3:7601",
         3,
         6.0},
        {"box of another order item",
         "",
         "00007601",
         {kNaoEncontrado, kNaoEncontrado},
         "1:7501,2:7502,3:7601",
         3,
         6.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case on the fixture's returns.
        sql(QStringLiteral(
            "DELETE FROM korvo_pec.entrada_desossa_retorno; DELETE FROM korvo_pcp.lote_entrada "
            "WHERE id_lote_entrada IN (7501, 7502, 7601)"));
        // Same ids and weights as in SetUp. Without the rebuild, a return reversed or a box
        // flagged by one case would change what the next case finds.
        retornoGravado(1, 7501, QStringLiteral("00007501"), 2.0);
        retornoGravado(2, 7502, QStringLiteral("00007502"), 3.0);
        // The second insert names no columns, so its values must follow the table's order: return,
        // order item, box read, weight, pieces, new box.
        sql(QStringLiteral(
            "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
            "peso) VALUES (7601, '00007601', 100, 1);"
            "INSERT INTO korvo_pec.entrada_desossa_retorno VALUES (3, 1002, 7001, 1, 1, 7601)"));
        if (*c.preparo)
            sql(QString::fromUtf8(c.preparo));

        TF_PesagemDesossaRetorno& w = abrirRetorno();
        TF_PesagemDesossaRetornoEstorno e(w);
        e.show();
        QCoreApplication::processEvents();
        // A keyboard-wedge reader: typed labels, the newest return shown first.
        EXPECT_TRUE(e.rbManual->isChecked());
        EXPECT_FALSE(e.rbLeitor->isEnabled());
        // Return 3 has a higher id, but the window works on item 1001, whose newest return is
        // number 2.
        EXPECT_EQ(e.edtEtiqueta->text(), QStringLiteral("00007502"));
        EXPECT_TRUE(e.SpeedButton2->isEnabled());
        // Drops whatever was recorded while the windows opened, so that only the reversal's own
        // messages are compared.
        recorder().clear();
        if (*c.etiqueta) {
            // setChecked and setText emit neither a click nor a loss of focus, so both handlers
            // are called by hand, in the order an operator would cause them. For the box of the
            // other item, these calls and the button together must show the message twice.
            e.rbEtiqueta->setChecked(true);
            e.rbEtiquetaClick();
            e.edtEtiqueta->setText(QString::fromLatin1(c.etiqueta));
            e.edtEtiquetaExit();
        }
        e.SpeedButton2Click();
        EXPECT_EQ(mostrados(), c.mostrados);
        // Holds for the refusals too: the window ends as accepted whether or not something was
        // reversed, and the weighing window is back in its weighing state.
        EXPECT_EQ(e.result(), QDialog::Accepted);
        EXPECT_FALSE(w.Estorno);
        EXPECT_TRUE(w.estado.Pesando);
        EXPECT_EQ(restantes(), QString::fromLatin1(c.restantes));
        EXPECT_EQ(caixasRetorno(), c.caixas);
        EXPECT_DOUBLE_EQ(pesoRetornado(7001), c.retornado);
        // The grid lists item 1001 only, so return 3 never counts: two rows when all three boxes
        // are still there, one after a reversal.
        EXPECT_EQ(w.Q_Retornos->rowCount(), c.caixas == 3 ? 2 : 1);
    }
}

TEST_F(EstornoTest, ABoxShippedAfterTheCheckIsStillNotReversed)
{
    db::Query q;
    // An empty label asks for the newest return of the order item. The row stays in q for the
    // check and for the reversal.
    ASSERT_EQ(localizarRetorno(q, 1001, QString()), QStringLiteral("00007502"));
    ASSERT_TRUE(recusaEstorno(q).isEmpty());
    sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 7502"));
    try {
        // q was read before the box was shipped and its check passed, so only a fresh look at the
        // stock during the reversal can refuse. The failure below is reached if nothing is thrown.
        estornarRetorno(q, 1);
        ADD_FAILURE() << "reversed a shipped box";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(
            QStringLiteral("Operação não permitida! Esta Etiqueta já foi baixada no estoque!")))
            << e.message().toStdString();
    }
    EXPECT_EQ(restantes(), QStringLiteral("1:7501,2:7502,3:7601"));
}

TEST_F(EstornoTest, ThePlantLoginWritesReturnsOnlyThroughTheFunctions)
{
    for (const char* comando :
         {"DELETE FROM korvo_pec.entrada_desossa_retorno",
          "DELETE FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 7502",
          "INSERT INTO korvo_pec.entrada_desossa_retorno VALUES (9, 1001, 7001, 1, 1, 7501)"}) {
        SCOPED_TRACE(comando);
        // execSql runs with the application's own login. The fixture's sql() makes the same kind
        // of direct insert successfully, so what is tested here is the login's rights, not the
        // statements.
        EXPECT_THROW(db::execSql(QString::fromLatin1(comando)), db::DbError);
    }
    EXPECT_EQ(restantes(), QStringLiteral("1:7501,2:7502,3:7601"));
}
