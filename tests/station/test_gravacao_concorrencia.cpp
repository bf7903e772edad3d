/*
 * Lets four stations record at the same time, each from its own named connection, and then
 * compares what the stations were told with what the database holds. The first test runs its own
 * threads and makes the stations compete for boxes and for a limited number of pieces; the second
 * uses gravarNasEstacoes and checks the numbers the server assigns. Which station wins is left
 * open, so the checks cover totals, uniqueness and the wording of refusals. Connections are
 * addressed by the names Estacao0 to Estacao3 and removed from the registry once the stations are
 * done.
 */
#include "tests/station/GravacaoFixture.h"

#include "station/NumeroCaixa.h"

#include <QStringList>

#include <map>

#include <mutex>
#include <thread>
#include <vector>

using namespace gravacaotest;
using namespace desossa::station;

namespace {

// What one station saw. Each thread fills only its own entry, so no lock is needed.
struct Resultado {
    int gravadas = 0;
    qint64 milesimos = 0;
    // First line of each refusal, kept so that the main thread can check the wording after the
    // race.
    QStringList recusas;
};

} // namespace

// Four stations, each on its own connection, read the same eight boxes in the same order for an
// item of six pieces; each piece also creates a quarter box with a number of its own. Every box
// is consumed once, box numbers never repeat, six pieces are recorded in all and the totals are
// their sum; the others get the clear refusals.
TEST_F(GravacaoTest, FourStationsRaceForTheSameBoxesAndPieces) {
    // Six pieces against eight boxes: even after every collision over a box there are boxes left
    // when the item is full, so the piece limit is exercised too. Boxes 6 to 8 are added to the
    // fixture's five.
    sql(QStringLiteral(
        "UPDATE korvo_pcp.ordem_producao SET quantidade = 6;"
        "INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, exige_produto_materia_prima_op)"
        " VALUES (1, 1, 1);"
        "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso,"
        " codigo_almoxarifado, cancelado, expedido)"
        " SELECT n, 'C' || n, 100, 20, 50, 0, 0 FROM generate_series(6, 8) n"));
    constexpr int kEstacoes = 4;
    constexpr int kCaixas = 8;
    const std::vector<std::shared_ptr<db::Connection>> conexoes = conectarEstacoes(kEstacoes);
    // Shared by all threads, which only read it once they have started.
    Registro numeracao;
    numeracao.definir(QStringLiteral("IMPRIME_EMPRESA"), 1);

    // Sized before the threads start; growing it later would move entries that are in use.
    std::vector<Resultado> resultados(kEstacoes);
    std::vector<std::thread> threads;
    for (int e = 0; e < kEstacoes; ++e) {
        // The station number is copied because the loop changes e while the threads run. The rest
        // may be captured by reference, as the threads are joined before these variables go away.
        threads.emplace_back([&, e] {
            const QString nome = QStringLiteral("Estacao%1").arg(e);
            for (int caixa = 1; caixa <= kCaixas; ++caixa) {
                // Differs for each station and box: station 2 on box 3 weighs 10203 g. The final
                // sum therefore depends on which attempts were committed, not just on how many.
                const qint64 milesimos = 10000 + e * 100 + caixa;
                try {
                    // One transaction for each box. It is destroyed before the catch block runs,
                    // so a refused attempt is over before the next box is tried.
                    db::Transaction t(*conexoes[e]);
                    ValoresPeca v = peca(caixa, milesimos, caixa, nome);
                    v.set(QStringLiteral("LIMITE_PECAS"), 1);
                    v.set(QStringLiteral("ORIGEM"), QStringLiteral("N"));
                    v.set(QStringLiteral("DATA_PRODUCAO"), QDate::currentDate());
                    v.set(QStringLiteral("INSERE_QUARTEIO"), 1);
                    // Sequence values are not given back on rollback. Refused attempts leave gaps
                    // in the keys and box numbers, but no repeats.
                    v.set(
                        QStringLiteral("ID_QUARTEIO"),
                        db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_quarteio')"), {}, nome));
                    // Kept apart from ID_LOTE_ENTRADA, so the piece consumes the contested box
                    // while the quarter's new box gets an id of its own.
                    v.set(QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO"),
                          db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_lote_entrada')"), {},
                                          nome));
                    v.set(QStringLiteral("NUMERO_CAIXA"), caixa::gerarNumeroCaixa(numeracao, 7, nome));
                    gravacao::executar(v, nome);
                    t.commit();
                    // Counted only after the commit has returned, so these figures describe rows
                    // that are really in the database.
                    resultados[e].gravadas += 1;
                    resultados[e].milesimos += milesimos;
                } catch (const db::DbError& erro) {
                    resultados[e].recusas << primeiraLinha(erro.message());
                }
            }
        });
    }
    // From here on the results are read by this thread alone and the connections are idle.
    for (std::thread& t : threads)
        t.join();
    for (int e = 0; e < kEstacoes; ++e)
        db::registry::remove(QStringLiteral("Estacao%1").arg(e));

    int gravadas = 0;
    qint64 milesimos = 0;
    for (const Resultado& r : resultados) {
        gravadas += r.gravadas;
        milesimos += r.milesimos;
        // The box message contains the label and is matched in part, while the piece-count message
        // is fixed and compared whole, trailing space included. A deadlock or duplicate-key error
        // would match neither and fail the test.
        for (const QString& recusa : r.recusas)
            EXPECT_TRUE(recusa.contains(QStringLiteral("já foi utilizada em outra pesagem")) ||
                        recusa == QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! "))
                << recusa.toStdString();
    }
    EXPECT_EQ(gravadas, 6);
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 6);
    EXPECT_EQ(
        inteiro(QStringLiteral("SELECT count(DISTINCT id_lote_entrada) FROM korvo_pec.pesagem_desossa")), 6);
    // Every recorded piece has its box marked as consumed, which together with the six distinct
    // boxes above rules out a box shared by two stations.
    EXPECT_EQ(
        inteiro(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada L WHERE L.id_lote_entrada <= 8 "
                               "AND L.cancelado = 1 AND EXISTS (SELECT 1 FROM korvo_pec.pesagem_desossa P "
                               "WHERE P.id_lote_entrada = L.id_lote_entrada)")),
        6);
    // The difference is zero only if no number repeats. COUNT DISTINCT skips nulls, so a box
    // without a number would show up as well.
    EXPECT_EQ(
        inteiro(QStringLiteral("SELECT count(*) - count(DISTINCT numero_caixa) FROM korvo_pcp.lote_entrada")),
        0);
    // Refused attempts leave no quarter box behind; there is one for each recorded piece.
    EXPECT_EQ(inteiro(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE origem = 'QA'")), 6);
    // Builds the database's spelling from grams: 61005 becomes "61.005". Without the padding to
    // three digits it would read "61.5".
    EXPECT_EQ(texto(QStringLiteral("SELECT sum(peso) FROM korvo_pec.pesagem_desossa")),
              QString::number(milesimos / 1000) + QLatin1Char('.') +
                  QStringLiteral("%1").arg(milesimos % 1000, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(texto(QStringLiteral("SELECT qtde_registrada_produto || '|' || qtde_restante_produto || '|' || "
                                   "peso_registrado_produto FROM korvo_desossa.total_ordem_producao("
                                   "500, '100', '100', 'N', current_date, 10)")),
              QStringLiteral("6|0.000|") +
                  texto(QStringLiteral("SELECT sum(peso) FROM korvo_pec.pesagem_desossa")));
}

// Four stations number their pieces of the same order item through the recording (no NUMERO,
// no weighing id, no time): the order item's lock makes the numbers 1 to 8 without a repeat,
// each station gets back the id, number and day that were written and the next number after
// its piece, and the ids are all different.
TEST_F(GravacaoTest, StationsNumberTheirPiecesOfOneOrderItemWithoutRepeats) {
    constexpr int kEstacoes = 4;
    constexpr int kPecas = 2;
    const std::vector<std::shared_ptr<db::Connection>> conexoes = conectarEstacoes(kEstacoes);
    // Sorted by id, like the query it is compared with. A repeated id would overwrite an entry and
    // leave the list one short.
    std::map<qint64, QString> devolvidos; // by weighing id: "number|day" as each station got them back
    QStringList erros;
    gravarNasEstacoes(
        conexoes, kPecas,
        [](ValoresPeca& v, int) {
            // Null replaces what the piece was built with, leaving the id and the time to the
            // server, while NUMERAR_ORDEM names the order item whose numbering is used.
            v.set(QStringLiteral("ID_PESAGEM_DESOSSA"), db::Value());
            v.set(QStringLiteral("DATA_MOVIMENTO"), db::Value());
            v.set(QStringLiteral("NUMERAR_ORDEM"), 1001);
        },
        [&](const gravacao::ResultadoPeca& r) {
            // Cut to the first ten characters, the ISO date has the same YYYY-MM-DD form as
            // to_char in the query below.
            devolvidos[r.idPesagem.asInteger()] =
                QStringLiteral("%1|%2").arg(r.numero).arg(r.dataMovimento.toString(Qt::ISODate).left(10));
            // Only a greater number is required.
            if (r.proximoNumero <= r.numero)
                erros << QStringLiteral("next %1 after %2").arg(r.proximoNumero).arg(r.numero);
        },
        [&](const db::DbError& erro) { erros << erro.message(); });
    for (int e = 0; e < kEstacoes; ++e)
        db::registry::remove(QStringLiteral("Estacao%1").arg(e));

    // Nothing limits the pieces in this test, so any refusal is an error and is printed in full.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    QStringList vistos;
    for (const auto& [id, valores] : devolvidos)
        vistos << QString::number(id) + QLatin1Char('|') + valores;
    EXPECT_EQ(vistos.join(QLatin1Char(',')).toStdString(),
              texto(QStringLiteral("SELECT string_agg(id_pesagem_desossa || '|' || numero || '|' || "
                                   "to_char(data_movimento, 'YYYY-MM-DD'), ',' ORDER BY id_pesagem_desossa) "
                                   "FROM korvo_pec.pesagem_desossa"))
                  .toStdString());
    // One comparison catches both a repeated number and a gap, whichever station got which number.
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(numero::text, ' ' ORDER BY numero) "
                                   "FROM korvo_pec.pesagem_desossa")),
              QStringLiteral("1 2 3 4 5 6 7 8"))
        << "numbers repeated or skipped";
    EXPECT_EQ(
        inteiro(QStringLiteral("SELECT count(DISTINCT id_pesagem_desossa) FROM korvo_pec.pesagem_desossa")),
        kEstacoes * kPecas);
}
