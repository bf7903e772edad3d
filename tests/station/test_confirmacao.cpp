/*
 * Drives the confirmation of a weighing from its first checks to the rows and labels it leaves.
 * Tests usually call plana for an entry mode, change the shared estado, contexto, dados and
 * entrada, and then call iniciarConfirmacao for the opening checks, gravar for the recording, or
 * both. A refusal is judged twice: by the windows, sound and flags in the result, and by the data,
 * mostly through a checksum taken before and compared after. Label tests point the printer port at
 * a file or a local TCP socket and read back what came out. State set by one call carries into the
 * next, so the order of calls within a test matters.
 */
#include "tests/station/ConfirmacaoFixture.h"

#include "frame/DbHelpers.h"
#include "labels/LayoutsEstacao.h"
#include "station/confirmacao/ConfirmacaoPeca.h"
#include "station/estacao/Milesimos.h"
#include "tests/support/Esperar.h"
#include "tests/support/IdasEVoltas.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace confirmacaotest {
namespace {

// The texts, sizes and window kinds of a decision, as one line each.
QStringList vistos(const std::vector<Decisao>& decisoes) {
    // The list is flat, so it does not tell one decision with two windows from two decisions with
    // one each. Tests that care about the split check decisoes.size() as well. An empty list means
    // that no window was asked for, even if there were decisions.
    QStringList r;
    for (const Decisao& d : decisoes)
        for (const Aviso& a : d.avisos)
            r << QStringLiteral("%1|%2|%3").arg(int(a.janela)).arg(a.texto).arg(a.fonte);
    return r;
}

// Builds the expected counterpart of a vistos line. The two formats must stay identical, because
// tests compare the whole strings; a field added to one has to be added to the other.
QString linhaAviso(Aviso::Janela janela, const QString& texto, int fonte) {
    return QStringLiteral("%1|%2|%3").arg(int(janela)).arg(texto).arg(fonte);
}

// The split works on whole thousandths, so no gram is lost to rounding: the pieces always add up
// to the total.
TEST(ConfirmacaoPecas, PesoDivididoEmMilesimosComRestoNaUltima) {
    struct Caso {
        qint64 total;
        int pecas;
        std::vector<qint64> esperado;
    };
    // 10000 over 3 gives 3333 to each of the first two and 10000 - 6666 = 3334 to the last. One
    // gram over 2 gives 0 and 1, so a piece may come out with no weight here; the recording
    // refuses that later. Zero pieces counts as one piece holding the whole weight.
    const Caso casos[] = {
        {10000, 3, {3333, 3333, 3334}}, {16005, 1, {16005}}, {1, 2, {0, 1}},
        {300, 3, {100, 100, 100}},      {5, 0, {5}},
    };
    for (const Caso& c : casos) {
        const Pecas p = dividirPeso(c.total, c.pecas);
        // Stops here on a wrong count, because the loop below uses p.quantidade to index esperado.
        ASSERT_EQ(size_t(p.quantidade), c.esperado.size());
        // pesoDa numbers the pieces from 1, while the expected vector starts at 0.
        for (int i = 1; i <= p.quantidade; ++i)
            EXPECT_EQ(p.pesoDa(i), c.esperado[size_t(i - 1)]) << c.total << "/" << c.pecas << " piece " << i;
    }
    // 0.3 kg typed as a binary fraction still weighs 300 g.
    EXPECT_EQ(dividirPeso(emMilesimos(0.3), 1).pesoDa(1), 300);
}

// The recording books a weighing by the start of the production day (given only with yield
// control): korvo_desossa.data_movimento over the server's time.
TEST_F(ConfirmacaoTest, DataMovimentoPeloInicioDoDiaDeProducao) {
    // A fixed date makes the expected days independent of when the test runs: a time before the
    // start must land on 14 December, any other on the 15th.
    const QDate hoje(2026, 12, 15);
    struct Caso {
        QString inicio;
        QTime hora;
        QDate dia;
    };
    const QString seis = QStringLiteral("06:00");
    // With a start of 06:00, 05:59:30 still belongs to the day before and 06:00 exactly already
    // belongs to the new day. Without a start there is no shift, even at 01:00. The null QString
    // goes to the server as a null and the empty one as empty text, so both ways of having no
    // start are covered.
    const Caso casos[] = {
        {seis, QTime(5, 59, 30), hoje.addDays(-1)},
        {seis, QTime(6, 0), hoje},
        {seis, QTime(23, 0), hoje},
        {QString(), QTime(5, 0), hoje},
        {QStringLiteral(""), QTime(1, 0), hoje},
    };
    for (const Caso& c : casos) {
        const QDateTime r =
            db::selectValue(
                QStringLiteral("SELECT korvo_desossa.data_movimento(:AGORA, :INICIO)"),
                {{QStringLiteral("AGORA"), QDateTime(hoje, c.hora)},
                 {QStringLiteral("INICIO"), c.inicio.isNull() ? db::Value() : db::Value(c.inicio)}})
                .asDateTime();
        EXPECT_EQ(r.date(), c.dia) << c.hora.toString().toStdString();
        // Only the date may move; the time of the weighing is kept as given.
        EXPECT_EQ(r.time(), c.hora);
    }
}

// The first checks: each refusal's texts, sizes and sound, and nothing written.
TEST_F(ConfirmacaoTest, RecusasDasVerificacoes) {
    // preparo is SQL handed to emCaso for the case, and ajuste spoils one aspect of the entry or
    // state after base has filled it. An empty texto stands for a refusal that shows no window.
    struct Caso {
        const char* nome;
        const char* preparo;
        std::function<void(EntradaConfirmacao&, EstadoEstacao&)> ajuste;
        QString texto;
        int fonte;
        bool vErro;
    };
    // Fills an entry that meets the checks, so that each case is refused for the single thing it
    // changes. A new check in iniciarConfirmacao may need its field filled here, or these cases
    // will start to report the wrong refusal.
    const auto base = [](EntradaConfirmacao& e) {
        e.edit3 = QStringLiteral("100");
        e.confirmaHabilitado = true;
        e.forma = FormaEntrada::Manual;
        e.pesagemAberta = true;
    };
    const std::vector<Caso> casos = {
        {"concluded order",
         "UPDATE korvo_pcp.tabela_pcp SET situacao = 'C'",
         {},
         QStringLiteral("Operação não Permitida! Ordem de Produção já conclúida! "),
         27,
         true},
        {"label not read", "",
         [](EntradaConfirmacao& e, EstadoEstacao&) {
             e.panelEtiquetaVisivel = true;
             e.edit6Focavel = true;
         },
         QStringLiteral(
             "Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! "),
         27, true},
        {"reader and scale without a tracked label", "",
         [](EntradaConfirmacao& e, EstadoEstacao&) { e.forma = FormaEntrada::LeitorBalanca; },
         QStringLiteral("É necessário informar o codigo de barras de rastreabilidade para a forma entrada "
                        "Leitor/Balança!"),
         27, true},
        {"composite label outside reader and scale", "",
         [](EntradaConfirmacao&, EstadoEstacao& s) { s.LeuProdutoCompostoBalanca = true; },
         QStringLiteral(
             "É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com "
             "produto composto!"),
         27, true},
        {"no product", "", [](EntradaConfirmacao& e, EstadoEstacao&) { e.edit3 = QStringLiteral("  "); },
         QStringLiteral("É necessário informar o produto!"), 27, true},
        {"no entry mode", "", [](EntradaConfirmacao& e, EstadoEstacao&) { e.forma.reset(); },
         QStringLiteral("Informe a \"Forma de Entrada\" para continuar !"), 20, true},
        {"protocol 1 without an open weighing", "",
         [](EntradaConfirmacao& e, EstadoEstacao&) {
             // base leaves the weighing open, so this case has to close it as well as turn the
             // protocol on.
             e.protocoloPrix = true;
             e.pesagemAberta = false;
         },
         QStringLiteral("É Necessário abrir a pesagem! "), 27, true},
        {"disabled confirm button", "",
         [](EntradaConfirmacao& e, EstadoEstacao&) { e.confirmaHabilitado = false; }, QString(), 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Declared outside the lambda because the assertions on it run after emCaso has returned.
        InicioConfirmacao r;
        const bool igual = emCaso(QString::fromUtf8(c.preparo), [&] {
            plana(FormaEntrada::Manual);
            EntradaConfirmacao e;
            base(e);
            // Cases that rely only on their SQL have an empty std::function, and calling one
            // throws std::bad_function_call.
            if (c.ajuste)
                c.ajuste(e, estado);
            ValidacaoEtiqueta v = validacao();
            r = iniciarConfirmacao(estado, contexto, dados, v, e);
        });
        EXPECT_TRUE(igual);
        EXPECT_FALSE(r.decisao.aceita);
        EXPECT_EQ(estado.v_erro, c.vErro);
        // A disabled button is refused silently: no window, no sound, and v_erro stays false. The
        // case ends here because the checks below need a window to look at.
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(r.decisao.avisos.empty());
            EXPECT_EQ(r.decisao.som, Decisao::Som::Nenhum);
            continue;
        }
        // Must be an ASSERT: avisos[0] is read right after it.
        ASSERT_EQ(r.decisao.avisos.size(), 1u);
        EXPECT_EQ(r.decisao.avisos[0].texto, c.texto);
        EXPECT_EQ(r.decisao.avisos[0].fonte, c.fonte);
        EXPECT_EQ(r.decisao.som, Decisao::Som::Erro);
    }
}

// Acceptance sets PermiteGravar, the flag that a weight outside the limits takes back during the
// recording, as PesoForaDosLimitesRenovaONumeroEGuardaOTextoDoRegistro shows.
TEST_F(ConfirmacaoTest, VerificacoesAceitasSeguemParaAGravacao) {
    EntradaConfirmacao e;
    e.edit3 = QStringLiteral("100");
    e.confirmaHabilitado = true;
    e.forma = FormaEntrada::Manual;
    ValidacaoEtiqueta v = validacao();
    const InicioConfirmacao r = iniciarConfirmacao(estado, contexto, dados, v, e);
    EXPECT_TRUE(r.decisao.aceita);
    EXPECT_TRUE(estado.PermiteGravar);
    EXPECT_FALSE(estado.v_erro);
}

// The family check at the start: a product whose material the entry's family holds, or an entry
// without a family, goes on; any other product is refused with the family's text.
TEST_F(ConfirmacaoTest, ProdutoDaFamiliaDaEntrada) {
    // Product 100 gets material 70, which family 7 holds. Product 200 gets material 71, which no
    // row inserted here ties to the family, so it is the one refused.
    sql(QStringLiteral(R"(
UPDATE korvo_ven.produto SET codigo_material = 70 WHERE codigo_produto = '100';
UPDATE korvo_ven.produto SET codigo_material = 71 WHERE codigo_produto = '200';
INSERT INTO korvo_pcp.familia (id_familia, descricao) VALUES (7, 'CORTES');
INSERT INTO korvo_pcp.familia_materia_prima (id_familia, codigo_material) VALUES (7, 70);
)"));
    struct Caso {
        const char* produto;
        db::Value familia;
        bool aceita;
    };
    // " 100 " must pass like "100", so the product is trimmed before it is looked up. The last row
    // sends the product that was refused two rows earlier with a null family and expects it to
    // pass: without a family there is nothing to check against.
    const Caso casos[] = {
        {"100", 7, true},  {" 100 ", 7, true},         {"200", 7, false},
        {"999", 7, false}, {"200", db::Value(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.produto);
        plana(FormaEntrada::Manual);
        // In version 1 the start makes the family check itself. In version 2 it leaves the product
        // to the recording, which RendimentoPelaFamiliaDaEntrada relies on.
        estado.versaoControleEstoque = 1;
        contexto.item.definir(QStringLiteral("ID_FAMILIA"), c.familia);
        contexto.item.definir(QStringLiteral("DESC_FAMILIA"), QStringLiteral("CORTES"));
        EntradaConfirmacao e;
        e.edit3 = QString::fromLatin1(c.produto);
        e.confirmaHabilitado = true;
        e.forma = FormaEntrada::Manual;
        ValidacaoEtiqueta v = validacao();
        const InicioConfirmacao r = iniciarConfirmacao(estado, contexto, dados, v, e);
        EXPECT_EQ(r.decisao.aceita, c.aceita);
        EXPECT_EQ(estado.v_erro, !c.aceita);
        if (!c.aceita) {
            ASSERT_EQ(r.decisao.avisos.size(), 1u);
            // The message carries the trimmed product code, not the text as typed.
            EXPECT_EQ(r.decisao.avisos[0].texto, QStringLiteral("O Produto %1 não pertence à Família CORTES")
                                                     .arg(QString::fromLatin1(c.produto).trimmed()));
            EXPECT_EQ(r.decisao.avisos[0].fonte, 27);
        }
    }
}

// A refusal's log row met inside a transaction waits for the transaction's end, whether it
// commits or rolls back, and is written then, after the rows already waiting; outside a
// transaction it is written at once.
TEST_F(ConfirmacaoTest, RegistroDoLogSobreviveAoFimDaTransacao) {
    // string_agg gives null over no rows; coalesce turns that into empty text, so an empty table
    // compares equal to an empty QString. Ordering by id makes the result show the order in which
    // the rows were written.
    const auto registros = [&] {
        return adminValue(QStringLiteral("SELECT coalesce(string_agg(descricao, ',' ORDER BY "
                                         "id_pesagem_desossa_log), '') FROM korvo_pec.pesagem_desossa_log"))
            .asString();
    };
    const auto log = [](const char* texto) {
        return confirmacao::sql::LogPesagem{0, QDate::currentDate(), QStringLiteral("POSTGRES"),
                                            QString::fromLatin1(texto), 1001};
    };
    // The transactions below are opened on the registry's connection, so that the log calls find
    // themselves inside one.
    db::Connection& conexao = *db::registry::get();
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "commit" : "rollback");
        sql(QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa_log"));
        {
            // Without a commit the transaction rolls back when laco goes out of scope at the end
            // of this block. The rollback round depends on that, so the block's braces are part of
            // the test.
            db::Transaction laco(conexao);
            gravarLogPesagem(estado, log("A"));
            gravarLogPesagem(estado, log("B"));
            // Asking for the waiting rows to be written while the transaction is still open must
            // do nothing: both stay queued, since rows written now would vanish with a rollback.
            gravarLogsPendentes(estado);
            EXPECT_EQ(estado.logsPendentes.size(), 2u);
            if (confirma)
                laco.commit();
        }
        // The end of the transaction does not write the rows by itself. They reach the table only
        // with the next gravarLogsPendentes, in the order A, B.
        EXPECT_EQ(registros(), QString());
        gravarLogsPendentes(estado);
        EXPECT_EQ(registros(), QStringLiteral("A,B"));
        EXPECT_TRUE(estado.logsPendentes.empty());
    }
    sql(QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa_log"));
    {
        // Here no call flushes the queue explicitly. A is left waiting by the rollback, and
        // logging B outside a transaction has to write A first; otherwise the log would read B,A.
        db::Transaction laco(conexao);
        gravarLogPesagem(estado, log("A"));
    }
    gravarLogPesagem(estado, log("B"));
    EXPECT_EQ(registros(), QStringLiteral("A,B"));
    EXPECT_TRUE(estado.logsPendentes.empty());
}

// Refusals of the weight and the preparation: nothing written, the right window.
TEST_F(ConfirmacaoTest, RecusasDoPesoNadaGravam) {
    // visto is the single line that vistos must return, and f1 tells whether the window should
    // press F1 after the refusal.
    struct Caso {
        const char* nome;
        FormaEntrada forma;
        double peso;
        std::function<void(EstadoEstacao&, DadosEstacao&, EntradaGravacao&)> ajuste;
        QString visto;
        bool f1;
    };
    // The messages round to two decimals while the limits are compared more finely: 4.999 is
    // refused although the text reads 5.00 below 5.00, and 12.001 although it reads 12.00 above
    // 12.00. The odd texts are therefore the expected ones.
    const std::vector<Caso> casos = {
        {"0.001 below the minimum",
         FormaEntrada::Balanca,
         4.999,
         {},
         linhaAviso(Aviso::Janela::Recusa,
                    QStringLiteral("Peso Inválido !!! 5.00 abaixo do peso mínimo 5.00"), 16),
         true},
        {"0.001 above the maximum",
         FormaEntrada::Balanca,
         12.001,
         {},
         linhaAviso(Aviso::Janela::Recusa,
                    QStringLiteral("Peso Inválido !!! 12.00 acima do peso máximo 12.00"), 16),
         true},
        {"pieces exhausted", FormaEntrada::Manual, 10,
         [](EstadoEstacao&, DadosEstacao& d, EntradaGravacao& e) {
             // With this parameter on, a remaining count of zero is enough to refuse the piece.
             d.parametros.definir(QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP"), 1);
             e.qtdeRestanteProduto = 0;
         },
         linhaAviso(Aviso::Janela::Mensagem,
                    QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! "), 27),
         false},
        {"a piece without a gram", FormaEntrada::Manual, 0.001,
         [](EstadoEstacao&, DadosEstacao&, EntradaGravacao& e) {
             // 0.001 kg is one thousandth, and dividirPeso would split it over two pieces as 0 and
             // 1. The first piece would be recorded without weight, so the whole confirmation is
             // refused.
             e.qtdManualVisivel = true;
             e.qtdManual = 2;
         },
         linhaAviso(Aviso::Janela::Mensagem,
                    QStringLiteral("Peso inválido! Cada peça precisa pesar pelo menos 0,001 kg."), 27),
         false},
        {"yield control without a lot", FormaEntrada::Manual, 10,
         [](EstadoEstacao& s, DadosEstacao&, EntradaGravacao&) { s.utiliza_rendimento = 1; },
         linhaAviso(Aviso::Janela::Recusa, QStringLiteral("É necessário informar o Lote!!!"), 20), true},
        {"negative hook tare", FormaEntrada::Manual, 10,
         [](EstadoEstacao&, DadosEstacao&, EntradaGravacao& e) { e.peca.taraGancheira = -1; },
         linhaAviso(Aviso::Janela::Confirmacao,
                    QStringLiteral("Valor da tara gancheira não pode ser menor que zero!"), 20),
         false},
        {"negative trolley tare", FormaEntrada::Manual, 10,
         [](EstadoEstacao&, DadosEstacao&, EntradaGravacao& e) { e.peca.taraCarretilha = -0.5; },
         linhaAviso(Aviso::Janela::Confirmacao,
                    QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"), 20),
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ResultadoGravacao r;
        const bool igual = emCaso(QString(), [&] {
            plana(c.forma);
            // Scale weighings take Peso_Gravar and typed ones take pesoDigitado. Setting both lets
            // a single peso serve either mode.
            estado.Peso_Gravar = c.peso;
            entrada.pesoDigitado = c.peso;
            if (c.ajuste)
                c.ajuste(estado, dados, entrada);
            r = gravar();
        });
        EXPECT_TRUE(igual);
        EXPECT_TRUE(estado.v_erro);
        // Compares the full list, so a second window after the refusal would fail the case too.
        EXPECT_EQ(vistos(r.decisoes), QStringList{c.visto});
        // In these cases F1 goes with the Recusa window, and the Mensagem and Confirmacao windows
        // leave it alone.
        EXPECT_EQ(r.pressionarF1, c.f1);
        EXPECT_FALSE(r.somOk);
        EXPECT_FALSE(r.pesoConfirmado);
    }
}

// Yield control: the entry's family, as the start read it for the product, decides at the
// recording too; a product outside it is refused (F1 pressed) and nothing is written.
TEST_F(ConfirmacaoTest, RendimentoPelaFamiliaDaEntrada) {
    // Product 100 has material 70, which belongs to family 7 and not to family 8. The company and
    // species rows match codigoEmpresa and especie set in the loop, and the user row below names
    // the database user, so the two rounds differ only in the family.
    sql(QStringLiteral(R"(
UPDATE korvo_ven.produto SET codigo_material = 70 WHERE codigo_produto = '100';
UPDATE korvo_pcp.parametro_lote SET codigo_empresa = 1;
INSERT INTO korvo_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado) VALUES (1, 1);
INSERT INTO korvo_pcp.familia (id_familia, descricao) VALUES (7, 'CORTES'), (8, 'MIUDOS');
INSERT INTO korvo_pcp.familia_materia_prima (id_familia, codigo_material) VALUES (7, 70), (8, 71);
)"));
    sql(QStringLiteral(
            "INSERT INTO korvo_pcp.parametro_lote_usuario (id_parametro_lote, usuario) VALUES (1, :U)"),
        {{QStringLiteral("U"), db::Value(desossa::UsuarioBanco())}});
    // Family 7 has to come first: its round records the 10.000 that the refused round must find
    // unchanged and alone.
    for (const int familia : {7, 8}) {
        SCOPED_TRACE(familia);
        plana(FormaEntrada::Manual);
        // Stock version 2: the start's family check leaves the product to the recording's.
        estado.versaoControleEstoque = 2;
        estado.utiliza_rendimento = 1;
        estado.id_parametro_lote = 1;
        dados.codigoEmpresa = 1;
        contexto.item.definir(QStringLiteral("ID_FAMILIA"), familia);
        contexto.item.definir(QStringLiteral("DESC_FAMILIA"),
                              familia == 7 ? QStringLiteral("CORTES") : QStringLiteral("MIUDOS"));
        entrada.lote = QStringLiteral("L001");
        entrada.peca.especie = 1;
        entrada.pesoDigitado = 10;
        EntradaConfirmacao e;
        e.edit3 = entrada.produto;
        e.confirmaHabilitado = true;
        e.forma = FormaEntrada::Manual;
        ValidacaoEtiqueta v = validacao();
        // The start has to accept both families. That proves the refusal of family 8 comes from
        // gravar, and an ASSERT is used because gravar works on the state left by this call.
        ASSERT_TRUE(iniciarConfirmacao(estado, contexto, dados, v, e).decisao.aceita);
        const ResultadoGravacao r = gravar();
        if (familia == 7) {
            EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistos(r.decisoes).join(u'\n').toStdString();
            EXPECT_EQ(pesos(), QStringLiteral("10.000"));
            continue;
        }
        // Desfeita marks a recording that was begun and undone; a weight outside the limits ends
        // as NaoGravada instead.
        EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Desfeita);
        EXPECT_EQ(vistos(r.decisoes),
                  QStringList{linhaAviso(
                      Aviso::Janela::Recusa,
                      QStringLiteral("Produto não permitido porque não pertence à Família MIUDOS!"), 12)})
            << vistos(r.decisoes).join(u'\n').toStdString();
        EXPECT_TRUE(r.pressionarF1);
        EXPECT_EQ(pesos(), QStringLiteral("10.000"));
    }
}

// The order already holds a weighing with number 7, while the station still believes the next
// number is 1, as if another station had recorded in between. The refusal must refresh the number
// to 7 + 1 = 8 even though nothing is recorded.
TEST_F(ConfirmacaoTest, PesoForaDosLimitesRenovaONumeroEGuardaOTextoDoRegistro) {
    sql(QStringLiteral(
        "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero) "
        "VALUES (90, 1001, 10, 7)"));
    plana(FormaEntrada::Balanca);
    estado.numero_carcaca = 1;
    estado.Peso_Gravar = 4.999;
    const ResultadoGravacao r = gravar();
    EXPECT_EQ(r.fim, ResultadoGravacao::Fim::NaoGravada);
    EXPECT_TRUE(r.fechar);
    EXPECT_FALSE(r.somOk);
    EXPECT_FALSE(estado.PermiteGravar);
    EXPECT_EQ(estado.numero_carcaca, 8);
    ASSERT_EQ(r.decisoes.size(), 1u);
    EXPECT_TRUE(r.decisoes[0].log.startsWith(QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: ")));
    // The log text still carries number 1, so it is composed with the number in force at the
    // weighing and not with the renewed one. Only its start and end are compared because the
    // weighing id in the middle varies.
    EXPECT_TRUE(r.decisoes[0].log.endsWith(QStringLiteral(" NÚMERO: 1 PESO: 4.999 ")));
    EXPECT_EQ(estado.Mensagem, r.decisoes[0].log);
    EXPECT_EQ(pesos(), QStringLiteral("10.000"));
}

// Both limits are inclusive: 5.0 and 12.0 pass on the scale.
TEST_F(ConfirmacaoTest, PesosNosLimitesSaoGravados) {
    for (double peso : {5.0, 12.0, 16.005}) {
        SCOPED_TRACE(peso);
        // 16.005 exceeds the maximum of 12 and is recorded because it is typed: the range refuses
        // scale weights, not manual ones.
        plana(peso > 12 ? FormaEntrada::Manual : FormaEntrada::Balanca);
        estado.Peso_Gravar = peso;
        entrada.pesoDigitado = peso;
        const ResultadoGravacao r = gravar();
        EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistos(r.decisoes).join(u';').toStdString();
        EXPECT_TRUE(r.somOk);
        EXPECT_TRUE(r.pesoConfirmado);
        // A recording clears Nova_Pesagem, which is what blocks a second confirmation of the same
        // weight in F5ComOMesmoPesoNadaGrava.
        EXPECT_FALSE(estado.Nova_Pesagem);
    }
    EXPECT_EQ(pesos(), QStringLiteral("5.000 12.000 16.005"));
    // Read in number order, the entry modes show two scale weighings followed by a typed one.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT string_agg(forma_entrada, '' ORDER BY numero) FROM "
                                        "korvo_pec.pesagem_desossa"))
                  .asString(),
              QStringLiteral("BBM"));
}

// A hook rack with three pieces becomes three weighings with numbers of their own, 1 to 3, and
// numero_carcaca ends at the next free one, 4. The remainder of the division goes to the last:
// 3.333 + 3.333 + 3.334 = 10.000.
TEST_F(ConfirmacaoTest, DezQuilosEmTresPecas) {
    entrada.gancheira = true;
    entrada.pecasGancheira = 3;
    entrada.pesoDigitado = 10;
    const ResultadoGravacao r = gravar();
    EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Gravada);
    EXPECT_EQ(pesos(), QStringLiteral("3.333 3.333 3.334"));
    EXPECT_EQ(adminValue(QStringLiteral("SELECT string_agg(numero::text, ' ' ORDER BY numero) FROM "
                                        "korvo_pec.pesagem_desossa"))
                  .asString(),
              QStringLiteral("1 2 3"));
    EXPECT_EQ(estado.numero_carcaca, 4);
}

TEST_F(ConfirmacaoTest, F5ComOMesmoPesoNadaGrava) {
    // plana is deliberately not called between the two recordings: calling it would prepare a
    // fresh weighing and hide the state that the second F5 must meet.
    plana(FormaEntrada::Balanca);
    estado.Peso_Gravar = 10;
    ASSERT_EQ(gravar().fim, ResultadoGravacao::Fim::Gravada);
    // The scale has not come back to zero: Nova_Pesagem stays false.
    estado.Peso_Gravar = 10;
    // The repeated F5 is ignored without any decision, so the operator sees no window and the
    // table keeps a single row.
    const ResultadoGravacao r = gravar();
    EXPECT_EQ(r.fim, ResultadoGravacao::Fim::NaoGravada);
    EXPECT_TRUE(r.decisoes.empty());
    EXPECT_EQ(pesos(), QStringLiteral("10.000"));
    // The window keeps F5 disabled after a recording outside typed weighing and protocol 1.
    plana(FormaEntrada::Balanca);
    estado.Peso_Gravar = 11;
    EXPECT_FALSE(gravar().confirmaHabilitado);
}

// A box consumed by the first piece cannot be consumed by the second: the server refuses it
// and the confirmation leaves nothing, not half a box.
// A server error at the second piece of a box (a trigger of the test stands in for any failure).
const char* const kRecusaSegundaPeca = R"(
CREATE FUNCTION public.recusa_segunda_peca() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM korvo_pec.pesagem_desossa WHERE id_lote_entrada = NEW.id_lote_entrada) THEN
        RAISE EXCEPTION 'segunda peça recusada';
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER recusa_segunda_peca BEFORE INSERT ON korvo_pec.pesagem_desossa
    FOR EACH ROW EXECUTE FUNCTION public.recusa_segunda_peca();
)";

TEST_F(ConfirmacaoTest, CaixaRecusadaNaSegundaPecaNaoDeixaNada) {
    // The BEFORE INSERT trigger runs in the recording's own transaction and sees the piece already
    // inserted there. The first piece of lot 9001 finds no row and passes; the second finds the
    // first and raises.
    sql(QString::fromUtf8(kRecusaSegundaPeca));
    entrada.qtdManualVisivel = true;
    entrada.qtdManual = 2;
    entrada.pesoDigitado = 10;
    estado.id_lote_entrada = 9001;
    // Taken after the trigger and the entry are in place, so that any difference later can only
    // come from gravar.
    const QString antes = checksum();
    const ResultadoGravacao r = gravar();
    EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Desfeita);
    EXPECT_EQ(checksum(), antes);
    ASSERT_EQ(r.decisoes.size(), 1u);
    ASSERT_EQ(r.decisoes[0].avisos.size(), 1u);
    EXPECT_EQ(r.decisoes[0].avisos[0].janela, Aviso::Janela::ErroProcesso);
    // The server's own message comes first and is not fixed here; only the closing text, which the
    // confirmation adds after a carriage return, is compared.
    EXPECT_TRUE(r.decisoes[0].avisos[0].texto.endsWith(
        QStringLiteral("\rProblemas ao confirmar processo. Processo cancelado!")));
    EXPECT_FALSE(r.somOk);
    EXPECT_FALSE(r.pesoConfirmado);
    EXPECT_TRUE(r.fechar);
    EXPECT_TRUE(estado.v_erro);
}

// Several pieces of one box all record and all consume that box.
TEST_F(ConfirmacaoTest, PecasDeUmaCaixaConsomemACaixa) {
    // The same entry as a refused box, without the trigger and with three pieces: sharing a box
    // among pieces of one confirmation is allowed, although a box consumed by an earlier
    // confirmation is refused.
    entrada.qtdManualVisivel = true;
    entrada.qtdManual = 3;
    entrada.pesoDigitado = 10;
    estado.id_lote_entrada = 9001;
    const ResultadoGravacao r = gravar();
    ASSERT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistos(r.decisoes).join(u';').toStdString();
    EXPECT_EQ(pesos(), QStringLiteral("3.333 3.333 3.334"));
    EXPECT_EQ(adminValue(QStringLiteral(
                             "SELECT count(*) || '|' || min(id_lote_entrada) FROM korvo_pec.pesagem_desossa "
                             "WHERE id_ordem_producao = 1001"))
                  .asString(),
              QStringLiteral("3|9001"));
    // cancelado = 1 is the mark of a consumed box. CaixaConsumidaAposALeituraNadaGravaNemImprime
    // sets it by hand to play the part of another station.
    EXPECT_EQ(adminValue(
                  QStringLiteral("SELECT cancelado FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 9001"))
                  .asInteger(),
              1);
}

TEST_F(ConfirmacaoTest, EtiquetaDaCaixaImpressaNaTransacao) {
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
    imprimirNaLinha(arquivo);
    entrada.pesoDigitado = 16.005;
    const ResultadoGravacao r = gravar();
    ASSERT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistos(r.decisoes).join(u';').toStdString();
    // The line's label carries the number and the weight of the piece just recorded, each on its
    // own line, so it must have been read after the insert.
    EXPECT_EQ(lerArquivo(arquivo), QStringLiteral("1\r\n16.005\r\n"));
    EXPECT_EQ(pesos(), QStringLiteral("16.005"));
}

TEST_F(ConfirmacaoTest, EtiquetaNumaPortaTcp) {
    // listen without a port takes a free one, which serverPort gives back for the printer address
    // below.
    QTcpServer impressora;
    ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost));
    QByteArray recebido;
    QObject::connect(&impressora, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = impressora.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&recebido, s] { recebido += s->readAll(); });
    });
    imprimirNaLinha(QStringLiteral("tcp://127.0.0.1:%1").arg(impressora.serverPort()));
    entrada.pesoDigitado = 7.5;
    ASSERT_EQ(gravar().fim, ResultadoGravacao::Fim::Gravada);
    // The server lives in the test's own thread, so its slots run only when that thread processes
    // events. recebido cannot be trusted right after gravar returns; it has to be waited for.
    ASSERT_TRUE(testsupport::esperarAte([&] { return recebido.size() >= 9; }));
    EXPECT_EQ(recebido, QByteArray("1\r\n7.500\r\n"));
}

TEST_F(ConfirmacaoTest, ErroDeImpressaoNaoDeixaNada) {
    // The folder does not exist, so the file cannot be created and opening the port fails. This
    // must happen before the checksum is taken.
    imprimirNaLinha(pasta.filePath(QStringLiteral("nao/existe/etiqueta.prn")));
    entrada.pesoDigitado = 10;
    const QString antes = checksum();
    const ResultadoGravacao r = gravar();
    EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Desfeita);
    EXPECT_EQ(checksum(), antes);
    ASSERT_EQ(r.decisoes.size(), 1u);
    EXPECT_EQ(r.decisoes[0].avisos.at(0).janela, Aviso::Janela::ErroProcesso);
    EXPECT_TRUE(
        r.decisoes[0].avisos.at(0).texto.contains(QStringLiteral("Problemas ao abrir conexão com a porta")));
    EXPECT_FALSE(r.somOk);
    EXPECT_FALSE(r.pesoConfirmado);
}

// The destination label came out, then the line label was refused: the weighing is undone and
// the operator is told that the label that came out is void.
TEST_F(ConfirmacaoTest, EtiquetaDoDestinoSemValorQuandoADaLinhaFalha) {
    sql(QString::fromUtf8(kLayoutDestino));
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
    imprimirNaLinha(arquivo);
    // Makes the line's label the one that fails. The destination's label goes to the port first,
    // so by then it is already printed.
    contexto.linha.definir(QStringLiteral("ETIQUETA_ATIVA"), 0);
    entrada.pesoDigitado = 10;
    const QString antes = checksum();
    const ResultadoGravacao r = gravar();
    EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Desfeita);
    EXPECT_EQ(checksum(), antes);
    // A rollback takes back the rows but not the paper: the first label is still in the file, and
    // that is why the warning below has to reach the operator.
    EXPECT_TRUE(lerArquivo(arquivo).startsWith(QStringLiteral("DESTINO")));
    EXPECT_TRUE(vistos(r.decisoes).join(u';').contains(QStringLiteral("a etiqueta impressa não vale")))
        << vistos(r.decisoes).join(u';').toStdString();
    EXPECT_FALSE(r.somOk);
}

// The destination's label prints by its layout's active flag (the one the opening reads), not by
// the destination row's own.
TEST_F(ConfirmacaoTest, LayoutDoDestinoInativoPeloProprioLayout) {
    sql(QString::fromUtf8(kLayoutDestino));
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
    struct Caso {
        const char* nome;
        int layoutAtivo, destinoAtivo;
        bool gravada;
    };
    // The two flags are set against each other, so each case can pass only if the layout's flag
    // decides. With both equal, the test could not tell which one was read.
    const Caso casos[] = {
        {"inactive layout, active destination: refused, nothing printed", 0, 1, false},
        {"active layout, inactive destination row: printed", 1, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Writes both flags every time, since the values of the previous case stay in the tables.
        sql(QStringLiteral("UPDATE korvo_ven.layout_exp SET ativo = %1 WHERE id_layout_exp = 2;"
                           "UPDATE korvo_pec.destino_abate SET ativo = %2 WHERE id_destino_abate = 1")
                .arg(c.layoutAtivo)
                .arg(c.destinoAtivo));
        plana(FormaEntrada::Manual);
        entrada.pesoDigitado = 10;
        entrada.portaImpressora = arquivo;
        // Clears the file and the recorded messages, so that what the previous case left cannot
        // pass for this one's result.
        QFile::remove(arquivo);
        testsupport::recorder().clear();
        const QString antes = checksum();
        const ResultadoGravacao r = gravar();
        const QString vistas = vistos(r.decisoes).join(u';');
        if (c.gravada) {
            EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistas.toStdString();
            EXPECT_EQ(lerArquivo(arquivo), QStringLiteral("DESTINO\r\n"));
        } else {
            // Accepts any ending other than recorded; what matters is that the data is unchanged
            // and no file was created.
            EXPECT_NE(r.fim, ResultadoGravacao::Fim::Gravada) << vistas.toStdString();
            EXPECT_EQ(checksum(), antes);
            EXPECT_FALSE(QFile::exists(arquivo));
            // This refusal's text is taken from the test recorder and not from r.decisoes.
            EXPECT_EQ(testsupport::recorder().texts().value(0),
                      QStringLiteral("O Layout (2) encontra-se inativo! Por favor, verifique! "));
        }
    }
}

// Inside a hook rack's transaction the confirmation undoes only its own writes and marks the rack.
TEST_F(ConfirmacaoTest, DentroDoLacoDesfazSoAConfirmacao) {
    // The trigger is in place for both confirmations, but the first records a single piece and has
    // no earlier row to collide with.
    sql(QString::fromUtf8(kRecusaSegundaPeca));
    db::Connection& conexao = *db::registry::get();
    // The test owns this transaction, and DonoTransacao::Laco tells gravar so. gravar must then
    // neither commit nor roll back the whole, because the rack's other pieces live in it.
    db::Transaction laco(conexao);
    estado.lendo_gancheira = true;
    entrada.pesoDigitado = 10;
    ASSERT_EQ(gravar(DonoTransacao::Laco).fim, ResultadoGravacao::Fim::Gravada);
    EXPECT_TRUE(conexao.inTransaction());

    plana(FormaEntrada::Manual);
    estado.lendo_gancheira = true;
    entrada.qtdManualVisivel = true;
    entrada.qtdManual = 2;
    entrada.pesoDigitado = 10;
    // Two pieces of the same lot make the trigger raise at the second one, as in
    // CaixaRecusadaNaSegundaPecaNaoDeixaNada.
    estado.id_lote_entrada = 9002;
    EXPECT_EQ(gravar(DonoTransacao::Laco).fim, ResultadoGravacao::Fim::Desfeita);
    EXPECT_TRUE(estado.erroEtqGancheira);
    // PostgreSQL refuses further work in a transaction after an error until it is rolled back to a
    // savepoint. That this commit keeps the first weighing shows that gravar undid only its own
    // part and left the transaction usable.
    laco.commit();
    EXPECT_EQ(pesos(), QStringLiteral("10.000"));
}

} // namespace
} // namespace confirmacaotest

namespace confirmacaotest {
namespace {

// Mode Balança with a product quartered automatically: each piece gets its quarter and a new box
// numbered from SQ_NUMERO_CAIXA (line 10, company printed: "00000123010"), consumed by its weighing.
TEST_F(ConfirmacaoTest, QuarteioAutomaticoNaBalanca) {
    // setval makes the next value one higher: 122 yields box number 123, padded to 00000123 before
    // the suffix 010.
    sql(QStringLiteral(R"(
UPDATE korvo.config_korvo SET gerar_estoque_abate = 'X';
INSERT INTO korvo_pcp.regra_quarteio_automatico VALUES (100);
UPDATE korvo_pcp.linha_producao SET codigo_almoxarifado_producao = 1;
SELECT setval('korvo_pcp.sq_numero_caixa', 122);
SELECT setval('korvo_pcp.sq_quarteio', 100);
SELECT setval('korvo_pcp.sq_lote_entrada', 10000);
)"));
    // The order is loaded after the updates, so that the values they changed are the ones used by
    // the recording.
    carregar(1001);
    plana(FormaEntrada::Balanca);
    dados.parametroNumeroEtiqueta.definir(QStringLiteral("IMPRIME_EMPRESA"), 1);
    estado.Peso_Gravar = 10;
    const ResultadoGravacao r = gravar();
    ASSERT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistos(r.decisoes).join(u';').toStdString();
    // The last two fields compare ids, so t|t proves that the weighing and the quarter both point
    // to the new box. concat_ws skips nulls, so a missing link shortens the text and fails the
    // comparison. The 1 before them says that the box is already consumed.
    EXPECT_EQ(
        adminValue(QStringLiteral(
                       "SELECT concat_ws('|', L.numero_caixa, L.peso, L.origem, L.cancelado, "
                       "P.id_lote_entrada = L.id_lote_entrada, Q.id_lote_entrada = L.id_lote_entrada) "
                       "FROM korvo_pec.pesagem_desossa P JOIN korvo_pcp.lote_entrada L ON L.origem = 'QA' "
                       "JOIN korvo_pec.quarteio Q ON Q.id_quarteio = L.id_quarteio"))
            .asString(),
        QStringLiteral("00000123010|10.000|QA|1|t|t"));
}

} // namespace
} // namespace confirmacaotest

namespace confirmacaotest {
namespace {

// The box labels of kept layouts go in the round trip of the last piece's recording and read
// that piece in the same transaction: a confirmation that prints them takes as many round trips as
// one that prints nothing. A layout not kept yet reads its layout first, and every label of that
// confirmation prints on its own.
TEST_F(ConfirmacaoTest, EtiquetasDaCaixaNaIdaEVoltaDaGravacao) {
    sql(QString::fromUtf8(kLayoutDestino));
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
    imprimirNaLinha(arquivo);
    // Kept layouts outlive a recording, so whatever was kept earlier is forgotten here; the first
    // case needs a layout that still has to be read.
    desossa::labels::esquecerLayoutsEstacao();
    // Records one confirmation with the chosen labels switched on and returns its database round
    // trips. The name hides the helper it calls, which is why that call is qualified.
    const auto idasEVoltas = [&](int pecas, bool linha, bool destino) {
        plana(FormaEntrada::Manual);
        entrada.qtdManualVisivel = true;
        entrada.qtdManual = pecas;
        entrada.pesoDigitado = 10;
        entrada.portaImpressora = arquivo;
        contexto.linha.definir(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"), linha ? 1 : 0);
        sql(QStringLiteral(
                "UPDATE korvo_pec.destino_abate SET imprime_etiqueta = %1 WHERE id_destino_abate = 1")
                .arg(destino ? 1 : 0));
        QFile::remove(arquivo);
        ResultadoGravacao r;
        // Only gravar is counted. The preparation and the updates above run outside the counter.
        const int n = testsupport::idasEVoltas(*db::registry::get(), [&] { r = gravar(); });
        EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistos(r.decisoes).join(u';').toStdString();
        return n;
    };
    struct Caso {
        const char* nome;
        int pecas;
        bool linha, destino;
        int aMais;
    };
    // The order of the cases is part of the test: the first leaves the line's layout kept for the
    // next two, and the fourth leaves the destination's kept for the rest. In the fourth, 3 is the
    // destination's layout, data statement and label, and 1 is the line's label, which has a kept
    // layout but still prints on its own.
    const Caso casos[] = {
        {"line layout not kept: layout, data statement and label on their own", 1, true, false, 3},
        {"line layout kept", 1, true, false, 0},
        {"three pieces: the label goes with the last", 3, true, false, 0},
        {"destination layout not kept: both labels on their own", 1, true, true, 3 + 1},
        {"destination layout kept", 1, false, true, 0},
        {"destination and line layouts kept", 1, true, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Measured anew for every case with both labels off, so that aMais counts the labels' cost
        // and not that of the number of pieces.
        const int semEtiqueta = idasEVoltas(c.pecas, false, false);
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_EQ(idasEVoltas(c.pecas, c.linha, c.destino), semEtiqueta + c.aMais);
        // Each label rewrites the file. When both print, only the line's label is left to read, so
        // the destination's text is looked for just when it prints alone.
        if (!c.linha) {
            EXPECT_EQ(lerArquivo(arquivo), QStringLiteral("DESTINO\r\n"));
            continue;
        }
        // The line's label comes out last: the newest weighing of the item, the last piece of this
        // confirmation.
        EXPECT_EQ(
            lerArquivo(arquivo),
            adminValue(QStringLiteral("SELECT numero || chr(13) || chr(10) || peso || chr(13) || chr(10) "
                                      "FROM korvo_pec.pesagem_desossa WHERE id_ordem_producao = 1001 "
                                      "ORDER BY numero DESC LIMIT 1"))
                .asString());
    }
}

// With the layout kept the label's statement goes with the recording and the port is opened only
// afterwards: a port that cannot be opened still undoes the whole weighing.
TEST_F(ConfirmacaoTest, PortaQueNaoAbreDesfazAGravacaoComOLayoutGuardado) {
    imprimirNaLinha(pasta.filePath(QStringLiteral("etiqueta.prn")));
    entrada.pesoDigitado = 10;
    // Prints on a working port and leaves the line's layout kept; the second recording then
    // differs only in its port and weight.
    ASSERT_EQ(gravar().fim, ResultadoGravacao::Fim::Gravada);
    plana(FormaEntrada::Manual);
    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/etiqueta.prn"));
    entrada.portaImpressora = semPasta;
    entrada.pesoDigitado = 11;
    const QString antes = checksum();
    const ResultadoGravacao r = gravar();
    EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Desfeita);
    EXPECT_EQ(checksum(), antes);
    EXPECT_EQ(
        vistos(r.decisoes),
        QStringList{linhaAviso(Aviso::Janela::ErroProcesso,
                               QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !\r"
                                              "Problemas ao confirmar processo. Processo cancelado!")
                                   .arg(semPasta),
                               0)});
    EXPECT_FALSE(r.somOk);
    EXPECT_FALSE(r.pesoConfirmado);
    EXPECT_EQ(pesos(), QStringLiteral("10.000"));
}

// A printer that takes one job and is gone before the next: the destination's label came out, the
// line's cannot be sent. The weighing is undone and the operator is told that the label that came
// out is void, whether the labels were read on their own or went with the recording.
TEST_F(ConfirmacaoTest, SegundaEtiquetaSemImpressoraAnulaAPrimeira) {
    sql(QString::fromUtf8(kLayoutDestino));
    sql(QStringLiteral("UPDATE korvo_pec.destino_abate SET imprime_etiqueta = 1 WHERE id_destino_abate = 1"));
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
    imprimirNaLinha(arquivo);
    // The first round forgets the layouts before the failing job, the second keeps them. The
    // outcome must be the same although the labels take different paths.
    for (const bool guardados : {false, true}) {
        SCOPED_TRACE(guardados ? "layouts kept, labels with the recording" : "layouts read on their own");
        plana(FormaEntrada::Manual);
        entrada.pesoDigitado = 9;
        entrada.portaImpressora = arquivo;
        ASSERT_EQ(gravar().fim, ResultadoGravacao::Fim::Gravada); // both layouts kept from here on
        if (!guardados)
            desossa::labels::esquecerLayoutsEstacao();
        // A plain socket is used because the listener must disappear at an exact moment, between
        // the first job and the second.
        const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialised, the address asks for port 0, so the system picks a free one.
        // getsockname reads it back below for the printer address.
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
        ASSERT_EQ(::listen(escuta, 1), 0);
        ::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
        QByteArray recebido;
        // Runs in its own thread because gravar blocks the test's thread while printing. The
        // listener is closed before the job is read, so by the time the first label is through, a
        // second connection is refused.
        std::thread impressora([&] {
            const int job = ::accept(escuta, nullptr, nullptr);
            ::close(escuta); // no second job
            char bytes[256];
            // recv returns 0 once the station closes its side, so the loop collects the whole job,
            // however it is split.
            for (ssize_t n; (n = ::recv(job, bytes, sizeof bytes, 0)) > 0;)
                recebido.append(bytes, int(n));
            ::close(job);
        });
        plana(FormaEntrada::Manual);
        entrada.pesoDigitado = 10;
        entrada.portaImpressora = QStringLiteral("tcp://127.0.0.1:%1").arg(ntohs(endereco.sin_port));
        const QString antes = checksum();
        const ResultadoGravacao r = gravar();
        // The join has to come before recebido is read, since the other thread writes it. It must
        // also be reached on every path: destroying a joinable std::thread ends the program, so no
        // ASSERT may stand between its creation and here.
        impressora.join();
        EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Desfeita);
        EXPECT_EQ(checksum(), antes);
        EXPECT_TRUE(recebido.startsWith("DESTINO"));
        const QString texto = vistos(r.decisoes).join(u';');
        EXPECT_TRUE(texto.contains(QStringLiteral("Problemas ao abrir conexão com a porta"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("a etiqueta impressa não vale"))) << texto.toStdString();
        EXPECT_FALSE(r.somOk);
    }
}

// Another station consumed the box between its reading and F5: the label is no longer in stock
// when the recording reads it again. Whether the destination rules or the recording refuse it,
// nothing is written and no label reaches the port, although the line's layout is kept and its
// label would have gone with the recording. The same rules pass a label still in stock.
TEST_F(ConfirmacaoTest, CaixaConsumidaAposALeituraNadaGravaNemImprime) {
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
    imprimirNaLinha(arquivo);
    plana(FormaEntrada::Manual);
    entrada.pesoDigitado = 10;
    entrada.portaImpressora = arquivo;
    ASSERT_EQ(gravar().fim, ResultadoGravacao::Fim::Gravada);
    ASSERT_FALSE(lerArquivo(arquivo).isEmpty()); // the layout is kept from here on

    // The order item's destination asks for the chronology, which needs the quarter of the label.
    const QString cronologia = QStringLiteral(
        "UPDATE korvo_pec.destino_abate SET exigencia_cronologia = 1 WHERE id_destino_abate = 1");
    // An empty regra leaves the destination's rules as they are, and consumida decides whether the
    // box is marked as used before the recording.
    struct Caso {
        const char* nome;
        const char* numero;
        int lote;
        bool consumida;
        QString regra;
        QString visto; // window|text fragment; empty: recorded
    };
    // Each case has a box of its own, because the accepted one consumes lot 9002. The chronology
    // rule stays in the table once set, so the case that runs without it has to come first.
    const Caso casos[] = {
        {"the recording refuses the consumed box", "00010001", 9001, true, QString(),
         QStringLiteral("%1|Operação não permitida! A etiqueta 00010001 já foi utilizada em outra pesagem!")
             .arg(int(Aviso::Janela::ErroProcesso))},
        {"a label still in stock passes the rules", "00010002", 9002, false, cronologia, QString()},
        {"the recording, read with the label, refuses it before the rules", "00010003", 9003, true, cronologia,
         QStringLiteral("%1|Operação não permitida! A etiqueta 00010003 já foi utilizada em outra pesagem!")
             .arg(int(Aviso::Janela::ErroProcesso))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        plana(FormaEntrada::Leitor);
        // Puts the label in the state as a finished reading would: code, lot and entry agree, and
        // the box was still in stock at that point.
        estado.CodBarra = QString::fromLatin1(c.numero);
        estado.id_lote_entrada = c.lote;
        entrada.peca.etiqueta = estado.CodBarra;
        entrada.pesoDigitado = 10;
        entrada.portaImpressora = arquivo;
        if (!c.regra.isEmpty())
            sql(c.regra);
        // Comes after the reading was put in place, so the station holds a box that has been used
        // since and can learn it only by reading the database again.
        if (c.consumida)
            sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = %1")
                    .arg(c.lote));
        QFile::remove(arquivo);
        // Taken after the rule and the consumed mark were written, so those updates do not count
        // as a difference.
        const QString antes = checksum();
        const ResultadoGravacao r = gravar();
        if (c.visto.isEmpty()) {
            EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Gravada) << vistos(r.decisoes).join(u';').toStdString();
            EXPECT_FALSE(lerArquivo(arquivo).isEmpty());
            continue;
        }
        EXPECT_EQ(r.fim, ResultadoGravacao::Fim::Desfeita);
        EXPECT_EQ(checksum(), antes);
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_FALSE(r.somOk);
        EXPECT_FALSE(r.pesoConfirmado);
        EXPECT_TRUE(estado.v_erro);
        const QStringList v = vistos(r.decisoes);
        ASSERT_EQ(v.size(), 1) << v.join(u';').toStdString();
        // The window number is compared together with its separator, so that 1 cannot match 10.
        // The text is only searched for, as the refusal may have more around it.
        EXPECT_TRUE(v[0].startsWith(c.visto.section(u'|', 0, 0) + u'|')) << v[0].toStdString();
        EXPECT_TRUE(v[0].contains(c.visto.section(u'|', 1))) << v[0].toStdString();
    }
}

} // namespace
} // namespace confirmacaotest
