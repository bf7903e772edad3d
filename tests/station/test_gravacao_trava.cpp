#include "tests/station/GravacaoFixture.h"

#include <QStringList>


using namespace gravacaotest;
using namespace desossa::station;

namespace {

struct Caso {
    const char* nome;
    bool numeraOLimitado; // NUMERAR_ORDEM 1001, else an item of the station's own (1002 + station)
    bool doisItens;       // every other station records on item 1006 of the same production order
    int pecas;            // pieces the production order allows for product 100
};

} // namespace

// Four stations record two pieces each of item 1001 (3 pieces to make), as the station does when
// the order item's piece count is required: numbered by the server (NUMERAR_ORDEM) and checked
// against the remaining pieces (LIMITE_PECAS). Whether the numbered item is the limited one (one
// lock serves both) or each station numbers on an item of its own (the limited item is locked
// besides), exactly three pieces are recorded and the others are refused with the piece-count
// message. Two order items of one production order with the same product share the limit: stations
// recording on either of them together never pass it.
TEST_F(GravacaoTest, NumberedStationsNeverRecordMorePiecesThanTheItemAllows) {
    // The server numbers every piece on its own order item, whatever NUMERAR_ORDEM says.
    const Caso casos[] = {
        {"numbered item is the limited one", true, false, 3},
        {"a station asking for another item's numbering", false, false, 3},
        {"two items of one production order", true, true, 5},
    };
    sql(QStringLiteral(
        "INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, exige_produto_materia_prima_op)"
        " VALUES (1, 1, 1);"

        "INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto)"
        " VALUES (101, '101', 'MAMINHA', 10);"
        "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data,"
        " situacao, quantidade, codigo_unidade_medida, sequencial_produto)"
        " SELECT n, 500, 1, current_date, 'P', 3, 'UN', 101 FROM generate_series(1002, 1005) n"));
    constexpr int kEstacoes = 4;
    constexpr int kPecas = 2;
    const std::vector<std::shared_ptr<db::Connection>> conexoes = conectarEstacoes(kEstacoes);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        sql(QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa"));
        if (caso.doisItens)
            sql(QStringLiteral("INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa,"
                               " data, situacao, quantidade, codigo_unidade_medida, sequencial_produto)"
                               " VALUES (1006, 500, 1, current_date, 'P', 2, 'UN', 100)"));
        int gravadas = 0;
        QStringList recusas;
        gravarNasEstacoes(
            conexoes, kPecas,
            [&](ValoresPeca& v, int e) {
                const int item = caso.doisItens && e % 2 == 1 ? 1006 : 1001;
                v.set(QStringLiteral("ID_ORDEM_PRODUCAO"), item);
                v.set(QStringLiteral("NUMERAR_ORDEM"), caso.numeraOLimitado ? item : 1002 + e);
                v.set(QStringLiteral("LIMITE_PECAS"), 1);
                v.set(QStringLiteral("ORIGEM"), QStringLiteral("N"));
                v.set(QStringLiteral("DATA_PRODUCAO"), QDate::currentDate());
            },
            [&](const gravacao::ResultadoPeca&) { ++gravadas; },
            [&](const db::DbError& erro) { recusas << primeiraLinha(erro.message()); });

        EXPECT_EQ(gravadas, caso.pecas);
        EXPECT_EQ(inteiro(QStringLiteral(
                      "SELECT count(*) FROM korvo_pec.pesagem_desossa WHERE id_ordem_producao IN (1001, 1006)")),
                  caso.pecas);
        EXPECT_EQ(recusas.size(), kEstacoes * kPecas - caso.pecas);
        for (const QString& recusa : recusas)
            EXPECT_EQ(recusa, QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! "));
    }
    for (int e = 0; e < kEstacoes; ++e)
        db::registry::remove(QStringLiteral("Estacao%1").arg(e));
}
