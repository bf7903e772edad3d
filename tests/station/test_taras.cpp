/*
 * Checks how the station's tare functions move trolley, hook-rack, rod, container and balance-beam
 * tares between database, station state and screen. Most tests are tables of cases: a case fills
 * an EstadoEstacao and a ControlesTara, calls one function of taras, and compares what was changed
 * in both with the TelaTara returned. TelaTara fields are optional, so an absent text or weight is
 * a result in its own right. Cases that write to the database call reiniciar() first and run their
 * setup SQL before the call under test. Tares are entered in kilograms, while taraTotal answers in
 * whole grams.
 */
#include "station/selecao/Taras.h"
#include "tests/station/SelecaoFixture.h"

#include <functional>

using namespace desossa::station;
using selecaotest::SelecaoTest;

namespace {

// One opening of the screen: setup is the SQL that shapes the parameters, recipiente is input, and
// the remaining fields are the expected controls, state and label text.
struct FonteCase {
    const char* name;
    const char* setup;
    bool recipiente; // container panel shown
    double carretilha, gancheira;
    // habilitadas covers both tare fields, trolley and hook rack, and in these cases it is the
    // opposite of fixa: a fixed tare locks them.
    bool habilitadas, fixa;
    double carretilhaProduto, gancheiraProduto;
    // One text serves both labels because no gross weight exists yet, so the net is just minus the
    // tare. The minus sign stays even for zero, giving "-0.000".
    const char* tara; // Label19 and Label22
};

} // namespace

// Opening tares: 3.3 and 0, replaced by the fixed tares of the company's parameters.
TEST_F(SelecaoTest, TarasDaAbertura)
{
    // Fixed tares are rounded to one decimal before they are summed: 2.46 becomes 2.5 and 1.25
    // becomes 1.3, so the label reads -3.800 and not -3.710. The half goes up, so rounding to the
    // even digit would break this case. The last row shows that a visible container panel wins
    // over the fixed flag: both tares are 0 and the fields stay enabled.
    const FonteCase casos[] = {
        {"sem parametros", "DELETE FROM korvo_pcp.parametros", false, 3.3, 0, true, false, 3.3, 0, "-3.300"},
        {"tara fixa",
         "UPDATE korvo_pcp.parametros SET tara_fixa_desossa = 1, tara_carretilha = 2.5, tara_gancheira = 1.2",
         false, 2.5, 1.2, false, true, 2.5, 1.2, "-3.700"},
        {"tara fixa como o campo a mostra (uma casa)",
         "UPDATE korvo_pcp.parametros SET tara_fixa_desossa = 1, tara_carretilha = 2.46, tara_gancheira = 1.25",
         false, 2.5, 1.3, false, true, 2.5, 1.3, "-3.800"},
        {"tara livre ignora os valores",
         "UPDATE korvo_pcp.parametros SET tara_fixa_desossa = 0, tara_carretilha = 2.5, tara_gancheira = 1.2",
         false, 3.3, 0, true, false, 3.3, 0, "-3.300"},
        {"recipiente: taras do produto zeradas", "UPDATE korvo_pcp.parametros SET tara_fixa_desossa = 1",
         true, 0, 0, true, false, 0, 0, "-0.000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        // The first case deletes the parameter row that later UPDATEs rely on, so without this
        // reset they would match nothing and the fixed tares would never load.
        reiniciar();
        sql(QString::fromUtf8(c.setup));
        EstadoEstacao e;
        ControlesTara t;
        // Must be set before the call, since iniciarTaras reads it to choose between zero tares
        // and the opening or fixed ones.
        t.painelRecipiente = c.recipiente;
        const TelaTara tela = taras::iniciarTaras(e, dados, t);
        EXPECT_DOUBLE_EQ(t.carretilha, c.carretilha);
        EXPECT_DOUBLE_EQ(t.gancheira, c.gancheira);
        EXPECT_EQ(t.carretilhaHabilitada, c.habilitadas);
        EXPECT_EQ(t.gancheiraHabilitada, c.habilitadas);
        EXPECT_EQ(e.tara_fixa, c.fixa);
        EXPECT_DOUBLE_EQ(e.tara_carretilha_produto, c.carretilhaProduto);
        EXPECT_DOUBLE_EQ(e.tara_gancheira_produto, c.gancheiraProduto);
        // An absent text turns into an empty string here, which matches none of the expected
        // labels, so a label that was not refreshed fails the case.
        EXPECT_EQ(tela.tara.value_or(QString()), QString::fromUtf8(c.tara));
        EXPECT_EQ(tela.liquido.value_or(QString()), QString::fromUtf8(c.tara));
    }
}

// Only the tare columns may be asked for; anything else, or no row, gives 0.
TEST_F(SelecaoTest, BuscarParametroPCP)
{
    // limite_peso_minimo gets a value other than 0 on purpose: the 0 expected for it below then
    // proves that the name was turned down, not that the column happened to hold 0.
    sql(QStringLiteral("UPDATE korvo_pcp.parametros SET tara_carretilha = 2.5, tara_gancheira = 1.2, "
                       "limite_peso_minimo = 10"));
    // Upper and lower case names both reach the column, so the comparison of names must stay
    // case-insensitive.
    EXPECT_DOUBLE_EQ(taras::buscarParametroPCP(dados, QStringLiteral("TARA_GANCHEIRA")), 1.2);
    EXPECT_DOUBLE_EQ(taras::buscarParametroPCP(dados, QStringLiteral("tara_carretilha")), 2.5);
    EXPECT_DOUBLE_EQ(taras::buscarParametroPCP(dados, QStringLiteral("LIMITE_PESO_MINIMO")), 0);
    // The whole string has to match an accepted column name; text that carries more SQL is turned
    // down like an unknown name and gives 0.
    EXPECT_DOUBLE_EQ(taras::buscarParametroPCP(dados, QStringLiteral("1 FROM korvo_fis.empresa --")), 0);
    // Works on a copy, so the company code of the fixture's own dados stays as it was.
    DadosEstacao outra = dados;
    outra.codigoEmpresa = 2;
    EXPECT_DOUBLE_EQ(taras::buscarParametroPCP(outra, QStringLiteral("TARA_GANCHEIRA")), 0);
}

namespace {

// One product entry: product, mode and the stored weighings are input, and the fields from
// recipiente on are what the panel must show afterwards.
struct PainelCase {
    const char* name;
    const char* setup;
    const char* produto;
    FormaEntrada forma;
    bool recipiente;     // container panel shown
    qint64 idRecipiente; // container selected (0: none)
    // Rods left after the call. The operator's 7 survive when the container panel shows and no
    // weighing suggests another number; with the panel hidden they drop to 0.
    int varas;
    // Container weight plus rods times the weight of one rod. The expected totals 14.45 with 7
    // rods and 13.4 with 4 imply 0.35 for a rod and 12 for the container.
    double totalRecipiente; // vTaraTotalRecipiente
    const char* tara;       // Label19
};

} // namespace

// The panel follows the product and the mode; the container and rods come from today's
// latest weighing of the product on the line.
TEST_F(SelecaoTest, PaineisTara)
{
    // Both rows carry today's date, so the date alone cannot decide. The second row, with the
    // higher id, must win and gives container 1 with 4 rods.
    const char* pesagemHoje =
        "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, data_movimento,"
        " sequencial_produto, id_recipiente_industrial, qtde_vara) VALUES"
        " (1, 1001, 50, current_date, 300, 2, 2), (2, 1001, 50, current_date, 300, 1, 4)";
    // Container 1 is also the default, so in the case of today's weighing only the 4 rods prove
    // that the stored row was used. The rows for yesterday and for another line hold container 2
    // and 3 rods; either number showing up would mean the filter by date or line was lost. In
    // Leitor mode even a container product keeps the hook-rack panel, with 3.3 + 1 = 4.3 as its
    // tare.
    const PainelCase casos[] = {
        {"produto sem recipiente", "", "100", FormaEntrada::Balanca, false, 0, 0, 0, "-4.300"},
        {"produto inexistente", "", "999", FormaEntrada::Balanca, false, 0, 0, 0, "-4.300"},
        {"recipiente: o primeiro da lista, varas do operador", "", "300", FormaEntrada::Balanca, true, 1, 7,
         14.45, "-14.450"},
        {"recipiente e varas da ultima pesagem de hoje", pesagemHoje, "300", FormaEntrada::LeitorBalanca,
         true, 1, 4, 13.4, "-13.400"},
        {"pesagem de ontem nao sugere",
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, data_movimento,"
         " sequencial_produto, id_recipiente_industrial, qtde_vara) VALUES (1, 1001, 50, current_date - 1, "
         "300, 2, 3)",
         "300", FormaEntrada::Balanca, true, 1, 7, 14.45, "-14.450"},
        {"pesagem de outra linha nao sugere",
         "INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, "
         "data_programacao,"
         " situacao) VALUES (600, 1, 20, current_date, 'I');"
         "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data)"
         " VALUES (6001, 600, 1, current_date);"
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, data_movimento,"
         " sequencial_produto, id_recipiente_industrial, qtde_vara) VALUES (1, 6001, 50, current_date, 300, "
         "2, 3)",
         "300", FormaEntrada::Balanca, true, 1, 7, 14.45, "-14.450"},
        {"modo Leitor usa o painel da gancheira", pesagemHoje, "300", FormaEntrada::Leitor, false, 0, 0, 0,
         "-4.300"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        reiniciar();
        // An empty setup means the case runs on the fixture's data alone, so no statement is sent.
        if (*c.setup)
            sql(QString::fromUtf8(c.setup));
        EstadoEstacao e;
        e.forma = c.forma;
        ControlesTara t;
        t.carretilha = 3.3;
        t.gancheira = 1;
        // Stands for a number typed by the operator, chosen to differ from the rods in the stored
        // weighings so that the source of the result can be told.
        t.varas = 7;
        const TelaTara tela = taras::paineisTara(e, contexto, t, QString::fromUtf8(c.produto));
        EXPECT_EQ(t.painelRecipiente, c.recipiente);
        EXPECT_EQ(t.recipiente.asInteger(), c.idRecipiente);
        EXPECT_EQ(t.varas, c.varas);
        EXPECT_DOUBLE_EQ(e.vTaraTotalRecipiente, c.totalRecipiente);
        EXPECT_EQ(tela.tara.value_or(QString()), QString::fromUtf8(c.tara));
        if (c.recipiente) {
            // The container's tare replaces the trolley and hook-rack tares.
            EXPECT_DOUBLE_EQ(t.carretilha, 0);
            EXPECT_DOUBLE_EQ(t.gancheira, 0);
            // The total is in whole grams, so 14.45 must come back as 14450. This holds only
            // because the trolley and hook-rack tares were zeroed; otherwise they would be counted
            // on top of the container.
            EXPECT_EQ(taras::taraTotal(e, t), qRound64(c.totalRecipiente * 1000));
        } else {
            // Without the container panel the typed trolley tare is left alone, and the rod weight
            // is cleared so that it cannot leak into a later total.
            EXPECT_DOUBLE_EQ(t.carretilha, 3.3);
            EXPECT_DOUBLE_EQ(e.vtaraVara, 0);
        }
    }
}

// The container summary, and the balance-beam tare kept out of Label19 but in the total.
TEST_F(SelecaoTest, SetTaraRecipiente)
{
    // Worked through: 4 rods at 0.35 make 1.4, and with the container's 12 the total is 13.4. The
    // beam's 0.75 raises only the overall tare, to 14.15 or 14150 grams, so a gross weight of 20
    // leaves 5.85 net.
    EstadoEstacao e;
    e.vtaraVara = 0.35;
    ControlesTara t;
    t.painelRecipiente = true;
    t.recipientesAbertos = true;
    t.pesoRecipiente = 12;
    t.varas = 4;
    t.balancim = 0.75;
    const TelaTara tela = taras::setTaraRecipiente(e, t);
    EXPECT_EQ(tela.pesoRecipiente.value_or(QString()), QStringLiteral("12.000"));
    EXPECT_EQ(tela.taraVaras.value_or(QString()), QStringLiteral("1.400"));
    EXPECT_EQ(tela.totalRecipiente.value_or(QString()), QStringLiteral("13.400"));
    EXPECT_EQ(tela.tara.value_or(QString()), QStringLiteral("-13.400"));
    EXPECT_EQ(taras::taraTotal(e, t), 14150);
    EXPECT_EQ(taras::textoLiquido(e, t, 20), QStringLiteral("5.850"));
    // With the panel hidden the rods are reset and nothing is a container tare.
    t.painelRecipiente = false;
    // Reuses the state filled by the first call, so the zeros below show that old values are
    // cleared and not merely never set.
    taras::setTaraRecipiente(e, t);
    EXPECT_EQ(t.varas, 0);
    EXPECT_DOUBLE_EQ(e.vTaraTotalRecipiente, 0);
}

namespace {

// One typed tare and the gross weight at that moment, with either the refusal or the resulting
// net.
struct DigitadaCase {
    const char* name;
    bool gancheira; // edtTaraGancheiraExit, else NumEdit1Exit
    double valor;
    double bruto;
    const char* mensagem; // refusal text, empty when accepted
    const char* liquido;  // Label22 when accepted
    double peso;          // Edit2 (set by the hook-rack tare only)
};

} // namespace

// Typed tares: a negative value is refused with its message, the error sound and the focus
// back on the field, which keeps the value; otherwise the net follows, in whole grams.
TEST_F(SelecaoTest, TarasDigitadas)
{
    // In the hook-rack cases the trolley tare is 2, so a gross weight of 20 with a tare of 1 gives
    // 17. The last row guards the arithmetic: 3.4 - 2.1 in doubles gives 1.2999999999999998, while
    // 3400 - 2100 grams gives exactly 1.3. The third row shows that a net below zero is accepted
    // and shown with its sign.
    const DigitadaCase casos[] = {
        {"carretilha negativa", false, -1, 20, "Valor da tara carretilha não pode ser menor que zero!", "",
         0},
        {"gancheira negativa", true, -1, 20, "Valor da tara gancheira não pode ser menor que zero!", "", 0},
        {"carretilha aceita", false, 2.5, 20, "", "16.500", 0},
        {"gancheira aceita: liquido com quatro digitos e peso", true, 1, 20, "", "0017.000", 17},
        {"gancheira sem erro de ponto flutuante", true, 0.7, 1.1, "", "-0001.600", -1.6},
        {"decimos exatos", true, 0.1, 3.4, "", "0001.300", 1.3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        ControlesTara t;
        // The field under test takes the case's value and the other one a fixed valid tare, so a
        // refusal can only come from the typed field.
        t.carretilha = c.gancheira ? 2 : c.valor;
        t.gancheira = c.gancheira ? c.valor : 1;
        const TelaTara tela = c.gancheira ? taras::edtTaraGancheiraExit(e, t, c.bruto)
                                          : taras::NumEdit1Exit(e, t, c.bruto, true);
        if (*c.mensagem) {
            EXPECT_FALSE(tela.decisao.aceita);
            // ASSERT leaves the test at once when the count is wrong, which keeps avisos[0] from
            // being read on an empty list; the remaining cases then do not run.
            ASSERT_EQ(tela.decisao.avisos.size(), 1u);
            EXPECT_EQ(tela.decisao.avisos[0].texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(tela.decisao.avisos[0].fonte, 20);
            EXPECT_EQ(tela.decisao.som, Decisao::Som::Erro);
            EXPECT_EQ(tela.decisao.limpar, Campo::Nenhum);
            EXPECT_EQ(tela.decisao.focar, c.gancheira ? Campo::TaraGancheira : Campo::TaraCarretilha);
            EXPECT_TRUE(e.v_erro);
            // A refusal brings back neither net nor weight: absent values, not zeros, so they
            // cannot be taken for a new reading.
            EXPECT_FALSE(tela.liquido.has_value());
            EXPECT_FALSE(tela.peso.has_value());
            continue;
        }
        EXPECT_TRUE(tela.decisao.aceita);
        EXPECT_FALSE(e.v_erro);
        EXPECT_EQ(tela.liquido.value_or(QString()), QString::fromUtf8(c.liquido));
        // Exact: no binary remainder in the weight field.
        EXPECT_EQ(tela.peso, c.gancheira ? std::optional<double>(c.peso) : std::nullopt);
    }
}

// A tare of 0 is accepted, as only negative values are refused. The last argument of NumEdit1Exit
// decides whether the focus then goes to the product field or nowhere.
TEST_F(SelecaoTest, TaraCarretilhaDevolveFocoAoProduto)
{
    EstadoEstacao e;
    ControlesTara t;
    EXPECT_EQ(taras::NumEdit1Exit(e, t, 0, true).foco, FocoTara::Produto);
    EXPECT_EQ(taras::NumEdit1Exit(e, t, 0, false).foco, FocoTara::Nenhum);
    // The container panel hides the hook-rack displays: nothing to refresh.
    t.painelRecipiente = true;
    EXPECT_FALSE(taras::edtTaraGancheiraExit(e, t, 10).liquido.has_value());
}

namespace {

// One click on the hook-rack box, with the state before it and the controls expected after it.
struct GancheiraCase {
    const char* name;
    bool antes, depois; // box before and as clicked
    bool rastreada;     // tracked-label reading in progress
    bool marcada;       // box afterwards
    double gancheira;   // hook-rack tare afterwards
    bool visivel, spin; // tare shown, piece counter enabled
    int pecas;
    const char* mensagem;
};

} // namespace

TEST_F(SelecaoTest, CbGancheiraClick)
{
    // Ticking copies vTaraCarretilha, 2.0, and not the 3.3 in the trolley field, and leaves the
    // piece count at 4. Unticking zeroes the tare and puts the count back to 1. While tracked
    // labels are being read the tick is undone, and the tare of 0.5 and the 4 pieces stay
    // untouched.
    const GancheiraCase casos[] = {
        {"marcar copia a tara da carretilha do produto", false, true, false, true, 2.0, true, true, 4, ""},
        {"desmarcar zera e volta a uma peca", true, false, false, false, 0, false, false, 1, ""},
        {"leitura rastreada em curso recusa", false, true, true, false, 0.5, false, false, 4,
         "Está iniciado a leitura de Etiquetas da Rastreabilidade!\nTermine esse processo para poder alterar "
         "a "
         "gancheira!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.vTaraCarretilha = 2.0;
        ControlesTara t;
        t.carretilha = 3.3;
        t.gancheira = 0.5;
        t.gancheiraVisivel = c.antes;
        t.pecasHabilitadas = c.antes;
        t.pecasGancheira = 4;
        // The box already holds its new state when the handler runs, so a refusal has to put it
        // back instead of just returning.
        t.gancheiraMarcada = c.depois;
        const TelaTara tela = taras::cbGancheiraClick(e, t, c.rastreada);
        EXPECT_EQ(t.gancheiraMarcada, c.marcada);
        EXPECT_DOUBLE_EQ(t.gancheira, c.gancheira);
        EXPECT_EQ(t.gancheiraVisivel, c.visivel);
        EXPECT_EQ(t.pecasHabilitadas, c.spin);
        EXPECT_EQ(t.pecasGancheira, c.pecas);
        // The text is recomputed from the controls after the call, so this fails if the handler
        // builds the label before it changes the tare. It must be refreshed on a refusal too.
        EXPECT_EQ(tela.tara, taras::textoTara(e, t));
        EXPECT_EQ(tela.liquido, tela.tara);
        if (*c.mensagem) {
            ASSERT_EQ(tela.decisao.avisos.size(), 1u);
            EXPECT_EQ(tela.decisao.avisos[0].texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(tela.decisao.avisos[0].fonte, 25);
        } else {
            EXPECT_TRUE(tela.decisao.avisos.empty());
        }
    }
}

namespace {

// One click on the balance-beam box; taraProduto is the product's beam tare already loaded into
// the state.
struct BalancimCase {
    const char* name;
    bool marcado;
    const char* produto;
    double taraProduto;
    bool marcadoDepois, visivel;
    double balancim;
    const char* mensagem;
};

} // namespace

TEST_F(SelecaoTest, ChkBalancimClick)
{
    // A product of a single space counts as none, and it is refused although the state still holds
    // a tare of 0.75, so the product is checked before the tare. Both refusals end like an untick:
    // box cleared, field hidden, tare 0.
    const BalancimCase casos[] = {
        {"sem produto", true, " ", 0.75, false, false, 0, "É Necessário informar o produto!"},
        {"produto sem tara balancim", true, "200", 0, false, false, 0,
         "Produto não possui tara balancim cadastrada!"},
        {"produto com tara balancim", true, "100", 0.75, true, true, 0.75, ""},
        {"desmarcado zera", false, "100", 0.75, false, false, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.vTaraBalancim = c.taraProduto;
        ControlesTara t;
        t.carretilha = 1;
        t.balancimMarcado = c.marcado;
        // A leftover value that no case expects, so the handler must write the beam tare on every
        // path, including the refusals.
        t.balancim = 9;
        const TelaTara tela = taras::chkBalancimClick(e, t, QString::fromUtf8(c.produto));
        EXPECT_EQ(t.balancimMarcado, c.marcadoDepois);
        EXPECT_EQ(t.balancimVisivel, c.visivel);
        EXPECT_DOUBLE_EQ(t.balancim, c.balancim);
        EXPECT_EQ(tela.tara, taras::textoTara(e, t));
        if (*c.mensagem) {
            ASSERT_EQ(tela.decisao.avisos.size(), 1u);
            EXPECT_EQ(tela.decisao.avisos[0].janela, Aviso::Janela::Mensagem);
            EXPECT_EQ(tela.decisao.avisos[0].texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(tela.decisao.avisos[0].fonte, 18);
        } else {
            EXPECT_TRUE(tela.decisao.avisos.empty());
        }
    }
}

namespace {

// One press of the key; gancheira and balancim are the tares expected afterwards.
struct F8Case {
    const char* name;
    const char* setup;
    bool marcada; // hook rack ticked before F8
    bool fixa, peloOperador;
    bool marcadaDepois;
    double gancheira, balancim;
    const char* informacao; // information dialog, empty for none
};

} // namespace

TEST_F(SelecaoTest, F8Gancheira)
{
    // A product tare above 0 is used first, rounded to one decimal, so 1.46 becomes 1.5. With a
    // product tare of 0, the parameters' 1.2 applies only when tares are fixed and the operator
    // pressed the key; the same call on opening gives 0 and no dialog. The beam tare comes from
    // the product too, and NULL counts as 0. Unticking zeroes the hook-rack tare but keeps the
    // beam's 0.3.
    const F8Case casos[] = {
        {"tara da gancheira do produto", "", false, false, true, true, 1.5, 0.75,
         "A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto "
         "informado!"},
        {"tara do produto como o campo a mostra (uma casa)", "UPDATE korvo_ven.produto SET tara_gancheira = 1.46",
         false, false, true, true, 1.5, 0.75,
         "A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto "
         "informado!"},
        {"tara fixa dos parametros pelo operador", "UPDATE korvo_ven.produto SET tara_gancheira = 0", false,
         true, true, true, 1.2, 0.75, "A tara da Gancheira foi fixada nos parâmetros com o valor atual!"},
        {"tara fixa na abertura: sem dialogo", "UPDATE korvo_ven.produto SET tara_gancheira = 0", false, true,
         false, true, 0, 0.75, ""},
        {"sem tara do produto nem fixa",
         "UPDATE korvo_ven.produto SET tara_gancheira = 0, tara_balancim = NULL", false, false, true, true, 0,
         0, ""},
        {"gancheira marcada: desmarca", "", true, false, true, false, 0, 0.3, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        reiniciar();
        // Set in every case, even where tares are not fixed, so that a 1.2 in the wrong place
        // shows that the parameter was used without the fixed flag. It runs before the case's own
        // setup.
        sql(QStringLiteral("UPDATE korvo_pcp.parametros SET tara_gancheira = 1.2"));
        if (*c.setup)
            sql(QString::fromUtf8(c.setup));
        EstadoEstacao e;
        e.tara_fixa = c.fixa;
        // Ticking the box by hand would copy this 2 into the hook-rack tare. No case here expects
        // 2, so F8 must replace that copy with its own choice, even when the choice is 0.
        e.vTaraCarretilha = 2;
        ControlesTara t;
        t.carretilha = 2;
        t.gancheiraMarcada = c.marcada;
        t.gancheiraVisivel = c.marcada;
        t.gancheira = 0.9;
        t.balancim = 0.3;
        const TelaTara tela =
            taras::SpeedButton4Click(e, dados, t, QStringLiteral("100"), 30, false, c.peloOperador);
        EXPECT_EQ(t.gancheiraMarcada, c.marcadaDepois);
        EXPECT_EQ(t.gancheiraVisivel, c.marcadaDepois);
        EXPECT_DOUBLE_EQ(t.gancheira, c.gancheira);
        EXPECT_DOUBLE_EQ(t.balancim, c.balancim);
        // The hook-rack exit step ends the key: the net goes to the weight field.
        EXPECT_EQ(tela.peso.value_or(-1), (30000 - taras::taraTotal(e, t)) / 1000.0);
        // In the first case the tares are 2 + 1.5 + 0.75 = 4.25, so 30 gross leaves 25.75, written
        // with four whole digits as 0025.750.
        EXPECT_EQ(tela.liquido, taras::textoLiquido(e, t, 30, QStringLiteral("0000.000")));
        if (*c.informacao) {
            ASSERT_EQ(tela.decisao.avisos.size(), 1u);
            EXPECT_EQ(tela.decisao.avisos[0].janela, Aviso::Janela::Informacao);
            EXPECT_EQ(tela.decisao.avisos[0].texto, QString::fromUtf8(c.informacao));
        } else {
            EXPECT_TRUE(tela.decisao.avisos.empty());
        }
        // Ticking leads on to the piece count, which the operator fills next; unticking leaves the
        // focus where it is.
        EXPECT_EQ(tela.foco, c.marcada ? FocoTara::Nenhum : FocoTara::PecasGancheira);
    }
}

// The calls share one state, so their order matters: tara_fixa stays true from the second call to
// the end.
TEST_F(SelecaoTest, F9Tara)
{
    EstadoEstacao e;
    ControlesTara t;
    EXPECT_EQ(taras::SpeedButton2Click(e, t, true).foco, FocoTara::Carretilha);
    e.tara_fixa = true;
    const TelaTara fixa = taras::SpeedButton2Click(e, t, true);
    EXPECT_EQ(fixa.foco, FocoTara::Nenhum);
    ASSERT_EQ(fixa.decisao.avisos.size(), 1u);
    EXPECT_EQ(fixa.decisao.avisos[0].janela, Aviso::Janela::Informacao);
    EXPECT_EQ(fixa.decisao.avisos[0].texto,
              QStringLiteral("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"));
    // With the last argument false the fixed tare no longer blocks the move to the trolley field.
    EXPECT_EQ(taras::SpeedButton2Click(e, t, false).foco, FocoTara::Carretilha);
    // The container panel is looked at before the fixed flag: tares are still fixed here, yet the
    // focus goes to the container and not to the dialog.
    t.painelRecipiente = true;
    EXPECT_EQ(taras::SpeedButton2Click(e, t, true).foco, FocoTara::Recipiente);
}

namespace {

// A change of the piece counter: novo is the requested count, lidas the labels already read and
// esperadas the count in force before the change.
struct SpinCase {
    const char* name;
    int novo, lidas, esperadas;
    FormaEntrada forma;
    bool checkBox2;
    int pecas, esperadasDepois;
    bool completa, erroUSB, recusa;
};

} // namespace

TEST_F(SelecaoTest, SpinGancheiraChange)
{
    // A count below the labels read is refused and the earlier 4 comes back, since 3 labels cannot
    // belong to 2 pieces. Exactly 3 is allowed and completes the hook rack at once, because
    // nothing is left to read. A refusal raises erroUSB only in Leitor mode with checkBox2 on; the
    // second and third rows each break one of those conditions.
    const SpinCase casos[] = {
        {"abaixo das lidas com leitor de teclado", 2, 3, 4, FormaEntrada::Leitor, true, 4, 4, false, true,
         true},
        {"abaixo das lidas sem F12", 2, 3, 4, FormaEntrada::LeitorBalanca, false, 4, 4, false, false, true},
        {"abaixo das lidas em modo Balanca", 2, 3, 4, FormaEntrada::Balanca, true, 4, 4, false, false, true},
        {"aumenta", 5, 3, 4, FormaEntrada::Leitor, true, 5, 5, false, false, false},
        {"igual as lidas completa a gancheira", 3, 3, 4, FormaEntrada::Leitor, true, 3, 3, true, false,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        EstadoEstacao e;
        e.forma = c.forma;
        const auto r =
            taras::SpinGancheiraChange(e, c.novo, c.lidas, c.esperadas, c.checkBox2, QStringLiteral("L"));
        EXPECT_EQ(r.pecas, c.pecas);
        EXPECT_EQ(r.esperadas, c.esperadasDepois);
        EXPECT_EQ(r.completa, c.completa);
        EXPECT_EQ(e.erroUSB, c.erroUSB);
        EXPECT_EQ(r.decisao.aceita, !c.recusa);
        if (c.recusa) {
            ASSERT_EQ(r.decisao.avisos.size(), 1u);
            // Both numbers in the text are the labels read, 3, and not the 4 expected: the minimum
            // follows what was already scanned.
            EXPECT_EQ(r.decisao.avisos[0].texto,
                      QStringLiteral(
                          "Existem 3 Etiquetas da Rastreabilidade lidas!\nA quantidade mínima deve ser 3!"));
            EXPECT_EQ(r.decisao.avisos[0].fonte, 25);
        }
    }
}
