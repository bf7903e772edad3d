// Label reversal: what a recorded weighing leaves after its reversal, the refusals of the reversal
// window's readings, F10 and the reversal window itself.
#include "tests/station/EstornoFixture.h"

#include "station/estorno/U_PesagemDesossaDetalheEstorno.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

using namespace estornotest;

namespace {

// The values of an automatic quarter of slaughter record 3, side 1, piece 1, in a new box.
void quarteioAutomatico(ValoresPeca& v) {
    // The box id is drawn from the sequence because this box does not exist before the weighing.
    // The test later finds it by NUMERO_CAIXA, as the id is not handed back.
    const db::Value lote = db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_lote_entrada')"));
    v.set(QStringLiteral("INSERE_QUARTEIO"), 1);
    // The case that uses this sets the sequence to 100 beforehand, so with an increment of 1 the
    // quarter drawn here is 101. That works because the preparation runs before the pieces are
    // built.
    v.set(QStringLiteral("ID_QUARTEIO"),
          db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_quarteio')")));
    v.set(QStringLiteral("ID_LOTE_ENTRADA"), lote);
    v.set(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("00090001"));
    v.set(QStringLiteral("CODIGO_ALMOXARIFADO"), 1);
    v.set(QStringLiteral("ID_LINHA_PRODUCAO"), 10);
    v.set(QStringLiteral("FORMA_PESAGEM"), QStringLiteral("Q"));
    v.set(QStringLiteral("TIPO_PECA"), 1);
    // The check after the reversal looks the quarter up by this slaughter record.
    v.set(QStringLiteral("ID_REGISTRO_ABATE"), 3);
    v.set(QStringLiteral("BANDA"), 1);
    v.set(QStringLiteral("TIPO_MOVIMENTO"), 5);
    v.set(QStringLiteral("ESPECIE_MOVIMENTO"), QStringLiteral("EPQ"));
    v.set(QStringLiteral("DATA_VALIDADE"), QDate::currentDate().addDays(30));
    v.set(QStringLiteral("QUANTIDADE"), 1);
    v.set(QStringLiteral("TIPO_EMBALAGEM"), 1);
}

// The composite box 9202 read from its third-party label: it leaves stock with an exit movement.
void produtoComposto(ValoresPeca& v) {
    // These values go on top of those of peca. The consumed box is 9202, the same box the piece is
    // weighed from.
    v.set(QStringLiteral("PRODUTO_COMPOSTO"), 1);
    v.set(QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO"), 9202);
    v.set(QStringLiteral("ESPECIE_MOVIMENTO_COMPOSICAO"), QStringLiteral("ENT"));
    // The weight is given in whole thousandths: 18000 is 18.000.
    v.pesoMilesimos(QStringLiteral("PESO_COMPOSICAO"), 18000);
    v.set(QStringLiteral("TIPO_MOVIMENTO_COMPOSICAO"), 3);
    v.set(QStringLiteral("NUMERO_CAIXA_COMPOSICAO"), QStringLiteral("00020002"));
    v.set(QStringLiteral("ID_PARAMETRO_LOTE_COMPOSICAO"), 1);
    v.set(QStringLiteral("QUANTIDADE_COMPOSICAO"), 1);
    v.set(QStringLiteral("ID_LINHA_PRODUCAO_COMPOSICAO"), 10);
    v.set(QStringLiteral("CODIGO_ALMOXARIFADO_COMPOSICAO"), 1);
}

// One scenario of the round trip: prepare, weigh, read the label, reverse, then compare the tables
// with their state before the weighing.
struct CasoGravado {
    const char* nome;
    const char* preparo;                             // run by the superuser before the weighing
    // A function and not a ready list, because building the pieces may draw ids from the database,
    // and that has to happen after preparo has run.
    std::function<std::vector<ValoresPeca>()> pecas; // one confirmation
    bool movimentos;                                 // the plant links stock movements to each weighing
    const char* leitura;                             // the code read in the reversal window
    // Rows the reversal leaves that were not there before the weighing ("+ table") and rows it
    // does not bring back ("- table"), in sorted order.
    QStringList sobra;
    bool lerDeNovo;            // a box label: validarEtiqueta accepts it again
    // Zero means the case records just what pecas returns; 2 adds two copies of the first row, for
    // three weighings of one box.
    int pecasDaMesmaCaixa = 0; // further pieces of the first weighing's box
};

} // namespace

// The cases run one after another in the same database, and this loop does not reset it between
// them. Each case therefore compares with its own snapshot, and the automatic quarter, which
// changes the configuration and leaves rows behind, comes last.
TEST_F(EstornoTest, ReversalLeavesTheDatabaseAsBeforeTheWeighing) {
    const QString rastreada = QStringLiteral("R000000000000311");
    const CasoGravado casos[] = {
        {"plain weighing of a box read",
         "",
         [] { return std::vector<ValoresPeca>{peca(16005, 9001, "00010001")}; },
         false,
         "00010001",
         {},
         true},
        // The recording function refuses a second piece of a box that its first piece consumed,
        // so the further pieces of one confirmation are written as the recording statement
        // writes them: the weighing row, the box consumed again.
        {"multi-piece hook: every piece of the box and its stock movements",
         "",
         [] { return std::vector<ValoresPeca>{peca(8000, 9002, "00010002", "A")}; },
         true,
         "00010002",
         {},
         true,
         2},
        {"two reader weighings of one box",
         "",
         [] { return std::vector<ValoresPeca>{peca(10000, 9003, "00010003")}; },
         true,
         "00010003",
         {},
         true,
         1},
        {"tracked label",
         "",
         [] { return std::vector<ValoresPeca>{peca(20000, 9101, "R000000000000111", "A")}; },
         false,
         "R000000000000111",
         {},
         false},
        {"automatic quarter: the quarter stays reversed and its new box out of stock",
         "UPDATE korvo.config_korvo SET gerar_estoque_abate = 'X';"
         "INSERT INTO korvo_pcp.regra_quarteio_automatico (sequencial_produto) VALUES (100);"
         "SELECT setval('korvo_pcp.sq_quarteio', 100);",
         [rastreada] {
             // The piece starts with box 0, as its box is yet to be created; quarteioAutomatico
             // then sets the id it draws from the sequence.
             ValoresPeca v = peca(21000, 0, rastreada, "A");
             quarteioAutomatico(v);
             return std::vector<ValoresPeca>{v};
         },
         false,
         "R000000000000311",
         {QStringLiteral("+ korvo_pcp.lote_entrada"), QStringLiteral("+ korvo_pec.quarteio")},
         false},
    };
    for (const CasoGravado& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QString::fromUtf8(c.preparo));
        // Taken after the preparation, so its configuration changes do not count as differences,
        // and before the pieces are recorded.
        const QStringList antes = fotografia();
        gravar(c.pecas());
        // Each pass copies the oldest weighing, which stays the same row because the copies get
        // higher ids. Two columns are replaced: the id, and the number, which goes up by 1 + i.
        // From number 1 the passes give 2 and 3.
        for (int i = 0; i < c.pecasDaMesmaCaixa; ++i)
            sql(QStringLiteral(R"(
INSERT INTO korvo_pec.pesagem_desossa
SELECT (jsonb_populate_record(p, jsonb_build_object('id_pesagem_desossa', nextval('korvo_pec.sq_pesagem_desossa'),
                                                     'numero', numero + 1 + %1))).*
  FROM korvo_pec.pesagem_desossa p WHERE id_pesagem_desossa = (SELECT min(id_pesagem_desossa) FROM korvo_pec.pesagem_desossa))")
                    .arg(i));
        // Movements are added after the copies exist, so that every weighing of the box gets its
        // own and the reversal has to remove them all.
        if (c.movimentos)
            for (const QString& id :
                 adminValue(QStringLiteral("SELECT string_agg(id_pesagem_desossa::text, ',') "
                                           "FROM korvo_pec.pesagem_desossa"))
                     .asString()
                     .split(QLatin1Char(',')))
                movimentosDaPesagem(id.toLongLong());
        // Without a visible change here, finding the tables equal after the reversal would prove
        // nothing.
        ASSERT_NE(fotografia(), antes);

        // Starts an empty record of calls, so that the checks on chamadas, including its first
        // entry, concern this case alone.
        acoesEstorno = AcoesGravadas();
        const LeituraEstorno leitura = estorno().lerCodigo(QString::fromUtf8(c.leitura));
        // processado is checked apart from aceita, because a code that is ignored also comes back
        // as accepted. The message stream calls front() just when the assertion fails, that is,
        // when the reading was refused.
        ASSERT_TRUE(leitura.processado);
        ASSERT_TRUE(leitura.decisao.aceita) << leitura.decisao.avisos.front().texto.toStdString();
        // Set by hand here; in the window it is the confirm button that sets it. Without it
        // estornarEtiquetas changes nothing.
        etiqueta.ConfimadoEstorno = true;
        estorno().estornarEtiquetas();
        // The flag and the weighing id are cleared by the reversal, so a repeated call cannot act
        // on the same label again.
        EXPECT_FALSE(etiqueta.ConfimadoEstorno);
        EXPECT_EQ(etiqueta.idPesagemDesossa, 0);
        EXPECT_TRUE(acoesEstorno.chamadas.contains(QStringLiteral("atualizaGrids")));
        // The reversal must close its own transaction, or the next case would run inside it.
        EXPECT_FALSE(db::registry::get()->inTransaction());

        // Compare each table: the rows left over by the reversal, named by table and a prefix.
        QStringList sobra = diferencas(antes, fotografia());
        // Sorted to match the order in which sobra is written.
        sobra.sort();
        EXPECT_EQ(sobra.size(), c.sobra.size()) << sobra.join(QLatin1Char('\n')).toStdString();
        // The loop stops at the shorter list, so a size mismatch already reported above does not
        // lead to an index out of range. The added space makes the table name match as a whole: "+
        // korvo_pec.quarteio " does not match a longer name with the same beginning.
        for (int i = 0; i < sobra.size() && i < c.sobra.size(); ++i)
            EXPECT_TRUE(sobra[i].startsWith(c.sobra[i] + QLatin1Char(' '))) << sobra[i].toStdString();
        if (c.lerDeNovo) {
            // Equal tables show that the data is back; reading the label again shows that the
            // station accepts the box as it did before the weighing.
            novaLeitura(FormaEntrada::Leitor, QString::fromUtf8(c.leitura));
            validacao().lerEtiquetaCaixa();
            EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
        }
        // Cases that restore everything are done; the rest look at the contents of the rows left
        // over.
        if (c.sobra.isEmpty())
            continue;
        if (QString::fromUtf8(c.nome).startsWith(QLatin1String("automatic"))) {
            // Joined with ||, so one null column makes the whole result null and fails the
            // comparison. The boolean appears as "true" here, whereas concat_ws writes it as "t".
            EXPECT_EQ(adminValue(QStringLiteral(
                                     "SELECT (data_estorno IS NOT NULL) || '|' || usuario_estorno || '|' || "
                                     "automatico || '|' || origem FROM korvo_pec.quarteio "
                                     "WHERE id_registro_abate = 3"))
                          .asString(),
                      QStringLiteral("true|POSTGRES|0|D"));
            // The quarter's box is cancelled and not deleted, which is why its row shows up among
            // the leftovers.
            EXPECT_EQ(adminValue(QStringLiteral("SELECT cancelado FROM korvo_pcp.lote_entrada "
                                                "WHERE numero_caixa = '00090001'"))
                          .asInteger(),
                      1);
            // The product is reported before any other action of this case; 100 is the product the
            // preparation added to the quartering rule.
            EXPECT_EQ(acoesEstorno.chamadas.first(), QStringLiteral("produto:100"));
        } else {
            EXPECT_EQ(adminValue(QStringLiteral(
                                     "SELECT string_agg(entrada_saida || '|' || id_lote_entrada || '|' || "
                                     "peso || '|' || numero_caixa || '|' || especie_movimento || '|' || "
                                     "tipo_movimento || '|' || id_linha_producao || '|' || "
                                     "codigo_almoxarifado, ',' ORDER BY id_conta_corrente_produto) "
                                     "FROM korvo_ven.conta_corrente_produto"))
                          .asString(),
                      QStringLiteral("S|9202|18.000|00020002|ENT|3|10|1,E|9202|18.000|00020002|ENT|3|10|1"));
        }
    }
}

// Takes each label through weighing, refusal, reversal, acceptance and a second weighing, once for
// a plain box and once for a composite one.
TEST_F(EstornoTest, AReversedLabelIsReadAndWeighedAgain) {
    for (const char* codigo : {"00010001", "00020002"}) {
        SCOPED_TRACE(codigo);
        // Comparing with a QLatin1String compares the characters; two plain char pointers would
        // compare addresses.
        const int lote = codigo == QLatin1String("00010001") ? 9001 : 9202;
        ValoresPeca v = peca(16005, lote, QString::fromLatin1(codigo), "L");
        if (lote == 9202)
            produtoComposto(v);
        gravar({v});
        novaLeitura(FormaEntrada::Leitor, QString::fromLatin1(codigo));
        validacao().lerEtiquetaCaixa();
        // The weighing has consumed the box, so the same label is refused until it is reversed.
        EXPECT_TRUE(estado.v_erro);
        EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Etiqueta Inexistente!"));

        ASSERT_TRUE(estorno().lerCodigo(QString::fromLatin1(codigo)).decisao.aceita);
        etiqueta.ConfimadoEstorno = true;
        estorno().estornarEtiquetas();

        // The same reading as the refused one, repeated after the reversal: v_erro must go from
        // true to false and the box found must be the original one.
        novaLeitura(FormaEntrada::Leitor, QString::fromLatin1(codigo));
        validacao().lerEtiquetaCaixa();
        EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
        EXPECT_EQ(estado.id_lote_entrada, lote);
        // A different weight, 15.000 instead of 16.005, and the composite values filled in again,
        // as this is a new record and not the first one restored.
        ValoresPeca outra = peca(15000, lote, QString::fromLatin1(codigo), "L");
        if (lote == 9202)
            produtoComposto(outra);
        EXPECT_NO_THROW(gravar({outra}));
        // Exactly one row: the new weighing alone, since the reversal removed the first.
        EXPECT_EQ(adminValue(QStringLiteral(
                                 "SELECT count(*) FROM korvo_pec.pesagem_desossa WHERE id_lote_entrada = %1")
                                 .arg(lote))
                      .asInteger(),
                  1);
    }
}

// Each case prepares one reason for refusal, reads a code, and checks the decision, the notice and
// that the database and the label record stay as they were.
TEST_F(EstornoTest, ReadingsRefusedWithTheExactTextAndNothingChanged) {
    // Boxes 9001 and 9003 are weighed first, so their cases are refused because of what the
    // preparation changes and not for want of a weighing.
    gravar({peca(16005, 9001, "00010001")});
    gravar({peca(12000, 9003, "00010003")});
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* codigo;
        QString texto; // empty: ignored without a message
        // Whether the decision names a field to clear; it is compared with limpar below. The two
        // cases with a message of their own expect it, those answered with "not found" do not.
        bool descartado;
    };
    const QString naoEncontrada = QStringLiteral("Etiqueta não Encontrada !");
    const Caso casos[] = {
        {"unknown label", "", "99999999", naoEncontrada, false},
        {"label in stock, not weighed", "", "00010002", naoEncontrada, false},
        {"weighing of another order item", "UPDATE korvo_pec.pesagem_desossa SET id_ordem_producao = 1002;",
         "00010001", naoEncontrada, false},
        {"box already shipped",
         "UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 9001;", "00010001",
         naoEncontrada, false},
        {"box committed to an order",
         "UPDATE korvo_pcp.lote_entrada SET id_item_pedido_lote = 5 WHERE id_lote_entrada = 9001;",
         "00010001", naoEncontrada, false},
        {"tracked label not weighed", "", "R000000000000112", naoEncontrada, false},
        {"unknown hook rack", "", "G000000000000999", naoEncontrada, false},
        {"hook rack that is no number", "", "GABC", naoEncontrada, false},
        {"too short for the number with the factory code",
         "INSERT INTO korvo_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) VALUES (1, 1);",
         "000100010", QStringLiteral("Código de barra inválido !"), true},
        {"box of a hook rack",
         "UPDATE korvo_pcp.lote_entrada SET id_gancheira = 77 WHERE id_lote_entrada = 9003;", "00010003",
         QStringLiteral(
             "A Etiqueta lida pertence à Gancheira 77.\nPara estornar informe a etiqueta da Gancheira!"),
         true},
        {"length without a layout", "", "0001000", {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // emCaso runs the preparation and the lambda, and its result tells whether the database
        // was left unchanged. A return or a failed ASSERT inside leaves just the lambda, so the
        // checks after it still run for the case.
        const bool igual = emCaso(QString::fromUtf8(c.preparo), [&] {
            // Emptied first, so that the weighing id checked after the case can come from this
            // reading alone.
            LimparEtiqueta(etiqueta);
            const LeituraEstorno l = estorno().lerCodigo(QString::fromUtf8(c.codigo));
            if (c.texto.isEmpty()) {
                // A code of a length no layout covers is not processed but still counts as
                // accepted. A caller has to look at processado before trusting aceita.
                EXPECT_FALSE(l.processado);
                EXPECT_TRUE(l.decisao.aceita);
                return;
            }
            EXPECT_TRUE(l.processado);
            EXPECT_FALSE(l.decisao.aceita);
            EXPECT_EQ(l.decisao.som, Decisao::Som::Erro);
            // Exactly one notice is required, which also makes the front() calls below valid.
            ASSERT_EQ(l.decisao.avisos.size(), 1u);
            EXPECT_EQ(l.decisao.avisos.front().texto, c.texto);
            EXPECT_EQ(l.decisao.avisos.front().fonte, 27);
            EXPECT_EQ(l.decisao.limpar != Campo::Nenhum, c.descartado);
            EXPECT_TRUE(l.detalhes.vazio());
            EXPECT_FALSE(l.idGancheira.has_value());
            // A refused reading never confirms, so the station's reversal does nothing.
            estorno().estornarEtiquetas();
        });
        EXPECT_TRUE(igual);
        EXPECT_EQ(etiqueta.idPesagemDesossa, 0);
    }
}

// Covers the gap between reading a label and confirming it: the box is shipped, committed to an
// order or loses its weighing in the meantime. The reversal must then fail with the text of a
// refused reading.
TEST_F(EstornoTest, TheServerChecksAgainWhatTheWindowFound) {
    gravar({peca(16005, 9001, "00010001")});
    const char* const depoisDaLeitura[] = {
        "UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 9001",
        "UPDATE korvo_pcp.lote_entrada SET id_item_pedido_lote = 5 WHERE id_lote_entrada = 9001",
        "DELETE FROM korvo_pec.pesagem_desossa",
    };
    for (const char* mudanca : depoisDaLeitura) {
        SCOPED_TRACE(mudanca);
        ASSERT_TRUE(estorno().lerCodigo(QStringLiteral("00010001")).decisao.aceita);
        sql(QString::fromUtf8(mudanca));
        // Taken after the intervening change, so the comparison shows that the failed reversal
        // wrote nothing, and the change itself is not counted.
        const QStringList antes = fotografia();
        etiqueta.ConfimadoEstorno = true;
        try {
            estorno().estornarEtiquetas();
            // Reached when no exception is thrown, which would mean the reversal went through on
            // outdated data.
            ADD_FAILURE() << "reversed";
        } catch (const db::DbError& e) {
            // The comparison takes the first line, because a server error message can continue
            // with further lines of context.
            EXPECT_EQ(primeiraLinha(e.message()), QStringLiteral("Etiqueta não Encontrada !"));
        }
        EXPECT_FALSE(etiqueta.ConfimadoEstorno); // emptied also on failure
        EXPECT_EQ(fotografia(), antes);
        // Back to the recorded state for the next case.
        sql(QStringLiteral(
            "DELETE FROM korvo_pec.pesagem_desossa; UPDATE korvo_pcp.lote_entrada SET expedido = 0,"
            " id_item_pedido_lote = NULL, cancelado = 0, data_cancelamento = NULL,"
            " usuario_cancelamento = NULL WHERE id_lote_entrada = 9001"));
        // The weighing was deleted and the box released just above, so 9001 can be recorded again
        // and the next reading finds it.
        gravar({peca(16005, 9001, "00010001")});
    }

    // Not confirmed: nothing happens, and the record is emptied.
    const QStringList antes = fotografia();
    // The earlier attempts left ConfimadoEstorno false, so this reading is accepted but not
    // confirmed. The id shows that the record was filled before estornarEtiquetas emptied it.
    ASSERT_TRUE(estorno().lerCodigo(QStringLiteral("00010001")).decisao.aceita);
    EXPECT_NE(etiqueta.idPesagemDesossa, 0);
    estorno().estornarEtiquetas();
    EXPECT_EQ(etiqueta.idPesagemDesossa, 0);
    EXPECT_EQ(fotografia(), antes);
}

// Reads the label of rack 77 and reverses it, first with both labels weighed and then with one
// weighing missing.
TEST_F(EstornoTest, HookRackLabelReversesEveryLabelOfTheRack) {
    gravar({peca(9000, 9301, "00030001", "A")});
    gravar({peca(10500, 9302, "00030002", "A")});
    const LeituraEstorno l = estorno().lerCodigo(QStringLiteral("G000000000000077"));
    ASSERT_TRUE(l.decisao.aceita);
    // The rack number comes from the digits after the G, so the padded code gives 77. The optional
    // compares equal to 77 only when it holds a value.
    ASSERT_EQ(l.idGancheira, 77);
    EXPECT_EQ(l.detalhes.campo(QStringLiteral("QUANTIDADE")).asInteger(), 5);
    // The totals are not those of the two weighings, whose 9.000 and 10.500 add up to 19.500. The
    // window therefore shows 22.000 from the rack's own data.
    EXPECT_EQ(l.detalhes.campo(QStringLiteral("PESO")).asString(), QStringLiteral("22.000"));
    EXPECT_EQ(l.detalhes.campo(QStringLiteral("PESO_BRUTO")).asString(), QStringLiteral("24.500"));
    EXPECT_EQ(l.detalhes.campo(QStringLiteral("USUARIO_CRIACAO")).asString(), QStringLiteral("OPERADOR"));

    // The test does not set ConfimadoEstorno for a rack; the call reverses the labels without it
    // and leaves it false.
    EXPECT_TRUE(estorno().estornarGancheira(77).aceita);
    EXPECT_FALSE(etiqueta.ConfimadoEstorno);
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(), 0);
    // A sum of zero means that no box of the rack is still cancelled.
    EXPECT_EQ(adminValue(
                  QStringLiteral("SELECT sum(cancelado) FROM korvo_pcp.lote_entrada WHERE id_gancheira = 77"))
                  .asInteger(),
              0);

    // A label of the rack that is no weighing of this item stops there; those before stay reversed.
    gravar({peca(9000, 9301, "00030001", "A")});
    // Now 9301 is weighed and 9302 is not. The call is refused at the missing one, yet the count
    // below is zero: the reversal of 9301 is kept, so a refusal here does not mean that nothing
    // changed.
    const Decisao d = estorno().estornarGancheira(77);
    EXPECT_FALSE(d.aceita);
    ASSERT_EQ(d.avisos.size(), 1u);
    EXPECT_EQ(d.avisos.front().texto, QStringLiteral("Etiqueta de Gancheira não encontrada nessa Pesagem !"));
    EXPECT_EQ(d.avisos.front().fonte, 27);
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(), 0);
}

TEST_F(EstornoTest, LastWeighingAsksFirstAndReversesTheNewestOne) {
    // The order of these calls matters, since the reversal takes the newest weighing first: the
    // typed one, then 9002, then 9001.
    gravar({peca(16005, 9001, "00010001")});
    gravar({peca(12000, 9002, "00010002")});
    gravar({peca(3000, 0, QString(), "M")}); // typed weighing without a box

    // No: nothing.
    acoesEstorno.respostas = {false};
    const QStringList antes = fotografia();
    EXPECT_FALSE(estorno().estornarUltimaPesagem());
    // Comparing the whole list also proves that no second question followed the No.
    EXPECT_EQ(acoesEstorno.perguntas, QStringList{QStringLiteral("Deseja estornar a ultima pesagem?")});
    EXPECT_EQ(fotografia(), antes);

    // The newest first: the typed one (no box), then the consumed box returns to stock.
    EXPECT_TRUE(estorno().estornarUltimaPesagem());
    EXPECT_EQ(adminValue(QStringLiteral(
                             "SELECT string_agg(id_lote_entrada::text, ',') FROM korvo_pec.pesagem_desossa"))
                  .asString(),
              QStringLiteral("9001,9002"));
    EXPECT_TRUE(estorno().estornarUltimaPesagem());
    // The box has to lose the date and the user of its cancellation along with the flag; a null in
    // the joined text would fail the comparison.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT cancelado || '|' || (data_cancelamento IS NULL) || '|' || "
                                        "(usuario_cancelamento IS NULL) FROM korvo_pcp.lote_entrada "
                                        "WHERE id_lote_entrada = 9002"))
                  .asString(),
              QStringLiteral("0|true|true"));
    // The kind of reversal is still set after the call, while the weighing id has been emptied.
    EXPECT_EQ(etiqueta.tipoEstorno.Estono, TEstorno::ULTIMA_PESAGEM);
    EXPECT_EQ(etiqueta.idPesagemDesossa, 0);

    // A weighing of a hook rack's label: the question names the rack; No reverses nothing.
    gravar({peca(9000, 9301, "00030001", "A")});
    gravar({peca(10500, 9302, "00030002", "A")});
    // The questions are counted from zero again. The answers are yes to reversing the last
    // weighing and no to reversing the whole rack.
    acoesEstorno = AcoesGravadas();
    acoesEstorno.respostas = {true, false};
    const QStringList comGancheira = fotografia();
    EXPECT_FALSE(estorno().estornarUltimaPesagem());
    // Stops the test before perguntas[1] is read if the second question was not asked.
    ASSERT_EQ(acoesEstorno.perguntas.size(), 2);
    EXPECT_EQ(acoesEstorno.perguntas[1],
              QStringLiteral("Esta etiqueta está na gancheira 77. Serão estornadas todas as etiquetas desta "
                             "gancheira.\nDeseja continuar?"));
    EXPECT_EQ(fotografia(), comGancheira);
    acoesEstorno.respostas = {true, true};
    EXPECT_TRUE(estorno().estornarUltimaPesagem());
    // The newest weighing is 9302, but 9301 goes with it because both are on rack 77. 9002 was
    // reversed earlier, so 9001 is what remains.
    EXPECT_EQ(adminValue(QStringLiteral(
                             "SELECT string_agg(id_lote_entrada::text, ',') FROM korvo_pec.pesagem_desossa"))
                  .asString(),
              QStringLiteral("9001"));
}

// Drives the window by calling its handlers directly: an unknown label, a valid one that is
// cancelled, then a valid one that is confirmed.
TEST_F(EstornoTest, ReversalWindowTakesATypedLabel) {
    // Recorded with 16.005 although the box holds 18.000, so the weights checked below show that
    // the window displays the box's figures.
    gravar({peca(16005, 9202, "00020002")});
    {
        TF_PesagemDesossaDetalheEstorno janela(etiqueta, contexto, dados, acoesEstorno);
        // The window is shown and its events processed, because isVisible is false for every child
        // of a window that is not shown and the port button check would pass without meaning.
        janela.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Informe o Número da Etiqueta...."));
        // Without a serial reader: manual entry only, no port setup.
        EXPECT_TRUE(janela.chkManual->isChecked());
        EXPECT_FALSE(janela.chkLeitor->isEnabled());
        EXPECT_FALSE(janela.SpeedButton3->isVisible());
        EXPECT_FALSE(janela.SpeedButton2->isEnabled());
        EXPECT_FALSE(janela.edtEtiqueta->isReadOnly());

        janela.edtEtiqueta->setText(QStringLiteral("99999999"));
        janela.edtEtiquetaExit();
        EXPECT_EQ(testsupport::recorder().textsWithSize().last(),
                  QStringLiteral("Etiqueta não Encontrada !|27"));
        // The confirm button stays disabled after a refused label, so there is nothing to confirm.
        EXPECT_FALSE(janela.SpeedButton2->isEnabled());

        // The surrounding spaces must be removed before the lookup, and the field is rewritten
        // with the trimmed code.
        janela.edtEtiqueta->setText(QStringLiteral(" 00020002 "));
        janela.edtEtiquetaExit();
        EXPECT_TRUE(janela.SpeedButton2->isEnabled());
        EXPECT_EQ(janela.edtEtiqueta->text(), QStringLiteral("00020002"));
        EXPECT_EQ(janela.lblProduto->text(), QStringLiteral("100 - DIANTEIRO"));
        EXPECT_EQ(janela.lblLote->text(), QStringLiteral("L001"));
        // Relative to today, as the test data is, so the check holds on whatever day it runs.
        EXPECT_EQ(janela.lblDataProducao->text(),
                  QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        // The quantity is padded to four digits: 1 becomes "0001".
        EXPECT_EQ(janela.lblQuantidade->text(), QStringLiteral("0001"));
        EXPECT_EQ(janela.lblPesoBruto->text(), QStringLiteral("18.500"));
        EXPECT_EQ(janela.lblTara->text(), QStringLiteral("0.500"));
        // Net is gross less tare: 18.500 - 0.500 = 18.000.
        EXPECT_EQ(janela.lblPesoLiquido->text(), QStringLiteral("18.000"));
        EXPECT_EQ(janela.lblEtiqueta->text(), QStringLiteral("00020002"));

        // Cancel confirms nothing.
        janela.SpeedButton1Click();
        EXPECT_EQ(janela.result(), int(QDialog::Rejected));
        // The accepted reading filled the shared record, but it is not confirmed, so a reversal
        // now would do nothing.
        EXPECT_FALSE(etiqueta.ConfimadoEstorno);
    }
    {
        // A second window on the same record, opened after the first was destroyed, so the
        // cancelled attempt must not get in its way.
        TF_PesagemDesossaDetalheEstorno janela(etiqueta, contexto, dados, acoesEstorno);
        janela.show();
        QCoreApplication::processEvents();
        janela.edtEtiqueta->setText(QStringLiteral("00020002"));
        janela.edtEtiquetaExit();
        janela.SpeedButton2Click();
        EXPECT_EQ(janela.result(), int(QDialog::Accepted));
        // Confirming marks the shared record, which outlives the window.
        EXPECT_TRUE(etiqueta.ConfimadoEstorno);
        EXPECT_EQ(etiqueta.idLoteEntrada, 9202);
    }
    // The reversal works from the marked record after the window is gone; it deletes the weighing
    // and puts box 9202 back in stock.
    estorno().estornarEtiquetas();
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(), 0);
    EXPECT_EQ(adminValue(
                  QStringLiteral("SELECT cancelado FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 9202"))
                  .asInteger(),
              0);
}
