// Tracked quarter labels ("R", 16 positions) and the tracked-label list of a multi-piece hook.
#include "tests/station/LeituraFixture.h"
#include "tests/support/IdasEVoltas.h"

using namespace leituratest;

namespace {

// One row of the label table: preparo is SQL that adjusts the database for the case, codigo is the
// label as read, and the rest is the expected outcome. An empty texto selects the accepted branch
// of the checking loop, so a refused case must carry its full message; som and fonte are compared
// just for refusals. Initialisation is positional: a row may stop at the last member it needs, but
// has to spell out som to reach forma.
struct CasoRastreada {
    const char* nome;
    const char* preparo;
    const char* codigo;
    QString texto; // empty: accepted
    int fonte = 0;
    Decisao::Som som = Decisao::Som::Erro;
    FormaEntrada forma = FormaEntrada::LeitorBalanca;
};

} // namespace

// Runs each row through a complete label reading. A label is "R", 13 positions of record number,
// one of side and one of piece: "R000000000000223" is record 2, side 2, piece 3, and
// "R00000000000X111" is refused with its 13 record characters, "00000000000X1", in the message.
// Sides are 1 and 2 or A and B, pieces 1 to 3.
TEST_F(LeituraTest, EtiquetaRastreadaAceitaOuRecusada)
{
    using S = Decisao::Som;
    // The slaughter date quoted by the refusal is two days back. It is computed because the SQL of
    // that case also works from current_date, so the expectation holds on whatever day the test
    // runs, provided the client and the database are on the same calendar date.
    const QString abate = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    // Side letters become digits before the duplicate check: "R0000000000001A2" is refused because
    // "R000000000000112" is already stored. The flags of the slaughter record work per piece: a1
    // blocks side 1, piece 1, while a2 and b1 leave it free. Record 3 has no carcass weighing and
    // is refused, yet the same label passes once its lot entry points to a tracked reception item.
    const CasoRastreada casos[] = {
        {"lado 1, peça 1", "", "R000000000000111", {}},
        {"lado A é o lado 1", "", "R0000000000001A2", {}},
        {"lado B é o lado 2", "", "R0000000000001B1", {}},
        {"peça 3", "", "R000000000000223", {}},
        {"peça 0", "", "R000000000000110", QStringLiteral("Código de Barras com Origem (0) Inválida!"), 23},
        {"peça 4", "", "R000000000000114", QStringLiteral("Código de Barras com Origem (4) Inválida!"), 23},
        {"lado 0", "", "R000000000000101", QStringLiteral("Código de Barras com Banda (0) Inválida!"), 23},
        {"lado 3", "", "R000000000000131", QStringLiteral("Código de Barras com Banda (3) Inválida!"), 23},
        {"15 posições", "", "R00000000000011", QStringLiteral("Etiqueta inválida!"), 27},
        {"17 posições", "", "R0000000000001111", QStringLiteral("Etiqueta inválida!"), 27},
        {"letras no registro de abate", "", "R00000000000X111",
         QStringLiteral("Registro Abate(00000000000X1) Inválido!"), 20},
        {"registro de abate inexistente", "", "R000000000009911",
         QStringLiteral("Registro Abate (99) não encontrado!"), 20},
        {"carcaça sem pesagem", "", "R000000000000311",
         QStringLiteral("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"), 20},
        {"carcaça de recepção sem pesagem",
         "INSERT INTO korvo_ven.recepcao_produto VALUES (8, 'R', NULL);"
         "INSERT INTO korvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto) VALUES (81, 8);"
         "INSERT INTO korvo_ven.recepcao_item_rastreado VALUES (70, 81, NULL, NULL);"
         "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,"
         " codigo_almoxarifado, id_rastreio_origem) VALUES (9105, 'R000000000000311', 100, 1, 20, 1, 70);",
         "R000000000000311", {}},
        {"já consumida por uma pesagem do item",
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, etiqueta_rastreabilidade)"
         " VALUES (1, 1001, 20, 'R000000000000111');",
         "R000000000000111", QStringLiteral("Etiqueta já Lida!"), 30},
        {"consumida como lado A é a mesma peça",
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, etiqueta_rastreabilidade)"
         " VALUES (1, 1001, 20, 'R000000000000112');",
         "R0000000000001A2", QStringLiteral("Etiqueta já Lida!"), 30},
        {"peça já lida no registro de abate", "UPDATE korvo_pec.registro_abate SET a1 = 1 WHERE id_registro_abate = 1;",
         "R000000000000111", QStringLiteral("A Etiqueta já foi lida!"), 23},
        {"outra peça do registro não está lida",
         "UPDATE korvo_pec.registro_abate SET a2 = 1, b1 = 1 WHERE id_registro_abate = 1;", "R000000000000111", {}},
        {"abate de outra data", "UPDATE korvo_pcp.ordem_producao SET data_abate = current_date - 5;", "R000000000000111",
         QStringLiteral("Operação não permitida!\nEsta etiqueta pertence ao abate de \"") + abate +
             QStringLiteral("\", diferente da data de abate informada no lote \"") +
             QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\"!"),
         20},
        {"SIF diferente", "UPDATE korvo_pcp.lote_entrada SET codigo_sif = '9999' WHERE id_lote_entrada = 9101;",
         "R000000000000111",
         QStringLiteral("Não é permitido gravar o SIF 9999!\nO lote de Matéria-Prima 1001, da Ordem de Produção 500 "
                        "pertence ao SIF 1234!"),
         25},
        {"regra do destino", "UPDATE korvo_pec.destino_abate SET exigencia_cronologia = 1, mes_maximo_cronologia = 20"
                             " WHERE id_destino_abate = 1;",
         "R000000000000111",
         QStringLiteral("Esta carcaça possui uma cronologia(12 - 24) não válida para o Destino da Ordem de Venda que "
                        "prevê Cronologia de \"0 à 20\". \nO destino informado na Ordem de Venda exige que a Cronologia "
                        "seja válida!!"),
         18},
        {"fora do Leitor e Balança", "", "R000000000000111",
         QStringLiteral("Operação não permitida!\nPara ler etiqueta da Rastreabilidade é necessário informar a forma "
                        "entrada \"Leitor e Balança\"!"),
         20, S::Erro, FormaEntrada::Balanca},
    };
    for (const CasoRastreada& c : casos) {
        SCOPED_TRACE(c.nome);
        const bool igual = emCaso(QString::fromUtf8(c.preparo), [&] {
            novaLeitura(c.forma, QString::fromUtf8(c.codigo));
            validacao().lerEtiquetaRastreabilidade();
        });
        if (c.texto.isEmpty()) {
            EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
            EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("liberarPesagem")));
        } else {
            EXPECT_TRUE(estado.v_erro);
            // The next line takes the last element, which is undefined on an empty list. ASSERT
            // leaves the whole test, so the remaining rows are not run after this failure.
            ASSERT_FALSE(acoes.decisoes.empty());
            const Decisao& d = acoes.decisoes.back();
            EXPECT_EQ(d.som, c.som);
            EXPECT_EQ(d.avisos.front().texto, c.texto);
            EXPECT_EQ(d.avisos.front().fonte, c.fonte);
            // The error flag alone would not show a weighing that was released before the refusal,
            // so the call list is checked as well.
            EXPECT_FALSE(acoes.chamadas.contains(QStringLiteral("liberarPesagem")));
        }
        EXPECT_TRUE(igual);
    }
}

// A tracked label is read in one round trip, with or without destination rules: its first read
// brings the label, the order item's and the slaughter record's checks and what the destination
// rules ask about the record.
TEST_F(LeituraTest, EtiquetaRastreadaEmUmaIdaEVolta)
{
    // Both rows must end in acceptance, because a refusal could stop before later rules had asked
    // for their data and the count would prove less. The second row therefore satisfies each rule
    // it switches on: pH 5.6 lies in 5.4 to 5.8, the chronology range is 0 to 99, and procedência
    // 11 is permitted.
    const struct {
        const char* nome;
        const char* preparo;
        bool ue;
    } casos[] = {
        {"sem regras do destino", "", false},
        {"com todas as regras do destino",
         "UPDATE korvo_pec.destino_abate SET ph = 1, minimo_ph = 5.4, maximo_ph = 5.8, classificado_abate = 1,"
         " exigencia_cronologia = 1, mes_minino_cronologia = 0, mes_maximo_cronologia = 99, data_abate = 1"
         " WHERE id_destino_abate = 1;"
         "INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 0, NULL);"
         "INSERT INTO korvo_pec.camara VALUES (3, 3, 'CAMARA FRIA');"
         "INSERT INTO korvo_pec.historico_abertura_camara VALUES"
         " (1, 3, localtimestamp(0) - interval '30 hours', localtimestamp(0) - interval '6 hours', 0);"
         "INSERT INTO korvo_pec.item_historico_abertura_camara VALUES (1, 1, 5.6, 'EX');",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        int idas = 0;
        const bool igual = emCaso(QString::fromUtf8(c.preparo), [&] {
            novaLeitura(FormaEntrada::LeitorBalanca, QStringLiteral("R000000000000111"));
            estado.habilitadoUE = c.ue;
            // The counter is tied to one connection. Readings inside emCaso are counted on
            // adminConn, while the test below, which runs without emCaso, counts on hostConn.
            idas = testsupport::idasEVoltas(*adminConn, [&] { validacao().lerEtiquetaRastreabilidade(); });
        });
        EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
        EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("liberarPesagem")));
        EXPECT_EQ(idas, 1);
        EXPECT_TRUE(igual);
    }
}

// The rows a tracked label's first read brings for the destination rules (here the record's
// anomalies) belong to that reading: the next reading of the same label reads them again.
TEST_F(LeituraTest, RegrasDaEtiquetaRastreadaNaoPassamDeUmaLeitura)
{
    // Anomaly 1 is marked 'AB' and anomaly 2 'A', so both concern side 1 of record 1 and the first
    // refusal names both reasons. The INSERT into destino_abate_motivo ties the two reasons to
    // destination 1.
    sql(QStringLiteral("UPDATE korvo_pec.destino_abate SET classificado_abate = 1 WHERE id_destino_abate = 1;"
                       "INSERT INTO korvo_pec.motivo_desclassificacao VALUES (5, 'CONTUSAO'), (6, 'HEMATOMA');"
                       "INSERT INTO korvo_pec.destino_abate_motivo VALUES (1, 5, 1), (1, 6, 1);"
                       "INSERT INTO korvo_pec.historico_anomalia VALUES (1, 1, 'AB', 5), (2, 1, 'A', 6);"));
    // One object serves all three readings. With a new one for each reading, rows kept too long in
    // its memory could not show up.
    ValidacaoEtiqueta v = validacao();
    const auto ler = [&] {
        novaLeitura(FormaEntrada::LeitorBalanca, QStringLiteral("R000000000000111"));
        // Clearing the recorded actions makes the text and the release checked afterwards belong
        // to this reading, not to the one before.
        acoes.limpar();
        return testsupport::idasEVoltas(*hostConn, [&] { v.lerEtiquetaRastreabilidade(); });
    };
    EXPECT_EQ(ler(), 1);
    EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado "
                                                  "de Destino MI\nMotivo(s) :CONTUSAO , HEMATOMA"));
    // Removing one anomaly between readings changes the right answer from two reasons to one, so
    // an answer from remembered rows would still name CONTUSAO.
    sql(QStringLiteral("DELETE FROM korvo_pec.historico_anomalia WHERE id_historico_anomalia = 1"));
    EXPECT_EQ(ler(), 1);
    EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado "
                                                  "de Destino MI\nMotivo(s) :HEMATOMA"));
    // With no anomaly left the label must pass, which shows that the refusal itself is not carried
    // over either.
    sql(QStringLiteral("DELETE FROM korvo_pec.historico_anomalia"));
    EXPECT_EQ(ler(), 1);
    EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
    EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("liberarPesagem")));
}

TEST_F(LeituraTest, EtiquetaRastreadaPreencheAEstacao)
{
    novaLeitura(FormaEntrada::LeitorBalanca, QStringLiteral("R0000000000001B1"));
    validacao().lerEtiquetaRastreabilidade();
    ASSERT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
    // The code left in the station has the side letter replaced by its digit, B1 becoming 21.
    // Later comparisons with stored labels depend on this single spelling.
    EXPECT_EQ(estado.CodBarra, QStringLiteral("R000000000000121"));
    EXPECT_TRUE(estado.LeuEtiquetaRastreabilidade);
    EXPECT_EQ(estado.id_registro_abate, 1);
    EXPECT_EQ(estado.banda, 2);
    EXPECT_EQ(estado.tipo_peca, 1);
    EXPECT_EQ(estado.id_carcaca_pesagem, 501);
    EXPECT_EQ(estado.id_endereco_almoxarifado, 40); // the slaughter record's storage address
    // The three expected values differ from one another, so a mix-up between the controls would be
    // noticed.
    EXPECT_EQ(controles.especie.asInteger(), 1);
    EXPECT_EQ(controles.tipificacao.asInteger(), 2);
    EXPECT_EQ(controles.qualidade.asInteger(), 3);
    EXPECT_TRUE(controles.carcacaTravada);
}

TEST_F(LeituraTest, GancheiraDeTresPecasAceitaTresEtiquetasDiferentes)
{
    const char* codigos[] = {"R000000000000111", "R000000000000112", "R000000000000121"};
    // Feeds the next label without another novaLeitura, as the list has to grow from one label to
    // the next. The error flag is reset because the repeated label below leaves it set;
    // acoes.limpar() drops the recorded calls but the list in acoes.resumo survives it.
    auto ler = [&](const QString& codigo) {
        estado.CodBarra = codigo;
        controles.etiqueta = codigo;
        estado.v_erro = false;
        acoes.limpar();
        validacao().lerEtiquetaRastreabilidade();
    };
    novaLeitura(FormaEntrada::LeitorBalanca, QString());
    controles.gancheira = true;
    controles.pecas = 3;
    // Taken after the hook is set up and compared at the end, so that it covers the three accepted
    // labels and both refusals.
    const QString antes = checksum();
    for (int i = 0; i < 3; ++i) {
        ler(QString::fromLatin1(codigos[i]));
        ASSERT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
        ASSERT_TRUE(acoes.resumo);
        EXPECT_EQ(acoes.resumo->lidas(), i + 1);
        // The weighing opens only with the last piece.
        EXPECT_EQ(acoes.chamadas.contains(QStringLiteral("liberarPesagem")), i == 2);
        if (i == 0) {
            // The same label again, before anything is recorded.
            ler(QString::fromLatin1(codigos[0]));
            EXPECT_TRUE(estado.v_erro);
            EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Etiqueta já Lida!"));
            // The text matches that of a label already consumed in the database, but here the
            // sound is Nenhum instead of Erro. That tells a repeat within the list apart from a
            // stored consumption.
            EXPECT_EQ(acoes.decisoes.back().som, Decisao::Som::Nenhum);
            EXPECT_EQ(acoes.resumo->lidas(), 1);
        }
    }
    EXPECT_EQ(acoes.resumo->resumo().restantes, QStringLiteral("000"));
    // Pieces are numbered from 1, so this is the label ending in 112: side 1, piece 2. It carries
    // the record, weighing, address and order data as well as its code.
    const EtiquetaRastreada* segunda = acoes.resumo->peca(2);
    ASSERT_TRUE(segunda);
    EXPECT_EQ(segunda->CODBAR_ETIQUETA, QStringLiteral("R000000000000112"));
    EXPECT_EQ(segunda->BANDA, 1);
    EXPECT_EQ(segunda->TIPO_PECA, 2);
    EXPECT_EQ(segunda->ID_REGISTRO_ABATE.asInteger(), 1);
    EXPECT_EQ(segunda->ID_CARCACA_PESAGEM.asInteger(), 501);
    EXPECT_EQ(segunda->ID_ENDERECO_ALMOXARIFADO.asInteger(), 40);
    EXPECT_EQ(segunda->ID_ORDEM_PRODUCAO.asInteger(), 1001);
    EXPECT_EQ(segunda->SEQUENCIAL_PRODUTO.asInteger(), 100);

    // A fourth label: the list is full.
    ler(QStringLiteral("R000000000000223"));
    // This label is accepted when read alone, as the table at the top shows, so the refusal can
    // come only from the full list.
    EXPECT_TRUE(estado.v_erro);
    EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Já foram lidas todas as 3 etiquetas informadas na Gancheira!\n"
                                                  "Pese o Produto ou aumente a quantidade de Peças da Gancheira."));
    EXPECT_EQ(acoes.decisoes.back().avisos.front().fonte, 20);
    EXPECT_EQ(acoes.resumo->lidas(), 3);
    // The list is memory only.
    EXPECT_EQ(checksum(), antes);
}

// Exercises the list by itself, without the fixture or a database. qtd_registros is the number of
// pieces announced for the hook and is compared with the labels appended.
TEST(EtiquetasRastreadas, ContadoresEOk)
{
    EtiquetasRastreadas lista;
    lista.qtd_registros = 3;
    EtiquetaRastreada e;
    e.CODBAR_ETIQUETA = QStringLiteral("R000000000000111");
    lista.acrescentar(e);
    e.CODBAR_ETIQUETA = QStringLiteral("R000000000000112");
    lista.acrescentar(e);
    // The caller leaves ID_ETIQUETA unset; acrescentar numbers the entries in order of arrival.
    EXPECT_EQ(lista.peca(2)->ID_ETIQUETA, 2);
    EXPECT_TRUE(lista.contem(QStringLiteral("R000000000000112")));
    // The comparison is exact: one trailing space makes it another label, so codes must be
    // normalised before they get here.
    EXPECT_FALSE(lista.contem(QStringLiteral("R000000000000112 ")));
    const auto r = lista.resumo();
    // Joined in the order announced, read, remaining, each padded to three digits: 3, 2 and 3 - 2
    // = 1.
    EXPECT_EQ(r.gancheira + r.lidas + r.restantes, QStringLiteral("003002001"));

    // OK with two of three labels stays with the message.
    const Decisao ok = lista.confirmar();
    EXPECT_FALSE(ok.aceita);
    EXPECT_EQ(ok.avisos.front().texto, QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na "
                                                      "gancheira!\nCancele a operação ou complete a leitura!"));
    EXPECT_EQ(ok.avisos.front().fonte, 20);

    // All read: OK closes.
    lista.qtd_registros = 2;
    // Lowering the announced number to 2 completes the list without another label, since
    // completeness is worked out from the current number.
    EXPECT_TRUE(lista.completa());
    EXPECT_TRUE(lista.confirmar().aceita);
}
