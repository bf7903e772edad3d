/*
 * Checks the selection steps of the station against the test database: which products and lots are
 * offered, and what happens when an order, a product or a lot is chosen. Most tests walk a table
 * of cases, building a new EstadoEstacao for each one, passing it with the fixture's contexto and
 * dados to a selecao function, and comparing both the returned result and the changed state. The
 * functions return what the screen should do as flags and optionals, where an empty optional means
 * that nothing is asked for. Search functions return a Consulta, which the tests bind and run
 * themselves.
 */
#include "frame/DbHelpers.h"
#include "station/selecao/Selecao.h"
#include "tests/station/SelecaoFixture.h"

#include <QSet>

using namespace desossa::station;
using selecaotest::SelecaoTest;

namespace {

// Runs a Consulta and returns one code per row. A query without a CODIGO_PRODUTO column is read
// from its first column, since qMax turns a negative index into 0; that lets the lot search share
// this helper. Sorting makes the result independent of the query's own order, and duplicates are
// kept, so a product returned twice fails the comparison.
QStringList codigos(const Consulta& consulta)
{
    db::Query q(consulta.sql);
    for (auto it = consulta.parametros.cbegin(); it != consulta.parametros.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QStringList lista;
    const int coluna = qMax(0, q.columnIndex(QStringLiteral("CODIGO_PRODUTO")));
    for (; !q.eof(); q.next())
        lista << q.field(coluna).asString();
    lista.sort();
    return lista;
}

// Products for every set of the product list: a composition of one item product (500),
// compositions that do not count (501 two components, 502 a packing list), a family raw
// material (300), and the substitutes of material 11 in the technical sheet of product 700,
// planned in the order (600 also a family raw material, 601 not; 602 substitutes an item
// not changed in production).
const char* const kConjuntos = R"(
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, romaneio_composicao)
VALUES (500, '500', 'RECLASSIFICADO', 20, 0), (501, '501', 'DOIS COMPONENTES', 21, 0),
       (502, '502', 'ROMANEIO', 22, 1), (600, '600', 'SUBSTITUTO DA FAMILIA', 14, 0),
       (601, '601', 'SUBSTITUTO', 15, 0), (602, '602', 'SUBSTITUTO DE ITEM FIXO', 16, 0),
       (700, '700', 'PRODUTO PLANEJADO', 30, 0);
INSERT INTO korvo_ven.composicao (sequencial_produto, sequencial_produto_componente)
VALUES (500, 200), (501, 200), (501, 100), (502, 200);
INSERT INTO korvo_pcp.familia_materia_prima (id_familia, codigo_material) VALUES (1, 14);
INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto) VALUES (1, 500, 700);
INSERT INTO korvo_pcp.ficha_tecnica (id_ficha_tecnica, sequencial_produto) VALUES (1, 700);
INSERT INTO korvo_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, codigo_material, alteracao_producao)
VALUES (1, 1, 11, 1), (2, 1, 12, 0);
INSERT INTO korvo_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item, codigo_material) VALUES (1, 14), (1, 15), (2, 16);
)";

// One configuration and the codes it must offer, separated by spaces and in string order, as
// codigos() returns them. The flags end up in different places: three in the station state,
// reclassifica in the parameters and substitui in the production line.
struct ListaCase {
    const char* name;
    int versao, rendimento, exigeOP, reclassifica, substitui;
    bool semFamilia;
    const char* esperados;
};

} // namespace

// Which products the order's product list offers in each configuration.
TEST_F(SelecaoTest, ListaDeProdutos)
{
    sql(QString::fromUtf8(kConjuntos));
    // The fixture's four products plus the seven that kConjuntos inserts.
    const char* todos = "100 200 300 400 500 501 502 600 601 602 700";
    // Version 2 ignores the family and substitute settings: with every flag on it adds just 500 to
    // the order's products. In version 1, yield control starts from the family and exigeOP narrows
    // the list to the order's raw material. Substitutes of material 11 are 600 and 601; with yield
    // control off, only 600 remains, being in the family as well. 602 stays out because its sheet
    // item has alteracao_producao 0. With neither rule active the list is open, and the other two
    // flags change nothing.
    const ListaCase casos[] = {
        {"versao 2: produtos da ordem", 2, 0, 0, 0, 0, false, "100 200"},
        {"versao 2 com reclassificacao", 2, 1, 1, 1, 1, false, "100 200 500"},
        {"familia", 1, 1, 0, 0, 1, false, "100 300 600"},
        {"familia com reclassificacao", 1, 1, 0, 1, 0, false, "100 300 500 600"},
        {"familia e materia-prima da OP", 1, 1, 1, 0, 0, false, "100"},
        {"familia, materia-prima da OP e substitutos", 1, 1, 1, 0, 1, false, "100 600 601"},
        {"materia-prima da OP", 1, 0, 1, 0, 0, false, "100"},
        {"materia-prima da OP e substitutos da familia", 1, 0, 1, 0, 1, false, "100 600"},
        {"materia-prima da OP, reclassificacao", 1, 0, 1, 1, 0, false, "100 500"},
        {"sem regra: todos os produtos", 1, 0, 0, 1, 1, false, todos},
        {"rendimento sem familia e sem regra da OP", 1, 1, 0, 0, 0, true, todos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.versaoControleEstoque = c.versao;
        e.utiliza_rendimento = c.rendimento;
        e.exigeMateriaPrimaOP = c.exigeOP;
        // A copy, so that the parameters and the family set for one case do not reach the next.
        ContextoLista ctx = contexto;
        ctx.parametros.definir(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"), c.reclassifica);
        ctx.linha.definir(QStringLiteral("PERMITIR_SUBST_MP_ENT_PROD"), c.substitui);
        if (c.semFamilia)
            ctx.item.definir(QStringLiteral("ID_FAMILIA"), db::Value());
        EXPECT_EQ(codigos(selecao::sqlBuscaProduto(e, ctx, dados, false)).join(QLatin1Char(' ')),
                  QString::fromLatin1(c.esperados));
    }
}

// With the last argument true the query is meant for a search window: two columns with readable
// headings instead of the field names. The two rows agree with the version 2 list of products 100
// and 200.
TEST_F(SelecaoTest, ListaDeProdutosParaPesquisa)
{
    estado.versaoControleEstoque = 2;
    const Consulta c = selecao::sqlBuscaProduto(estado, contexto, dados, true);
    db::Query q(c.sql);
    for (auto it = c.parametros.cbegin(); it != c.parametros.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    EXPECT_EQ(q.columnNames(), (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}));
    EXPECT_EQ(q.rowCount(), 2);
}

namespace {

// A refused product. An empty setup means that the fixture's data is used as it is; resetarCampos
// and focar say where the operator is sent back to.
struct RecusaCase {
    const char* name;
    const char* setup;
    int versao, rendimento;
    bool erroUSB;
    const char* produto;
    const char* mensagem;
    bool resetarCampos;
    Campo focar;
};

// Digest of the orders, weighings and boxes, taken before and after a call to show that nothing
// was written. string_agg over no rows gives NULL, and NULL would swallow the other two parts when
// joined, so each part falls back to an empty string.
QString retrato()
{
    return db::selectValue(
               QStringLiteral(
                   "SELECT md5(coalesce((SELECT string_agg(o::text, ';' ORDER BY id_ordem_producao) "
                   "FROM korvo_pcp.ordem_producao o), '') || coalesce((SELECT string_agg(p::text, ';' "
                   "ORDER BY id_pesagem_desossa) FROM korvo_pec.pesagem_desossa p), '') || "
                   "coalesce((SELECT string_agg(l::text, ';') FROM korvo_pcp.lote_entrada l), ''))"))
        .asString();
}

} // namespace

// Each refusal of the product chosen: its message (the message window, which sounds itself),
// the label field reset or the product field focused, v_erro, and nothing written.
TEST_F(SelecaoTest, ProdutoRecusado)
{
    // Two kinds of refusal in each version. If the list has products but not this one, the message
    // names the code, as with 999. If the list is empty, the message begins with "Este Produto";
    // version 1 then focuses the product field instead of resetting the fields.
    const RecusaCase casos[] = {
        {"versao 2: produto fora da lista", "", 2, 0, false, "999",
         "O Produto 999 não está cadastrado como Matéria-Prima na OP 500! Verifique!", true, Campo::Nenhum},
        {"versao 2: ordem sem produtos", "UPDATE korvo_pcp.ordem_producao SET sequencial_produto = NULL", 2,
         0, false, "100", "Este Produto não está cadastrado como Matéria-Prima na OP 500! Verifique!", true,
         Campo::Nenhum},
        {"versao 1: produto fora da familia", "", 1, 1, false, "200",
         "O Produto 200 não está cadastrado como Matéria-Prima na OP 500! Verifique!", true, Campo::Nenhum},
        {"versao 1: familia sem materias-primas", "DELETE FROM korvo_pcp.familia_materia_prima", 1, 1, false,
         "100",
         "Este Produto não pertence à Família BOVINOS ou não é o produto selecionado na Ordem de Produção!",
         false, Campo::Produto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        // Two of the cases change or delete rows, so the data is reset before each setup. The
        // snapshot comes after the setup, otherwise the setup's own changes would count as writes
        // by Edit3Exit.
        reiniciar();
        if (*c.setup)
            sql(QString::fromUtf8(c.setup));
        const QString antes = retrato();
        EstadoEstacao e;
        e.versaoControleEstoque = c.versao;
        e.utiliza_rendimento = c.rendimento;
        e.erroUSB = c.erroUSB;
        // Starts as true so that the end of the test can tell a pallet check that was ended from
        // one left running.
        e.ValidandoPallet = true;
        ControlesTara t;
        const ResultadoProduto r =
            selecao::Edit3Exit(e, contexto, dados, t, QString::fromLatin1(c.produto), 10);
        EXPECT_EQ(retrato(), antes);
        EXPECT_FALSE(r.decisao.aceita);
        ASSERT_EQ(r.decisao.avisos.size(), 1u);
        EXPECT_EQ(r.decisao.avisos[0].janela, Aviso::Janela::Mensagem);
        EXPECT_EQ(r.decisao.avisos[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.decisao.avisos[0].fonte, 20);
        EXPECT_EQ(r.decisao.som, Decisao::Som::Nenhum);
        EXPECT_EQ(r.resetarCampos, c.resetarCampos);
        EXPECT_EQ(r.decisao.focar, c.focar);
        EXPECT_TRUE(e.v_erro);
        EXPECT_FALSE(r.atualizarGrids);
        EXPECT_FALSE(r.abrirPesagem);
        EXPECT_FALSE(r.descricao.has_value());
        // A product missing from a non-empty list asks for a new weighing and ends a pallet check.
        const bool foraDaLista = QByteArray(c.mensagem).startsWith("O Produto");
        // The kind of refusal is taken from the wording: "O Produto 999..." gives true, "Este
        // Produto..." gives false. Changing how these messages begin changes what is expected
        // here.
        EXPECT_EQ(e.Nova_Pesagem, foraDaLista);
        EXPECT_EQ(e.ValidandoPallet, !foraDaLista);
    }
}

// Version 2 with a keyboard-reader error pending: an empty list is not refused.
TEST_F(SelecaoTest, ProdutoComListaVaziaEErroDoLeitor)
{
    // Same data as the refused case of an order without products; erroUSB alone turns the refusal
    // into an acceptance.
    sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET sequencial_produto = NULL"));
    estado.versaoControleEstoque = 2;
    estado.erroUSB = true;
    ControlesTara t;
    const ResultadoProduto r = selecao::Edit3Exit(estado, contexto, dados, t, QStringLiteral("100"), 0);
    EXPECT_TRUE(r.decisao.aceita);
    EXPECT_EQ(r.descricao.value_or(QString()), QStringLiteral("-"));
    // A present false asks for F1 to be disabled, which differs from an empty optional, where F1
    // is not mentioned at all.
    EXPECT_EQ(r.f1Habilitado, std::optional<bool>(false));
    EXPECT_TRUE(r.atualizarGrids);
    EXPECT_FALSE(estado.v_erro);
}

namespace {

// A product that is accepted, with the entry mode and the lot it is chosen under. An
// idParametroLote of 0 stands for no lot chosen.
struct AceitoCase {
    const char* name;
    int versao;
    FormaEntrada forma;
    double idParametroLote;
    const char* produto;
    std::optional<bool> f1;
    bool abrir, localizar, ajustar, btnOp;
};

} // namespace

// What the product chosen sets: description, movement form, weights, tares, the weighing.
TEST_F(SelecaoTest, ProdutoAceito)
{
    // The weighing opens in Balança and Manual but not in the two reader modes. F1 is enabled in
    // the Balança cases, which have a lot; Manual without a lot and the readers leave it alone.
    // Locating the order item and adjusting the entry mode are expected in the version 2 case
    // alone.
    const AceitoCase casos[] = {
        {"balanca com lote abre a pesagem", 1, FormaEntrada::Balanca, 1, "100", true, true, false, false,
         false},
        {"manual sem lote nao habilita F1", 1, FormaEntrada::Manual, 0, "100", std::nullopt, true, false,
         false, false},
        {"leitor nao abre", 1, FormaEntrada::Leitor, 1, "100", std::nullopt, false, false, false, false},
        {"versao 2 localiza o item e ajusta a forma de entrada", 2, FormaEntrada::LeitorBalanca, 1, "200",
         std::nullopt, false, true, true, false},
        {"movimentacao por lote mostra btnOp", 1, FormaEntrada::Balanca, 1, "400", true, true, false, false,
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.versaoControleEstoque = c.versao;
        e.forma = c.forma;
        e.id_parametro_lote = c.idParametroLote;
        e.vTaraBalancim = 9;
        ControlesTara t;
        t.carretilha = 3.3;
        const ResultadoProduto r =
            selecao::Edit3Exit(e, contexto, dados, t, QString::fromLatin1(c.produto), 25);
        EXPECT_TRUE(r.decisao.aceita);
        EXPECT_FALSE(e.v_erro);
        EXPECT_EQ(r.f1Habilitado, c.f1);
        EXPECT_EQ(r.abrirPesagem, c.abrir);
        EXPECT_EQ(r.localizarOrdem, c.localizar);
        EXPECT_EQ(r.ajustarFormaEntrada, c.ajustar);
        // Compared with a filled optional, so the button's visibility has to be stated even when
        // it is false; an empty result would fail.
        EXPECT_EQ(r.btnOpVisivel, std::optional<bool>(c.btnOp));
        EXPECT_TRUE(r.focarEtiqueta);
        EXPECT_TRUE(r.atualizarGrids);
        EXPECT_FALSE(r.resetarCampos);
    }
}

TEST_F(SelecaoTest, ProdutoAceitoDefineDadosETaras)
{
    estado.forma = FormaEntrada::Balanca;
    // The 9 here and the 3.3 below are leftovers of an earlier product, which the tares of the new
    // one must replace.
    estado.vTaraBalancim = 9;
    ControlesTara t;
    t.carretilha = 3.3;
    t.gancheira = 0.4; // hook rack unticked: its field is hidden and keeps its value
    // The spaces around the code are accepted and the product is still found.
    const ResultadoProduto r = selecao::Edit3Exit(estado, contexto, dados, t, QStringLiteral(" 100 "), 25);
    EXPECT_EQ(r.descricao.value_or(QString()), QStringLiteral("PICANHA"));
    EXPECT_EQ(estado.vFormaMovimentacao, QStringLiteral("P"));
    EXPECT_EQ(estado.vTipoClassificacao, QStringLiteral("CSO"));
    EXPECT_DOUBLE_EQ(estado.PesoMedioProduto, 20);
    EXPECT_DOUBLE_EQ(estado.PesoMinimo, 2);
    EXPECT_DOUBLE_EQ(estado.PesoMinimoBalanca, 2);
    // Trolley tare of the product, balance-beam tare of the product kept for the box.
    EXPECT_DOUBLE_EQ(t.carretilha, 2.0);
    EXPECT_DOUBLE_EQ(estado.vTaraCarretilha, 2.0);
    EXPECT_DOUBLE_EQ(estado.vTaraBalancim, 0.75);
    EXPECT_DOUBLE_EQ(t.gancheira, 0.4);
    // The tares shown are 2.0 for the trolley and 0.4 for the hook rack, together 2.4 and
    // displayed as negative; 25 less 2.4 leaves 22.6. The 0.75 of the balance beam is not part of
    // this sum.
    EXPECT_EQ(r.tara.tara.value_or(QString()), QStringLiteral("-2.400"));
    EXPECT_EQ(r.tara.liquido.value_or(QString()), QStringLiteral("22.600"));
    EXPECT_EQ(r.tara.peso.value_or(0), 22.6);
    EXPECT_DOUBLE_EQ(estado.tara_carretilha_produto, 2.0);
    EXPECT_DOUBLE_EQ(estado.tara_gancheira_produto, 0.4);
    // The entry's lot comes with a new product, not again with the same one.
    EXPECT_EQ(r.lote.value_or(QString()), QStringLiteral("L001"));
    EXPECT_EQ(r.descricaoLote.value_or(QString()), QStringLiteral("LOTE PADRAO"));
    EXPECT_DOUBLE_EQ(estado.codigoProdutoOld, 100);
    // The order of these two calls matters, as both use the same state. The first repeats product
    // 100, which codigoProdutoOld already holds, and brings no lot; the second changes to 300 and
    // brings it again.
    EXPECT_FALSE(selecao::Edit3Exit(estado, contexto, dados, t, QStringLiteral("100"), 25).lote.has_value());
    EXPECT_TRUE(selecao::Edit3Exit(estado, contexto, dados, t, QStringLiteral("300"), 25).lote.has_value());
}

namespace {

// Both inputs are text because they are placed in the SQL as they stand, which lets a case use
// NULL as well as a number.
struct MinimoCase {
    const char* name;
    const char* limite;
    const char* pesoBruto;
    double minimo;
};

} // namespace

// PesoMinimo = limite_peso_minimo % of the product's average weight, in whole grams.
TEST_F(SelecaoTest, PesoMinimo)
{
    // For 0.3 kg at 15% the minimum is 0.045, and for 1 kg at 33.333% the 0.33333 is cut to 0.333
    // by rounding to the gram. A missing limit or a missing average weight gives 0 rather than an
    // error.
    const MinimoCase casos[] = {
        {"20 kg a 10%", "10", "20", 2},       {"2.5 kg a 10%", "10", "2.5", 0.25},
        {"0.3 kg a 15%", "15", "0.3", 0.045}, {"arredonda ao grama", "33.333", "1", 0.333},
        {"sem limite", "NULL", "20", 0},      {"sem peso bruto", "10", "NULL", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("UPDATE korvo_ven.produto SET peso_bruto = %1 WHERE codigo_produto = '100'")
                .arg(QString::fromLatin1(c.pesoBruto)));
        sql(QStringLiteral("UPDATE korvo_pcp.parametros SET limite_peso_minimo = %1")
                .arg(QString::fromLatin1(c.limite)));
        // Must come after both updates, so that what is loaded for order 1001 already has this
        // case's limit.
        carregar(1001);
        EstadoEstacao e;
        ControlesTara t;
        selecao::Edit3Exit(e, contexto, dados, t, QStringLiteral("100"), 0);
        // An exact comparison, so the rounding has to produce the very double of the literal, such
        // as 0.045.
        EXPECT_EQ(e.PesoMinimo, c.minimo);
        EXPECT_EQ(e.PesoMinimoBalanca, c.minimo);
    }
}

TEST_F(SelecaoTest, ProdutoVazioSoAtualiza)
{
    // An empty code, a zero and plain spaces all count as no product. The call then neither
    // accepts nor refuses anything: it refreshes the grids and copies the tares from the controls
    // to the state.
    for (const char* codigo : {"", "0", "  "}) {
        SCOPED_TRACE(codigo);
        EstadoEstacao e;
        // Set beforehand because a normal acceptance clears v_erro; it has to survive this call.
        e.v_erro = true;
        ControlesTara t;
        t.carretilha = 1.5;
        t.gancheira = 0.5;
        const ResultadoProduto r = selecao::Edit3Exit(e, contexto, dados, t, QString::fromLatin1(codigo), 0);
        EXPECT_TRUE(r.atualizarGrids);
        EXPECT_FALSE(r.descricao.has_value());
        EXPECT_TRUE(e.v_erro); // untouched
        EXPECT_DOUBLE_EQ(e.tara_carretilha_produto, 1.5);
        EXPECT_DOUBLE_EQ(e.tara_gancheira_produto, 0.5);
    }
}

// A code that is not a number ends in an exception and not in a refused Decisao, so a caller that
// looks only at aceita does not handle it.
TEST_F(SelecaoTest, ProdutoNaoNumericoEErroDeConversao)
{
    ControlesTara t;
    EXPECT_THROW(selecao::Edit3Exit(estado, contexto, dados, t, QStringLiteral("12A"), 0),
                 desossa::HelperError);
}

namespace {

// sobra is passed as the last argument of produtoPertenceFamilia and marks leftover raw material.
struct FamiliaCase {
    const char* name;
    int versao, rendimento;
    bool semFamilia, sobra;
    const char* produto;
    bool pertence;
};

} // namespace

TEST_F(SelecaoTest, ProdutoPertenceFamilia)
{
    // Version 2 and an entry without a family accept the product unchecked. With yield control
    // off, sobra decides for product 200: normal raw material is still refused, leftover is let
    // through. A product that does not exist is refused like one outside the family.
    const FamiliaCase casos[] = {
        {"da familia", 1, 1, false, false, "100", true},
        {"fora da familia", 1, 1, false, false, "200", false},
        {"fora da familia sem rendimento, materia-prima normal", 1, 0, false, false, "200", false},
        {"sem rendimento, materia-prima de sobra", 1, 0, false, true, "200", true},
        {"versao 2 nao verifica", 2, 1, false, false, "200", true},
        {"entrada sem familia", 1, 1, true, false, "200", true},
        {"produto inexistente", 1, 1, false, false, "999", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.versaoControleEstoque = c.versao;
        e.utiliza_rendimento = c.rendimento;
        ContextoLista ctx = contexto;
        if (c.semFamilia)
            ctx.item.definir(QStringLiteral("ID_FAMILIA"), db::Value());
        const Decisao d = selecao::produtoPertenceFamilia(e, ctx, QString::fromLatin1(c.produto), c.sobra);
        EXPECT_EQ(d.aceita, c.pertence);
        if (!c.pertence) {
            ASSERT_EQ(d.avisos.size(), 1u);
            EXPECT_EQ(d.avisos[0].texto, QStringLiteral("O Produto %1 não pertence à Família BOVINOS")
                                             .arg(QString::fromLatin1(c.produto)));
            EXPECT_EQ(d.avisos[0].fonte, 27);
        }
    }
}

namespace {

// id is the lot id expected in the state afterwards. For descricao, nullptr means that the field
// is left alone, while an empty string means that it is cleared. An empty erro means that the lot
// is accepted.
struct LoteCase {
    const char* name;
    int versao, rendimento;
    FormaEntrada forma;
    const char* lote;
    double id;
    const char* descricao; // nullptr: untouched
    std::optional<bool> f1;
    const char* erro;
};

} // namespace

TEST_F(SelecaoTest, Edit4Exit)
{
    // Without yield control an unknown lot is accepted with no warning, yet its id becomes 0 and
    // the description is cleared. With yield control a lot outside the family is refused, and F1
    // is disabled even in Manual.
    const LoteCase casos[] = {
        {"versao 2: nada", 2, 1, FormaEntrada::Balanca, "L001", 7, nullptr, std::nullopt, ""},
        {"lote vazio: nada", 1, 1, FormaEntrada::Balanca, " ", 7, nullptr, std::nullopt, ""},
        {"lote da familia habilita F1", 1, 1, FormaEntrada::Balanca, "L001", 1, "LOTE PADRAO", true, ""},
        {"lote da familia em modo Leitor", 1, 1, FormaEntrada::Leitor, "L001", 1, "LOTE PADRAO", std::nullopt,
         ""},
        {"lote fora da familia", 1, 1, FormaEntrada::Manual, "L002", 0, "", false,
         "Este Lote não pertence à Família BOVINOS!"},
        {"sem rendimento: lote da empresa", 1, 0, FormaEntrada::Balanca, "L002", 2, "LOTE FORA DA FAMILIA",
         std::nullopt, ""},
        {"sem rendimento: lote inexistente", 1, 0, FormaEntrada::Balanca, "L999", 0, "", std::nullopt, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.versaoControleEstoque = c.versao;
        e.utiliza_rendimento = c.rendimento;
        e.forma = c.forma;
        // 7 belongs to none of the expected lots, so it tells an untouched state from a cleared
        // one (0) and from a lot that was found (1 or 2).
        e.id_parametro_lote = 7;
        const ResultadoLote r = selecao::Edit4Exit(e, contexto, QString::fromLatin1(c.lote));
        EXPECT_DOUBLE_EQ(e.id_parametro_lote, c.id);
        EXPECT_EQ(r.descricao,
                  c.descricao ? std::optional<QString>(QString::fromUtf8(c.descricao)) : std::nullopt);
        EXPECT_EQ(r.f1Habilitado, c.f1);
        EXPECT_EQ(r.decisao.aceita, !*c.erro);
        if (*c.erro) {
            ASSERT_EQ(r.decisao.avisos.size(), 1u);
            EXPECT_EQ(r.decisao.avisos[0].janela, Aviso::Janela::Erro);
            EXPECT_EQ(r.decisao.avisos[0].texto, QString::fromUtf8(c.erro));
        }
    }
}

// The lots offered: of the company, of the user (exactly), of the species, and with yield
// control of the entry's family.
TEST_F(SelecaoTest, PesquisaDeLotes)
{
    // Each new lot fails on a different point: L004 has species 2, L005 lies outside the family
    // and L006 belongs to POSTGRES2. Lot 1 is linked to the user in lower case and the others in
    // upper case, so the user is matched without regard to case but as a whole name.
    sql(QStringLiteral(R"(
INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao, codigo_empresa)
VALUES (4, 'L004', 'OUTRA ESPECIE', 1), (5, 'L005', 'FORA DA FAMILIA', 1), (6, 'L006', 'OUTRO USUARIO', 1);
INSERT INTO korvo_pcp.parametro_lote_usuario (id_parametro_lote, usuario)
VALUES (1, 'postgres'), (3, 'POSTGRES'), (4, 'POSTGRES'), (5, 'POSTGRES'), (6, 'POSTGRES2');
INSERT INTO korvo_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado)
VALUES (1, 1), (3, 1), (4, 2), (5, 1), (6, 1);
)"));
    EstadoEstacao e;
    EXPECT_EQ(codigos(selecao::sqlBuscaLote(e, contexto, 1)).join(QLatin1Char(' ')),
              QStringLiteral("L001 L005"));
    e.utiliza_rendimento = 1;
    EXPECT_EQ(codigos(selecao::sqlBuscaLote(e, contexto, 1)).join(QLatin1Char(' ')), QStringLiteral("L001"));
    // Yield control is still on, so L004, which has species 2 but no link to the family, is not
    // offered and the list is empty.
    EXPECT_EQ(codigos(selecao::sqlBuscaLote(e, contexto, 2)).join(QLatin1Char(' ')), QString());
}

// Grouped lots of a product by order ("OP") and by reception ("RP"), 19-character codes;
// boxes consumed, shipped, cancelled or sold are left out.
TEST_F(SelecaoTest, BtnOp)
{
    // A blank product gives a warning and no query, so the caller must check consulta before
    // running it.
    const ResultadoBtnOp vazio = selecao::btnOpClick(QStringLiteral("  "));
    EXPECT_FALSE(vazio.decisao.aceita);
    ASSERT_EQ(vazio.decisao.avisos.size(), 1u);
    EXPECT_EQ(vazio.decisao.avisos[0].janela, Aviso::Janela::Atencao);
    EXPECT_EQ(vazio.decisao.avisos[0].texto, QStringLiteral("Atenção! É necessário informar o produto. "));
    EXPECT_FALSE(vazio.consulta.has_value());

    // Of the eight boxes, 1 and 2 form the order group and 7 the reception group. Box 3 is
    // consumed by the weighing inserted below, 4 is shipped, 5 cancelled and 6 tied to a sales
    // item; 8 is of another product. The 99 kg weights would show up clearly in a total if one of
    // them slipped in.
    sql(QStringLiteral(R"(
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, forma_movimentacao)
VALUES (123, '123', 'POR LOTE', 'L');
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao)
VALUES (4567, 1, 10, current_date);
INSERT INTO korvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto) VALUES (1, 88);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_tabela_pcp, peso, data_producao,
                                    expedido, cancelado, id_item_pedido_lote, id_item_recepcao_produto)
VALUES (1, 123, 4567, 10.5, current_date, 0, 0, NULL, NULL),
       (2, 123, 4567, 1200.25, current_date, 0, 0, NULL, NULL),
       (3, 123, 4567, 99, current_date, 0, 0, NULL, NULL),
       (4, 123, 4567, 99, current_date, 1, 0, NULL, NULL),
       (5, 123, 4567, 99, current_date, 0, 1, NULL, NULL),
       (6, 123, 4567, 99, current_date, 0, 0, 77, NULL),
       (7, 123, NULL, 5, current_date, 0, 0, NULL, 1),
       (8, 400, 4567, 8, current_date, 0, 0, NULL, NULL);
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, id_lote_entrada)
VALUES (1, 1001, 99, 3);
)"));
    const ResultadoBtnOp r = selecao::btnOpClick(QStringLiteral("123"));
    ASSERT_TRUE(r.consulta.has_value());
    EXPECT_TRUE(r.focarEtiqueta);
    db::Query q(r.consulta->sql);
    for (auto it = r.consulta->parametros.cbegin(); it != r.consulta->parametros.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    ASSERT_EQ(q.rowCount(), 2);
    EXPECT_EQ(q.field(QStringLiteral("OP/RP")).asInteger(), 88);
    // The label is two letters, the order or reception number in nine digits and the product in
    // eight: RP, 000000088, 00000123. That makes 2 + 9 + 8 = 19 characters.
    EXPECT_EQ(q.field(QStringLiteral("Etiqueta")).asString(), QStringLiteral("RP00000008800000123"));
    EXPECT_EQ(q.field(QStringLiteral("Peso")).asString(), QStringLiteral("5.000"));
    q.next();
    EXPECT_EQ(q.field(QStringLiteral("OP/RP")).asInteger(), 4567);
    EXPECT_EQ(q.field(QStringLiteral("Etiqueta")).asString(), QStringLiteral("OP00000456700000123"));
    EXPECT_EQ(q.field(QStringLiteral("Etiqueta")).asString().size(), 19);
    // Boxes 1 and 2 add up to 10.5 + 1200.25 = 1210.75, shown as text with a thousands comma and
    // three decimals.
    EXPECT_EQ(q.field(QStringLiteral("Peso")).asString(), QStringLiteral("1,210.750"));
}

namespace {

// What choosing an order does to the product field. An empty somenteLeitura means that the
// read-only setting is not changed.
struct OrdemCase {
    const char* name;
    int versao;
    const char* operacao;
    const char* forma;
    int reclassifica;
    std::optional<bool> somenteLeitura;
    bool limpar, etiqueta, desmarcar;
};

} // namespace

TEST_F(SelecaoTest, CmbOrdemProducaoClick)
{
    // In version 2 the field is locked and filled from labels only if the operation is not R, the
    // movement is not S and reclassification is off. The next three cases break one of these
    // conditions at a time, and each unlocks the field and asks for desmarcarAutomatica.
    const OrdemCase casos[] = {
        {"versao 2: produto pelas etiquetas", 2, "C", "P", 0, true, true, true, false},
        {"versao 2 operacao R", 2, "R", "P", 0, false, false, false, true},
        {"versao 2 movimentacao S", 2, "C", "S", 0, false, false, false, true},
        {"versao 2 reclassificacao", 2, "C", "P", 1, false, false, false, true},
        {"versao 1 limpa o produto", 1, "C", "P", 0, std::nullopt, true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.versaoControleEstoque = c.versao;
        // A value that no case uses, so a match at the end proves that the form was taken from the
        // entry.
        e.vFormaMovimentacao = QStringLiteral("X");
        ContextoLista ctx = contexto;
        ctx.item.definir(QStringLiteral("OPERACAO"), QString::fromLatin1(c.operacao));
        ctx.item.definir(QStringLiteral("FORMA_MOVIMENTACAO"), QString::fromLatin1(c.forma));
        ctx.parametros.definir(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA"), c.reclassifica);
        const CampoProduto r = selecao::cmbOrdemProducaoClick(e, ctx);
        EXPECT_EQ(r.somenteLeitura, c.somenteLeitura);
        EXPECT_EQ(r.limpar, c.limpar);
        EXPECT_EQ(r.mostrarEtiqueta, c.etiqueta);
        EXPECT_EQ(r.desmarcarAutomatica, c.desmarcar);
        EXPECT_EQ(e.vFormaMovimentacao, QString::fromLatin1(c.forma));
    }
    // An entry without a movement form keeps the station's.
    EstadoEstacao e;
    e.vFormaMovimentacao = QStringLiteral("L");
    ContextoLista ctx = contexto;
    ctx.item.definir(QStringLiteral("FORMA_MOVIMENTACAO"), db::Value());
    selecao::cmbOrdemProducaoClick(e, ctx);
    EXPECT_EQ(e.vFormaMovimentacao, QStringLiteral("L"));
}

// Under yield control a product outside the family, such as 200, gets an empty description
// although it exists; with the control off its name is returned.
TEST_F(SelecaoTest, DescricaoDaPesquisa)
{
    estado.utiliza_rendimento = 1;
    EXPECT_EQ(selecao::descricaoProduto(estado, contexto, QStringLiteral("100")), QStringLiteral("PICANHA"));
    EXPECT_EQ(selecao::descricaoProduto(estado, contexto, QStringLiteral("200")), QString());
    estado.utiliza_rendimento = 0;
    EXPECT_EQ(selecao::descricaoProduto(estado, contexto, QStringLiteral("200")), QStringLiteral("ALCATRA"));
}
