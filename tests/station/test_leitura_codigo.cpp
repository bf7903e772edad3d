// Reception and dispatch of codes (DataPacketLeitorPacket, processarCodigoBarra, the hook rack).
#include "tests/station/LeituraFixture.h"

#include "station/confirmacao/ConfirmacaoGravacao.h"

using namespace leituratest;

namespace {

// Feeds codes to the reading object through DataPacketLeitorPacket and compares what it left in
// estado, controles, the recorded acoes and the database. A test first writes its rows with sql,
// then calls novaLeitura to choose the entry mode, then adjusts single flags, and reads last;
// flags set earlier are not relied on. The actions asked of the station are recorded as strings in
// acoes.chamadas and refusals as entries in acoes.decisoes. Confirming a label runs just the
// aoConfirmar hook, so a test that needs weighings inserts them there. The layout test calls
// validacao() directly, and the rack tests also check that all or part of a rack survives.
struct CasoDespacho {
    const char* nome;
    // SQL run for this row alone, before its code is read. It is a narrow literal decoded as
    // UTF-8, so accented text is allowed in it.
    const char* preparo;
    QString codigo;
    FormaEntrada forma;
    QString texto;    // empty: no message
    // Compared with the first notice's fonte when texto is set. Accepted rows pass 0 merely to
    // reach chamada, because the rows are filled by position.
    int fonte = 0;
    // Matched as a whole string, arguments included, such as "abrirPesagem(F1-&Abrir)". Empty
    // means that no particular action is required. It is checked for refused rows too: "item
    // encerrado" expects both a message and bloquearEstacao.
    QString chamada = {}; // an action that must have been asked for
    // Stock-control version given to the state. Rows that leave it out run with 1; the two rows on
    // the length of a tracked label pass 2 and need the {} before it to skip chamada.
    int versao = 1;
};

} // namespace

// One table drives the dispatch by code prefix, length and entry mode. Each row runs its own setup
// and reading inside emCaso, then splits on texto: without a text the reading must end with no
// error and no decision, with one it must be refused with exactly that text.
TEST_F(LeituraTest, DespachoPeloTipoDoCodigo)
{
    using F = FormaEntrada;
    // The dismantled rack is stored with the server's current_date - 1, while this text comes from
    // the client's clock. Both must be on the same day for the messages to match.
    const QString etiquetaDeOutraData = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    // Several rows differ from an accepted one by a single detail. "OP0000012340000100" has 18
    // characters where the accepted grouped code has 19, so it is invalid. "0P00000123400001001"
    // has the right length but starts with a zero, so it is looked up as a box and not found. In
    // "R0000000000001X1" the next to last character is the side, hence the message about Banda X.
    const CasoDespacho casos[] = {
        {"caixa no Leitor", "", QStringLiteral("00010001"), F::Leitor, {}, 0, QStringLiteral("confirmar")},
        {"caixa no Leitor e Balança", "", QStringLiteral("00010001"), F::LeitorBalanca, {}, 0,
         QStringLiteral("abrirPesagem(F1-&Abrir)")},
        {"rastreada no Leitor e Balança", "", QStringLiteral("R000000000000111"), F::LeitorBalanca, {}, 0,
         QStringLiteral("liberarPesagem")},
        {"pallet", "", QStringLiteral("P123"), F::Leitor, {}, 0, QStringLiteral("alimentarPallet")},
        {"pallet de número inválido", "", QStringLiteral("P12X"), F::Leitor, QStringLiteral("Código de Barras Inválido!"),
         24},
        {"agrupado no Leitor e Balança", "", QStringLiteral("RP00000123400001001"), F::LeitorBalanca, {}, 0,
         QStringLiteral("alimentarPalletAgrupadoPorLote")},
        {"agrupado fora do Leitor e Balança", "", QStringLiteral("RP00000123400001001"), F::Leitor,
         QStringLiteral("É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de Produtos "
                        "Agrupados por Lote! "),
         20},
        {"agrupado de tamanho errado", "", QStringLiteral("OP0000012340000100"), F::LeitorBalanca,
         QStringLiteral("Código de Barras Inválido!"), 24},
        {"gancheira fora do Leitor", "", QStringLiteral("G1"), F::LeitorBalanca,
         QStringLiteral("É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! "), 20},
        {"gancheira inexistente", "", QStringLiteral("G1"), F::Leitor,
         QStringLiteral("A Etiqueta de Gancheira não Encontrada no Sistema! "), 20},
        {"gancheira de número inválido", "", QStringLiteral("GABC"), F::Leitor,
         QStringLiteral("A Etiqueta de Gancheira não Encontrada no Sistema! "), 20},
        {"gancheira desmontada",
         "INSERT INTO korvo_pcp.gancheira VALUES (1, current_date - 1, 'JOAO');", QStringLiteral("G1"), F::Leitor,
         QStringLiteral("Etiqueta da Gancheira já foi desmontada em ") + etiquetaDeOutraData +
             QStringLiteral(" pelo usuário JOAO! "),
         18},
        {"leitura desativada na ordem", "UPDATE korvo_pcp.ordem_producao SET ignora_leitura_etiqueta = 1;",
         QStringLiteral("00010001"), F::Leitor,
         QStringLiteral("Leitura de Etiqueta desativada na Ordem de Produção (500) para esta Matéria-Prima!"), 14},
        {"item encerrado", "UPDATE korvo_pcp.ordem_producao SET situacao = 'A';", QStringLiteral("00010001"), F::Leitor,
         QStringLiteral("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "), 0,
         QStringLiteral("bloquearEstacao")},
        {"cancelada não é achada", "UPDATE korvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 9001;",
         QStringLiteral("00010001"), F::Leitor, QStringLiteral("Etiqueta não localizada no estoque!"), 27},
        {"expedida não é achada", "UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 9001;",
         QStringLiteral("00010001"), F::LeitorBalanca, QStringLiteral("Etiqueta não localizada no estoque!"), 27},
        {"vencida sem data de validade",
         "UPDATE korvo_pcp.lote_entrada SET data_validade = NULL WHERE id_lote_entrada = 9001;",
         QStringLiteral("00010001"), F::Leitor,
         QStringLiteral("Operação não permitida! Produto com data validade vencida ()! Verifique!"), 20},
        {"no almoxarifado de devolução",
         "INSERT INTO korvo_ven.parametros VALUES (1, 9);"
         "UPDATE korvo_pcp.lote_entrada SET codigo_almoxarifado = 9 WHERE id_lote_entrada = 9001;",
         QStringLiteral("00010001"), F::Leitor,
         QStringLiteral("Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: \"DEVOLUCAO\".\n É "
                        "Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o Almoxarifado "
                        "de Produção!"),
         18},
        {"de outro produto", "", QStringLiteral("00010001"), F::Leitor,
         QStringLiteral("Etiqueta não pertence ao produto selecionado! Etiqueta do produto 100 - DIANTEIRO"), 18},
        {"rastreada não achada no estoque", "", QStringLiteral("R000000000009911"), F::LeitorBalanca,
         QStringLiteral("Etiqueta não localizada no estoque!"), 20},
        {"rastreada de 15 posições na versão 2",
         "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,"
         " codigo_almoxarifado, data_validade) VALUES (9110, 'R00000000000011', 100, 1, 20, 1, current_date);",
         QStringLiteral("R00000000000011"), F::Balanca, QStringLiteral("Etiqueta Inválida!"), 16, {}, 2},
        {"rastreada de 17 posições na versão 2",
         "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,"
         " codigo_almoxarifado, data_validade) VALUES (9110, 'R0000000000001111', 100, 1, 20, 1, current_date);",
         QStringLiteral("R0000000000001111"), F::Balanca, QStringLiteral("Etiqueta Inválida!"), 16, {}, 2},
        {"rastreada com lado ilegível na versão 1",
         "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,"
         " codigo_almoxarifado, data_validade) VALUES (9110, 'R0000000000001X1', 100, 1, 20, 1, current_date);",
         QStringLiteral("R0000000000001X1"), F::LeitorBalanca, QStringLiteral("Código de Barras com Banda (X) Inválida!"),
         23},
        {"caracteres de controle", "", QStringLiteral("0001\u00070001"), F::Leitor,
         QStringLiteral("Código de Barras Inválido!"), 24},
        {"byte fora do ASCII", "", QStringLiteral("0001000\u00e9"), F::Leitor, QStringLiteral("Código de Barras Inválido!"),
         24},
        {"dez mil caracteres", "", QString(10000, QLatin1Char('7')), F::Leitor,
         QStringLiteral("Etiqueta não localizada no estoque!"), 27},
        {"dígitos onde vão letras", "", QStringLiteral("0P00000123400001001"), F::LeitorBalanca,
         QStringLiteral("Etiqueta não localizada no estoque!"), 27},
    };
    for (const CasoDespacho& c : casos) {
        SCOPED_TRACE(c.nome);
        // The lambda holds the whole reading, so that emCaso can judge what happened around it.
        // Its result is examined further down for refused rows only, since an accepted reading may
        // change data.
        const bool igual = emCaso(QString::fromUtf8(c.preparo), [&] {
            novaLeitura(c.forma, QString());
            // Has to be in place before the code is read, because the version decides which
            // tracked labels are accepted.
            estado.versaoControleEstoque = c.versao;
            // A product field that cannot take the focus keeps the product chosen before the reading.
            if (QString::fromUtf8(c.nome) == QLatin1String("de outro produto")) {
                // Product 200 is chosen while box 00010001 holds product 100. The row is found by
                // its name: if it is renamed here or in the table but not in both, this setup is
                // skipped, and the row becomes the same reading as "caixa no Leitor", which is
                // accepted.
                controles.produto = QStringLiteral("200");
                controles.produtoPodeFocar = false;
            }
            leitura().DataPacketLeitorPacket(c.codigo);
        });
        // Holds for both outcomes: the code being read must not stay behind, or it would mix with
        // the next one.
        EXPECT_TRUE(estado.CodBarra.isEmpty());
        if (c.texto.isEmpty()) {
            EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
            EXPECT_TRUE(acoes.decisoes.empty());
        } else {
            EXPECT_TRUE(estado.v_erro);
            // Stops the test before back() and front() are applied to an empty list, which would
            // be undefined behaviour.
            ASSERT_FALSE(acoes.decisoes.empty());
            // The last decision is the one that ended the reading, and its first notice carries
            // the message; earlier decisions and further notices are not compared.
            EXPECT_EQ(acoes.decisoes.back().avisos.front().texto, c.texto);
            EXPECT_EQ(acoes.decisoes.back().avisos.front().fonte, c.fonte);
            EXPECT_FALSE(acoes.chamadas.contains(QStringLiteral("confirmar")));
            EXPECT_TRUE(igual);
            // A refused reading never arms the scale.
            if (c.forma == FormaEntrada::LeitorBalanca || c.forma == FormaEntrada::Balanca) {
                EXPECT_FALSE(estado.Pesando);
            }
        }
        if (!c.chamada.isEmpty()) {
            EXPECT_TRUE(acoes.chamadas.contains(c.chamada)) << acoes.chamadas.join(QLatin1Char(' ')).toStdString();
        }
    }
}

// An empty packet still sets the indicators of the entry mode, but it must not start a reading.
// The values are seeded first so that "left alone" can be told apart from "set to the same
// default".
TEST_F(LeituraTest, CodigoVazioSoMexeNosIndicadores)
{
    // A null string and three blanks must act alike, so blanks are not treated as a code.
    for (const QString& vazio : {QString(), QStringLiteral("   ")}) {
        novaLeitura(FormaEntrada::LeitorBalanca, QString());
        estado.Nova_Pesagem = true;
        estado.v_erro = false;
        controles.etiqueta = QStringLiteral("ANTES");
        leitura().DataPacketLeitorPacket(vazio);
        // With the scale in use, even an empty code arms the weighing and asks for the
        // new-weighing check. Nova_Pesagem keeps the true seeded above, and the label field keeps
        // its marker text.
        EXPECT_TRUE(estado.Pesando);
        EXPECT_TRUE(estado.v_validar_nova_pesagem);
        EXPECT_TRUE(estado.Nova_Pesagem);
        EXPECT_EQ(controles.etiqueta, QStringLiteral("ANTES"));
        EXPECT_TRUE(acoes.chamadas.isEmpty());

        // In mode Leitor a visible manual entry is unticked.
        novaLeitura(FormaEntrada::Leitor, QString());
        controles.entradaManual = true;
        leitura().DataPacketLeitorPacket(vazio);
        EXPECT_FALSE(controles.entradaManual);
        EXPECT_FALSE(estado.v_validar_nova_pesagem);
    }
}

// Nova_Pesagem stays false only when the code equals the last confirmed one and the weight is
// stable. The scenarios after the first break one condition at a time: another code, then no
// stable weight, then an empty stored code.
TEST_F(LeituraTest, RelerOCodigoConfirmadoNaoAbreNovaPesagem)
{
    // The confirmation did not record (for example, the button was disabled) and kept the code.
    novaLeitura(FormaEntrada::LeitorBalanca, QString());
    controles.painelPesoVisivel = false;
    controles.pesoEstavel = true;
    estado.vUltimoCodigoBarraConfirmado = QStringLiteral("00010001");
    leitura().DataPacketLeitorPacket(QStringLiteral("00010001"));
    ASSERT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
    EXPECT_FALSE(estado.Nova_Pesagem);

    // Another code, or an unstable weight, starts a new weighing.
    novaLeitura(FormaEntrada::LeitorBalanca, QString());
    controles.pesoEstavel = true;
    // Differs from the code read in its last digit only, with the weight still stable, so the code
    // alone causes the new weighing.
    estado.vUltimoCodigoBarraConfirmado = QStringLiteral("00010002");
    leitura().DataPacketLeitorPacket(QStringLiteral("00010001"));
    EXPECT_TRUE(estado.Nova_Pesagem);
    novaLeitura(FormaEntrada::LeitorBalanca, QString());
    estado.vUltimoCodigoBarraConfirmado = QStringLiteral("00010001");
    leitura().DataPacketLeitorPacket(QStringLiteral("00010001"));
    EXPECT_TRUE(estado.Nova_Pesagem);

    // An empty stored code never matches.
    novaLeitura(FormaEntrada::Leitor, QString());
    controles.pesoEstavel = true;
    // Emptying CodBarra during the confirmation can leave the current and the stored code both
    // empty. Plain equality would then call them the same code, and the new weighing would be
    // lost.
    acoes.aoConfirmar = [this] { estado.CodBarra.clear(); };
    leitura().DataPacketLeitorPacket(QStringLiteral("00010001"));
    EXPECT_TRUE(estado.Nova_Pesagem);
}

// A refusal's log row met while the rack's transaction is open outlives the rack's rollback.
TEST_F(LeituraTest, GancheiraDesfeitaGuardaOsRegistrosDeLog)
{
    sql(QStringLiteral("INSERT INTO korvo_pcp.gancheira VALUES (7, NULL, NULL);"
                       "UPDATE korvo_pcp.lote_entrada SET id_gancheira = 7 WHERE id_lote_entrada IN (9001, 9002, 9003);"));
    // Each label is refused with a log row; the third one's failure rolls the rack back.
    acoes.aoConfirmar = [this] {
        // Written while the rack's transaction is open, so a direct insert would vanish with the
        // rollback. The third label logs its row before raising the error flag, which is why three
        // rows are expected and not two.
        confirmacao::gravarLogPesagem(estado, {db::Value(0), QDate::currentDate(), QStringLiteral("OPERADOR"),
                                               QStringLiteral("RECUSA ") + estado.CodBarra, db::Value(1001)});
        if (estado.CodBarra == QStringLiteral("00010003"))
            estado.erroEtqGancheira = true;
    };
    novaLeitura(FormaEntrada::Leitor, QString());
    leitura().DataPacketLeitorPacket(QStringLiteral("G7"));
    EXPECT_EQ(acoes.chamadas.count(QStringLiteral("confirmar")), 3);
    EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("limpaDados")));
    // The rows held back during the transaction must have been written and dropped from the list;
    // leftovers would be written again later.
    EXPECT_TRUE(estado.logsPendentes.empty());
    EXPECT_FALSE(db::registry::get()->inTransaction());
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa_log"
                                        " WHERE descricao LIKE 'RECUSA %'")).asInteger(),
              3);
}

// Separates two kinds of failure. An error while confirming undoes the whole rack, including
// labels already recorded, whereas a label refused by the checks is left out and the others are
// committed.
TEST_F(LeituraTest, GancheiraConsomeTodasAsEtiquetasOuNenhuma)
{
    sql(QStringLiteral("INSERT INTO korvo_pcp.gancheira VALUES (7, NULL, NULL);"
                       "UPDATE korvo_pcp.lote_entrada SET id_gancheira = 7 WHERE id_lote_entrada IN (9001, 9002, 9003);"));
    // Each accepted label is confirmed at once: the confirmation records its weighing.
    int proximo = 1;
    // Plays the confirmation by inserting one weighing per label. The counter is not reset by a
    // rollback: the failed rack uses ids 1 and 2, the first case 3 and 4, the second 5 and 6, so
    // no id is repeated.
    acoes.aoConfirmar = [&] {
        db::execSql(QStringLiteral("INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso,"
                                   " id_lote_entrada) VALUES (:ID, 1001, 10, :LOTE)"),
                    {{QStringLiteral("ID"), proximo++}, {QStringLiteral("LOTE"), qint64(estado.id_lote_entrada)}});
    };
    auto pesagens = [] { return db::selectValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(); };
    // The confirmation's own right, which its statements bring.
    sql(QStringLiteral("GRANT INSERT ON korvo_pec.pesagem_desossa TO korvo_user"));

    // The third label's confirmation fails: the rack is rolled back.
    const auto confirmarPeca = acoes.aoConfirmar;
    // Wraps the copy taken above; calling acoes.aoConfirmar here instead would call this same
    // lambda without end. Labels one and two insert their weighings and the third just raises the
    // flag, so the count of 0 below shows that two written rows were undone.
    acoes.aoConfirmar = [&] {
        if (estado.CodBarra == QStringLiteral("00010003"))
            estado.erroEtqGancheira = true;
        else
            confirmarPeca();
    };
    novaLeitura(FormaEntrada::Leitor, QString());
    leitura().DataPacketLeitorPacket(QStringLiteral("G7"));
    EXPECT_EQ(acoes.chamadas.count(QStringLiteral("confirmar")), 3);
    EXPECT_EQ(pesagens(), 0);
    // After the undo the station must have left rack mode, with its fields cleared and its grids
    // refreshed; otherwise the next single label would still be handled as part of a rack.
    EXPECT_FALSE(estado.lendo_gancheira);
    EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("limpaDados")));
    EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("atualizaGrids")));
    // Puts back the hook that records every label, so in the cases below only the checks can
    // refuse one.
    acoes.aoConfirmar = confirmarPeca;

    // A label of another SIF, or an expired one, is refused alone; the others are consumed and
    // committed.
    const struct {
        const char* nome;
        // A fragment of an UPDATE's SET list, joined into the SQL below and applied to box 9003.
        QString recusada;
        // Only the start of the message, compared with startsWith, because the rest varies, such
        // as the expiry date.
        QString texto;
    } casos[] = {
        {"SIF", QStringLiteral("codigo_sif = '9999'"), QStringLiteral("Não é permitido gravar o SIF 9999!")},
        {"vencida", QStringLiteral("data_validade = current_date - 1"),
         QStringLiteral("Operação não permitida! Produto com data validade vencida (")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Order matters: the previous run's weighings go first so that boxes 9001 and 9002 can be
        // consumed again, then 9003 returns to acceptable values, and the case's own change comes
        // last. Otherwise the expiry case would still carry the SIF of the case before.
        sql(QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa;"
                           "UPDATE korvo_pcp.lote_entrada SET codigo_sif = NULL, data_validade = current_date + 30"
                           " WHERE id_lote_entrada = 9003;"
                           "UPDATE korvo_pcp.lote_entrada SET ") +
            c.recusada + QStringLiteral(" WHERE id_lote_entrada = 9003"));
        novaLeitura(FormaEntrada::Leitor, QString());
        leitura().DataPacketLeitorPacket(QStringLiteral("G7"));
        // Three labels less the refused one. This query could also see rows of a transaction still
        // open, so the next check is what shows that they were committed.
        EXPECT_EQ(pesagens(), 2);
        EXPECT_FALSE(db::registry::get()->inTransaction());
        ASSERT_EQ(acoes.decisoes.size(), 1u);
        EXPECT_TRUE(acoes.decisoes.front().avisos.front().texto.startsWith(c.texto))
            << acoes.decisoes.front().avisos.front().texto.toStdString();
    }

    // A label of the rack read alone is refused.
    sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET data_validade = current_date WHERE id_lote_entrada = 9003"));
    // Box 9003 is now valid until today, which still counts as not expired, so belonging to rack 7
    // is the only reason left to refuse it.
    novaLeitura(FormaEntrada::Leitor, QString());
    leitura().DataPacketLeitorPacket(QStringLiteral("00010003"));
    EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Operação não permitida.\n A Etiqueta lida pertence à Gancheira 7 !"));
}

// A reading remembers what it read only until it writes: a rack that names one box twice
// consumes it once, the second reading of it sees the weighing the first recorded.
TEST_F(LeituraTest, GancheiraComAMesmaCaixaDuasVezesNaoAConsomeDuasVezes)
{
    // Copies the whole row of box 9001 through a temporary table and changes the id alone, so 9901
    // carries the same box number and every other column without listing them.
    sql(QStringLiteral("INSERT INTO korvo_pcp.gancheira VALUES (7, NULL, NULL);"
                       "CREATE TEMP TABLE copia AS SELECT * FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 9001;"
                       "UPDATE copia SET id_lote_entrada = 9901;"
                       "INSERT INTO korvo_pcp.lote_entrada SELECT * FROM copia;"
                       "UPDATE korvo_pcp.lote_entrada SET id_gancheira = 7 WHERE id_lote_entrada IN (9001, 9901);"
                       "GRANT INSERT ON korvo_pec.pesagem_desossa TO korvo_user"));
    int proximo = 1;
    // The weighing inserted here is what the second reading has to find. If the reading kept its
    // earlier answer about the box after this write, it would confirm the box again.
    acoes.aoConfirmar = [&] {
        db::execSql(QStringLiteral("INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso,"
                                   " id_lote_entrada) VALUES (:ID, 1001, 10, :LOTE)"),
                    {{QStringLiteral("ID"), proximo++}, {QStringLiteral("LOTE"), qint64(estado.id_lote_entrada)}});
    };
    novaLeitura(FormaEntrada::Leitor, QString());
    leitura().DataPacketLeitorPacket(QStringLiteral("G7"));
    EXPECT_EQ(acoes.chamadas.count(QStringLiteral("confirmar")), 1);
    EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Etiqueta já lida na Desossa!"));
    // The first reading did record a weighing, yet none remains: this refusal undoes the whole
    // rack, unlike a wrong SIF or an expired label, which costs that label only.
    EXPECT_EQ(db::selectValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(), 0);
}

// Barcode layouts are kept for the station session: a layout changed meanwhile is used from the
// next opening of the station on.
TEST_F(LeituraTest, LayoutDoCodigoValeAteAEstacaoSerReaberta)
{
    novaLeitura(FormaEntrada::Leitor, QString());
    // This first call also loads the layout into the state. Without it the layout would be read
    // for the first time after the change below, and the next check would fail.
    EXPECT_EQ(validacao().numeroCaixa(QStringLiteral("00010001")).numero, QStringLiteral("00010001"));
    sql(QStringLiteral("UPDATE korvo_pcp.item_parametro_codigo_barras SET posicao = 3, qtd_digitos = 6"
                       " WHERE id_item_parametro_codigo_barras = 1"));
    EXPECT_EQ(validacao().numeroCaixa(QStringLiteral("00010001")).numero, QStringLiteral("00010001"));
    // The loaded layouts live in the state, so a fresh one forces them to be read again. With
    // position 3, counted from 1, and 6 digits, "00010001" now gives "010001".
    estado = EstadoEstacao(); // the station closed and opened again
    const NumeroCaixa n = validacao().numeroCaixa(QStringLiteral("00010001"));
    EXPECT_EQ(n.numero, QStringLiteral("010001"));
    EXPECT_TRUE(n.valido());
}

// The refused reading must come first, since the accepted one empties the pallet. Box 9002 is
// expired and leaves both boxes on pallet 40; box 9001 is good and takes both off, the expired one
// included.
TEST_F(LeituraTest, PalletQueSeDesmontaSoSeDesmontaQuandoAEtiquetaEAceita)
{
    sql(QStringLiteral("INSERT INTO korvo_pcp.pallet (id_pallet, desmontar_automatico) VALUES (40, 1);"
                       "UPDATE korvo_pcp.lote_entrada SET id_pallet = 40 WHERE id_lote_entrada IN (9001, 9002);"
                       "UPDATE korvo_pcp.lote_entrada SET data_validade = current_date - 1 WHERE id_lote_entrada = 9002;"));
    auto noPallet = [] {
        return db::selectValue(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_pallet = 40")).asInteger();
    };
    novaLeitura(FormaEntrada::Leitor, QString());
    leitura().DataPacketLeitorPacket(QStringLiteral("00010002"));
    EXPECT_TRUE(estado.v_erro);
    EXPECT_EQ(noPallet(), 2);

    novaLeitura(FormaEntrada::Leitor, QString());
    leitura().DataPacketLeitorPacket(QStringLiteral("00010001"));
    EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
    EXPECT_EQ(noPallet(), 0);
}

TEST_F(LeituraTest, ProcedenciaNaoPermitidaTerminaALeituraEmSilencio)
{
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET ativar_validacao_procedencia = 1;"
                       "INSERT INTO korvo_pcp.ordem_producao_procedencia VALUES (1001, 12);"));
    // Loads the item again after the line setting has changed. The procedência inserted later
    // needs no such call, just a new reading.
    carregar(1001);
    novaLeitura(FormaEntrada::Leitor, QString());
    controles.etiqueta = QStringLiteral("00010001");
    leitura().DataPacketLeitorPacket(QStringLiteral("00010001"));
    ASSERT_EQ(acoes.decisoes.size(), 1u);
    EXPECT_EQ(acoes.decisoes.front().avisos.front().janela, Aviso::Janela::Erro);
    EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Não é possível fazer a Entrada dessa MP, a procedência da mesma é "
                                                  "\"SP\" e não está permitida para esta Ordem de Produção! "
                                                  "Procedências permitidas: (MS)!"));
    EXPECT_FALSE(acoes.chamadas.contains(QStringLiteral("confirmar")));

    // The lot's procedência is allowed: the reading goes on.
    sql(QStringLiteral("INSERT INTO korvo_pcp.ordem_producao_procedencia VALUES (1001, 11);"));
    novaLeitura(FormaEntrada::Leitor, QString());
    leitura().DataPacketLeitorPacket(QStringLiteral("00010001"));
    // Item 1001 now permits both 11 and 12. The box is unchanged, so the added row alone turns the
    // refusal into a confirmation.
    EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("confirmar")));
}

// Automatic quartering with no stock label: the order item that consumes the slaughter lot gives
// the product, which the slaughter-date check keeps in the product field.
TEST_F(LeituraTest, DataDeAbateAplicaOProdutoDoItemLocalizado)
{
    sql(QStringLiteral("UPDATE korvo.config_korvo SET gerar_estoque_abate = 'X';"
                       "INSERT INTO korvo_pcp.regra_quarteio_automatico (sequencial_produto) VALUES (100);"
                       "UPDATE korvo_pcp.tabela_pcp SET lote_abate_etiqueta = 1, origem = 'T';"
                       "INSERT INTO korvo_pcp.ordem_producao_lote (id_ordem_producao, id_lote_abate) VALUES (1001, 1);"));
    carregar(1001);
    novaLeitura(FormaEntrada::Leitor, QString());
    QStringList selecionados; // the product field each time its exit step runs
    // Records the product at each exit step, since the final value would not show that the field
    // had been empty for a moment in between.
    acoes.aoSelecionarProduto = [&] { selecionados << controles.produto; };
    leitura().DataPacketLeitorPacket(QStringLiteral("R000000000000212"));
    EXPECT_EQ(controles.produto, QStringLiteral("100")) << acoes.ultimoTexto().toStdString();
    // Needed before the next check: a list with no entries contains no empty product either, and
    // would pass without the step having run.
    EXPECT_FALSE(selecionados.isEmpty());
    EXPECT_FALSE(selecionados.contains(QString())) << selecionados.join(u',').toStdString();
    EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("selecionarOrdem:1001")))
        << acoes.chamadas.join(QLatin1Char(' ')).toStdString();
}
