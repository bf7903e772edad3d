// The traceability rules of the destination markets, in their order, on the real database.
#include "tests/station/LeituraFixture.h"
#include "tests/support/IdasEVoltas.h"

using namespace leituratest;

namespace {

// Date text as the refusal messages show it, counted from today; negative values lie in the past.
// The cases shift their database dates from current_date by the same number of days.
QString dia(int dias)
{
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

// Destination 1 (domestic market) with the given rule columns.
QString regra(const char* colunas)
{
    // The trailing semicolon lets the result be joined with further statements, and with a second
    // regra() call that sets other columns of the same row. It touches destination 1, so an order
    // that has only an export destination is not affected.
    return QStringLiteral("UPDATE korvo_pec.destino_abate SET %1 WHERE id_destino_abate = 1;").arg(QString::fromUtf8(colunas));
}

// Gives the order an item with sales order 7001. Its destination, number 2, then replaces the
// domestic one, so cases that use this must set their rules on destination 2 instead of calling
// regra().
const char* const kExportacao = "INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda)"
                                " VALUES (91, 500, 7001);";
// Placeholders are the matured flag, the pH and the classification. Both times come from
// localtimestamp in one statement, so opening and closing lie exactly 30 - 6 = 24 hours apart,
// which the maturation cases rely on at their limit.
const char* const kCamara = "INSERT INTO korvo_pec.camara VALUES (3, 3, 'CAMARA FRIA');"
                            "INSERT INTO korvo_pec.historico_abertura_camara VALUES"
                            " (1, 3, localtimestamp(0) - interval '30 hours', localtimestamp(0) - interval '6 hours', %1);"
                            "INSERT INTO korvo_pec.item_historico_abertura_camara VALUES (1, 1, %2, '%3');";

// The chamber history of record 1: matured or not, its pH and classification, 24 hours long.
QString camara(int maturacao, const char* ph, const char* classificacao = "EX")
{
    // The first arg() fills %1; the second fills %2 and %3 in a single pass. The pH stays text all
    // the way into the SQL, so limit values such as 5.40 and 5.81 arrive as written, without a
    // detour through binary floating point.
    return QString::fromUtf8(kCamara).arg(maturacao).arg(QString::fromUtf8(ph), QString::fromUtf8(classificacao));
}

// One destination rule case: preparo is SQL run before the rules, texto the exact refusal or empty
// when the label passes. The remaining defaults describe a box label on side "1" in a plant
// without EU approval, and as initialisation is positional, a row that changes ue or banda must
// also give fonte and som, even when it expects acceptance.
struct CasoDestino {
    const char* nome;
    QString preparo;
    QString texto; // empty: the label passes
    int fonte = 0;
    Decisao::Som som = Decisao::Som::Erro;
    bool ue = false;           // the plant is EU-enabled
    // "1" makes the rules look at the A side of the slaughter record and "2" at the B side, which
    // matters for anomalies and for the Chile classification.
    const char* banda = "1";   // side handed to the rules
    const char* codigo = "00010001";
};

} // namespace

// Calls the destination rules directly, without the rest of the label reading, so that a refusal
// can come only from them. Each row changes the database, asks the rules once and compares the
// returned value, the error flag and the single decision recorded.
TEST_F(LeituraTest, ExigenciasDoDestinoNaOrdemDaVerificacao)
{
    using S = Decisao::Som;
    // Permits procedência 11 for destination 1 with the Chile check off. An EU-enabled plant is
    // refused when nothing is configured here, so the pH cases with ue set need this row to get as
    // far as the pH rule.
    const QString permitida =
        QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 0, NULL);");
    // The normal and matured ranges overlap but differ. A pH of 5.95 passes only when the carcass
    // is judged by the matured range, as it lies above 5.8 and below 6.0.
    const QString ph = regra("ph = 1, minimo_ph = 5.4, maximo_ph = 5.8, minimo_ph_maturado = 5.5, "
                             "maximo_ph_maturado = 6.0");
    // A procedência on the lot entry goes before that of the slaughter: 12 is refused although 11
    // is permitted. The Chile list 'V;X' admits side "1", classified V, and refuses side "2",
    // classified U. Range limits are inclusive: 5.40 and 5.80 pass, 5.39 and 5.81 do not. An older
    // opening counts too, so 5.9 refuses the carcass although the latest one shows 5.6. Maturation
    // of 24 hours meets a demand of 24 but not of 25. When two rules would fail, the earlier one
    // supplies the message.
    const CasoDestino casos[] = {
        {"sem exigências", {}, {}},
        {"caixa produzida não tem dados de carcaça", ph + regra("exigencia_cronologia = 1, mes_maximo_cronologia = 1"),
         {}, 0, S::Erro, false, "1", "00020001"},
        {"operação de reprocesso", ph + QStringLiteral("UPDATE korvo_pcp.tabela_pcp SET operacao = 'R';"), {}},
        {"caixa que não veio do quarteio",
         ph + QStringLiteral("UPDATE korvo_pcp.lote_entrada SET id_quarteio = NULL WHERE id_lote_entrada = 9001;"),
         QStringLiteral("A etiqueta lida não foi gerada pela pesagem de Quarteio!\nNão é possível obter dados "
                        "necessários para validação de exigências do destino informado nos Itens da Ordem de Venda "
                        "desta O.P. !\nEsta etiqueta não pode ser lida nesta O.P.!"),
         16},
        {"lote desclassificado",
         QStringLiteral("INSERT INTO korvo_pec.lote_abate_desclassificado VALUES (1, 1);"),
         QStringLiteral("Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o Mercado de "
                        "Destino MI!"),
         18, S::Nenhum},
        {"UE sem procedências parametrizadas", {},
         QStringLiteral("Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de "
                        "Produção.\nAcesse o cadastro de \"Destino Abate\" e informe as procedências permitidas!!!"),
         18, S::Nenhum, true},
        {"UE com a procedência proibida",
         QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 0, 0, NULL);"),
         QStringLiteral("O Mercado Destino \"MI\" - MERCADO INTERNO da O.V. não permite carcaças habilitada para \"SP\" "
                        "- SAO PAULO"),
         18, S::Nenhum, true},
        {"UE com a procedência permitida",
         QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 0, NULL);"), {}, 0, S::Erro,
         true},
        {"procedência do lote antes da do abate",
         QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 0, NULL), (1, 12, 0, 0, NULL);"
                        "UPDATE korvo_pcp.lote_entrada SET procedencia = 12 WHERE id_lote_entrada = 9001;"),
         QStringLiteral("O Mercado Destino \"MI\" - MERCADO INTERNO da O.V. não permite carcaças habilitada para \"MS\" "
                        "- MATO GROSSO DO SUL"),
         18, S::Nenhum, true},
        {"classificação Chile permitida",
         QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 1, 'V;X');"), {}},
        {"classificação Chile recusada",
         QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 1, 'U;X');"),
         QStringLiteral("O Mercado Destino \"MERCADO INTERNO\" da O.V. não permite a Classificação Chile \"V\""), 18,
         S::Nenhum},
        {"classificação Chile do lado B (\"2\")",
         QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 1, 'V;X');"),
         QStringLiteral("O Mercado Destino \"MERCADO INTERNO\" da O.V. não permite a Classificação Chile \"U\""), 18,
         S::Nenhum, false, "2"},
        {"data de abate igual", regra("data_abate = 1"), {}},
        {"data de abate sem data na ordem", regra("data_abate = 1") + QStringLiteral(
                                                "UPDATE korvo_pcp.ordem_producao SET data_abate = NULL;"),
         QStringLiteral("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba "
                        "\"Lote Matéria-Prima\"."),
         20},
        {"data de abate diferente no mercado interno",
         regra("data_abate = 1") +
             QStringLiteral("UPDATE korvo_pec.registro_abate SET data_abate = current_date - 3 WHERE id_registro_abate = 1;"),
         QStringLiteral("A data de abate da ordem de produção (") + dia(-2) +
             QStringLiteral(") não é a mesma do abate da carcaça (") + dia(-3) +
             QStringLiteral("). \nE o destino M.I. exige que essas datas sejam iguais!"),
         20},
        {"data de abate diferente na exportação",
         QString::fromUtf8(kExportacao) +
             QStringLiteral("UPDATE korvo_pec.destino_abate SET data_abate = 1 WHERE id_destino_abate = 2;"
                            "UPDATE korvo_pec.registro_abate SET data_abate = current_date - 3 WHERE id_registro_abate = 1;"),
         QStringLiteral("A data de abate da ordem de produção (") + dia(-2) +
             QStringLiteral(") não é a mesma do abate da carcaça (") + dia(-3) +
             QStringLiteral("). \nE o destino informado na Ordem de Venda exige que essas datas sejam iguais!"),
         20},
        {"pH sem histórico", ph,
         QStringLiteral("PH não informado para esta Carcaça!\nData Abate: ") + dia(-2) + QStringLiteral("\nSequência: 15"),
         22},
        {"pH no mínimo", ph + permitida + camara(0, "5.40"), {}, 0, S::Erro, true, "1", "00010001"},
        {"pH no máximo", ph + permitida + camara(0, "5.80"), {}, 0, S::Erro, true},
        {"pH acima do máximo", ph + permitida + camara(0, "5.81"),
         QStringLiteral("Esta carcaça não está classificada por PH!\nPH Carcaça = 5.81\nPH Mercado Destino = 5.4 a 5.8"),
         22, S::Erro, true},
        {"pH abaixo do mínimo", ph + permitida + camara(0, "5.39"),
         QStringLiteral("Esta carcaça não está classificada por PH!\nPH Carcaça = 5.39\nPH Mercado Destino = 5.4 a 5.8"),
         22, S::Erro, true},
        {"pH de carcaça maturada na faixa maturada", ph + permitida + camara(1, "5.95"), {}, 0, S::Erro, true},
        {"pH de duas aberturas: a mais antiga fora da faixa",
         ph + permitida + camara(0, "5.6") +
             QStringLiteral("INSERT INTO korvo_pec.historico_abertura_camara VALUES"
                            " (2, 3, localtimestamp(0) - interval '80 hours', localtimestamp(0) - interval '50 hours', 0);"
                            "INSERT INTO korvo_pec.item_historico_abertura_camara VALUES (2, 1, 5.9, 'EX');"),
         QStringLiteral("Esta carcaça não está classificada por PH!\nPH Carcaça = 5.9\nPH Mercado Destino = 5.4 a 5.8"),
         22, S::Erro, true},
        {"EX exigido pelo modelo S",
         ph + regra("modelo_rastreabilidade = 'S'") + camara(0, "5.6", "NE"),
         QStringLiteral("Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. \nE o destino "
                        "informado na Ordem de Venda exige que o PH seja verificado.!!"),
         20},
        {"modelo N recusa NE", ph + camara(0, "5.6", "NE"),
         QStringLiteral("Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não Exportável na "
                        "Digitação de PH. \nE o destino informado na Ordem de Venda exige que o PH seja verificado.!!"),
         20},
        {"modelo N aceita NR", ph + camara(0, "5.6", "NR"), {}},
        {"câmara não maturada", regra("tempo_maturacao = 1, qtde_tempo_maturacao = 24") + camara(0, "5.6"),
         QStringLiteral("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!"), 22},
        {"maturação de 24 horas exigida e cumprida", regra("tempo_maturacao = 1, qtde_tempo_maturacao = 24") + camara(1, "5.6"),
         {}},
        {"maturação curta", regra("tempo_maturacao = 1, qtde_tempo_maturacao = 25") + camara(1, "5.6"),
         QStringLiteral("A quantidade de tempo de maturação - 25 hora(s) -  é maior que o intervalo entre o fechamento e "
                        "a abertura da câmara (3 - CAMARA FRIA) - 24 hora(s) -. \nE o destino informado na Ordem de "
                        "Venda exige que seja maior ou igual.!!"),
         20},
        {"desclassificada por anomalia",
         regra("classificado_abate = 1") +
             QStringLiteral("INSERT INTO korvo_pec.motivo_desclassificacao VALUES (5, 'CONTUSAO');"
                            "INSERT INTO korvo_pec.destino_abate_motivo VALUES (1, 5, 1);"
                            "INSERT INTO korvo_pec.historico_anomalia VALUES (1, 1, 'AB', 5);"),
         QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino MI\n"
                        "Motivo(s) :CONTUSAO"),
         18, S::Nenhum},
        {"duas anomalias, uma procedência",
         regra("classificado_abate = 1") + permitida +
             QStringLiteral("INSERT INTO korvo_pec.motivo_desclassificacao VALUES (5, 'CONTUSAO'), (6, 'HEMATOMA');"
                            "INSERT INTO korvo_pec.destino_abate_motivo VALUES (1, 5, 1), (1, 6, 1);"
                            "INSERT INTO korvo_pec.historico_anomalia VALUES (1, 1, 'AB', 5), (2, 1, 'A', 6);"),
         QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino MI\n"
                        "Motivo(s) :CONTUSAO , HEMATOMA"),
         18, S::Nenhum, true},
        {"anomalia do outro lado",
         regra("classificado_abate = 1") +
             QStringLiteral("INSERT INTO korvo_pec.motivo_desclassificacao VALUES (5, 'CONTUSAO');"
                            "INSERT INTO korvo_pec.destino_abate_motivo VALUES (1, 5, 1);"
                            "INSERT INTO korvo_pec.historico_anomalia VALUES (1, 1, 'B', 5);"),
         {}},
        {"anomalia do lado B lida pelo lado \"2\"",
         regra("classificado_abate = 1") +
             QStringLiteral("INSERT INTO korvo_pec.motivo_desclassificacao VALUES (5, 'CONTUSAO');"
                            "INSERT INTO korvo_pec.destino_abate_motivo VALUES (1, 5, 1);"
                            "INSERT INTO korvo_pec.historico_anomalia VALUES (1, 1, 'B', 5);"),
         QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino MI\n"
                        "Motivo(s) :CONTUSAO"),
         18, S::Nenhum, false, "2"},
        {"cronologia fora do destino",
         regra("exigencia_cronologia = 1, mes_minino_cronologia = 0, mes_maximo_cronologia = 20"),
         QStringLiteral("Esta carcaça possui uma cronologia(12 - 24) não válida para o Destino da Ordem de Venda que "
                        "prevê Cronologia de \"0 à 20\". \nO destino informado na Ordem de Venda exige que a Cronologia "
                        "seja válida!!"),
         18},
        {"cronologia 0 a 99 sempre passa",
         regra("exigencia_cronologia = 1, mes_minino_cronologia = 0, mes_maximo_cronologia = 99"), {}},
        {"cronologia nos limites da carcaça",
         regra("exigencia_cronologia = 1, mes_minino_cronologia = 12, mes_maximo_cronologia = 24"), {}},
        {"a primeira regra que falha é a que aparece",
         regra("data_abate = 1, exigencia_cronologia = 1, mes_maximo_cronologia = 20") +
             QStringLiteral("UPDATE korvo_pcp.ordem_producao SET data_abate = NULL;"),
         QStringLiteral("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba "
                        "\"Lote Matéria-Prima\"."),
         20},
    };
    for (const CasoDestino& c : casos) {
        SCOPED_TRACE(c.nome);
        bool ok = false;
        const bool igual = emCaso(c.preparo, [&] {
            // The code is set in the station and is also handed to the rules below; both have to
            // be the same label.
            novaLeitura(FormaEntrada::LeitorBalanca, QString::fromUtf8(c.codigo));
            estado.habilitadoUE = c.ue;
            // The carcass's chronology is set by hand because no label reading fills it here. The
            // whole range 12 to 24 must fit the destination's: 0 to 20 refuses it, 12 to 24
            // accepts it.
            estado.minimoMesesCronologia = 12;
            estado.maximoMesesCronologia = 24;
            ok = validacao().validarExigenciasDestinoEtiqueta(QString::fromUtf8(c.codigo), 0,
                                                              QString::fromUtf8(c.banda), 0);
        });
        EXPECT_EQ(ok, c.texto.isEmpty()) << acoes.ultimoTexto().toStdString();
        // The returned value and the error flag must agree, since callers may look at either one.
        EXPECT_EQ(estado.v_erro, !ok);
        if (!c.texto.isEmpty()) {
            // Exactly one decision means that the rules stopped at the first failure and did not
            // go on to report others. It also makes front() valid on the next line.
            ASSERT_EQ(acoes.decisoes.size(), 1u);
            const Decisao& d = acoes.decisoes.front();
            EXPECT_EQ(d.som, c.som);
            EXPECT_EQ(d.avisos.front().texto, c.texto);
            EXPECT_EQ(d.avisos.front().fonte, c.fonte);
        }
        EXPECT_TRUE(igual);
    }
}

// Checks where the rules get their limits: first which destinations an order has, then how the
// requirements of several destinations are merged into one record.
TEST_F(LeituraTest, DestinosDaOrdem)
{
    // Without sales orders: the domestic market. With one: its destination only, marked
    // export; an item without sales order adds the domestic market again.
    auto destinos = [] {
        // Each row becomes "destination/export flag", for example "2/1". The ORDER BY keeps the
        // sequence fixed, as the lists are compared element by element.
        db::Query q(QStringLiteral("SELECT id_destino_abate, ordem_exportacao FROM "
                                   "korvo_desossa.destinos_ordem_producao(1001) ORDER BY 1"));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.field(0).asString() + QLatin1Char('/') + q.field(1).asString();
        return r;
    };
    EXPECT_EQ(destinos(), QStringList{QStringLiteral("1/0")});
    // The statements in this test build on one another: the sales order item added here is still
    // there when the item without one is added below.
    sql(QString::fromUtf8(kExportacao));
    EXPECT_EQ(destinos(), QStringList{QStringLiteral("2/1")});
    // The merged record must carry the export flag too, since it selects the wording of the
    // slaughter date refusal, "M.I." or the destination of the sales order.
    EXPECT_EQ(verificaDestino(1001).campo(QStringLiteral("ORDEM_EXPORTACAO")).asInteger(), 1);
    sql(QStringLiteral("INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp) VALUES (92, 500)"));
    // The extra parentheses keep the comma inside the braces from being taken as a separator of
    // macro arguments.
    EXPECT_EQ(destinos(), (QStringList{QStringLiteral("1/0"), QStringLiteral("2/1")}));

    // Maxima and minima over the destinations; ranges of rules that are off stay open.
    sql(QStringLiteral("UPDATE korvo_pec.destino_abate SET ph = 1, minimo_ph = 5.4, maximo_ph = 5.9,"
                       " exigencia_cronologia = 1, mes_minino_cronologia = 6, mes_maximo_cronologia = 30"
                       " WHERE id_destino_abate = 1;"
                       "UPDATE korvo_pec.destino_abate SET ph = 1, minimo_ph = 5.5, maximo_ph = 5.8"
                       " WHERE id_destino_abate = 2;"));
    const Registro d = verificaDestino(1001);
    // The strictest range wins: the larger of 5.4 and 5.5 is the minimum, and the smaller of 5.9
    // and 5.8 the maximum. A carcass accepted by the merged range therefore suits both
    // destinations.
    EXPECT_EQ(d.campo(QStringLiteral("MINIMO_PH")).asFloat(), 5.5);
    EXPECT_EQ(d.campo(QStringLiteral("MAXIMO_PH")).asFloat(), 5.8);
    // Only destination 1 sets a chronology range, so its 6 to 30 comes through unchanged and
    // destination 2, where the rule is off, does not narrow it.
    EXPECT_EQ(d.campo(QStringLiteral("MES_MININO_CRONOLOGIA")).asInteger(), 6);
    EXPECT_EQ(d.campo(QStringLiteral("MES_MAXIMO_CRONOLOGIA")).asInteger(), 30);
    EXPECT_EQ(d.campo(QStringLiteral("MODELO_RASTREABILIDADE")).asInteger(), 3);
}

// The rules ask their statements in one round trip whatever the label: what is known before them
// (requirements, the quarter's record, the slaughter record) together with what the slaughter
// record names (lot desclassification, procedências, pH history, anomalies); a tracked label's
// first read brought them all. When the reading already holds the slaughter record, what it names
// is read in a second round trip. Asked again in the same reading, as the write-time check does,
// they answer from what was read.
TEST_F(LeituraTest, RegrasDoDestinoNumaIdaEVolta)
{
    // Switches on several rules and supplies data that satisfies them, so that the rules run to
    // the end: pH 5.6 within 5.4 to 5.8, a chronology of 0 to 99, no anomaly and procedência 11
    // permitted. Rows that expect a refusal append a statement that breaks one of them.
    const QString todas =
        regra("ph = 1, minimo_ph = 5.4, maximo_ph = 5.8, classificado_abate = 1, exigencia_cronologia = 1, "
              "mes_minino_cronologia = 0, mes_maximo_cronologia = 99") +
        camara(0, "5.6") + QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 0, NULL);");
    struct Caso {
        const char* nome;
        QString preparo;
        const char* codigo;
        // Zero stands for a reading that found no slaughter record of its own; the rules then have
        // to take it from the quarter's record, still within the single round trip.
        double idRegistroAbate, idCarcacaPesagem; // as the reading left them
        // Expected trips for the first run of the rules alone. The repeated run is expected to
        // need none in every row, so it has no column.
        int idas;
        QString texto;                // empty: the label passes
        bool registroLidoAntes = false; // the reading read the slaughter record before the rules
    } casos[] = {
        {"caixa lida com o seu registro", todas, "00010001", 1, 501, 1, {}},
        {"caixa de um pallet, sem registro: o do quarteio", todas, "00010001", 0, 0, 1, {}},
        {"etiqueta rastreada", todas, "R000000000000111", 1, 501, 0, {}},
        {"só as procedências", QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 0, NULL);"),
         "00010001", 1, 501, 1, {}},
        {"recusada pelas procedências",
         todas + QStringLiteral("UPDATE korvo_pec.destino_abate_procedencia SET permitir = 0;"), "00010001", 1, 501, 1,
         QStringLiteral("O Mercado Destino \"MI\" - MERCADO INTERNO da O.V. não permite carcaças habilitada para "
                        "\"SP\" - SAO PAULO")},
        {"registro lido antes das regras", todas, "00010001", 1, 501, 2, {}, true},
        {"registro lido antes, recusada pela anomalia",
         todas + QStringLiteral("INSERT INTO korvo_pec.motivo_desclassificacao VALUES (5, 'CONTUSAO');"
                                "INSERT INTO korvo_pec.destino_abate_motivo VALUES (1, 5, 1);"
                                "INSERT INTO korvo_pec.historico_anomalia VALUES (1, 1, 'AB', 5);"),
         "00010001", 1, 501, 2,
         QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino MI\n"
                        "Motivo(s) :CONTUSAO"),
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        int idas = 0;
        int idasDeNovo = 0;
        bool ok = false;
        bool okDeNovo = false;
        const bool igual = emCaso(c.preparo, [&] {
            novaLeitura(FormaEntrada::LeitorBalanca, QString::fromUtf8(c.codigo));
            // Set for all rows so that the procedência rule takes part, including in the row where
            // it is the only one configured.
            estado.habilitadoUE = true;
            ValidacaoEtiqueta v = validacao();
            // Opens the reading whose memory holds the rows. It must outlive both runs of the
            // rules, because without an open reading they would query again and the second count
            // could not be zero.
            const sql::MemoriaLeitura::Escopo leitura(v.memoria());
            // Done before counting starts, so the trip that opens the lot is not charged to the
            // rules. For the tracked label this is also the read that brings the rules' rows,
            // hence its expected count of 0.
            v.abrirLoteEntrada(v.numeroCaixa(QString::fromUtf8(c.codigo)).numero);
            // Puts the slaughter record into the same memory ahead of the rules, also uncounted.
            // They then cannot use their usual combined first read, and what the record names
            // costs a second trip.
            if (c.registroLidoAntes)
                sql::registroAbate(c.idCarcacaPesagem, estado.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA")),
                                   QStringLiteral("A"), &v.memoria());
            // Sets both ids again on each call, so the repeated run starts from the same state as
            // the first, whatever the rules left in them.
            auto regras = [&] {
                estado.id_registro_abate = c.idRegistroAbate;
                estado.id_carcaca_pesagem = c.idCarcacaPesagem;
                return v.validarExigenciasDestino(QStringLiteral("1"));
            };
            idas = testsupport::idasEVoltas(*adminConn, [&] { ok = regras(); });
            // The same question within the same reading. It must reach the same verdict as the
            // first run without touching the database.
            idasDeNovo = testsupport::idasEVoltas(*adminConn, [&] { okDeNovo = regras(); });
        });
        EXPECT_EQ(ok, c.texto.isEmpty()) << acoes.ultimoTexto().toStdString();
        EXPECT_EQ(okDeNovo, ok);
        // Holds for accepted rows as well: their expected text is empty, so a notice shown by a
        // passing label would fail here.
        EXPECT_EQ(acoes.ultimoTexto(), c.texto);
        EXPECT_EQ(idas, c.idas);
        EXPECT_EQ(idasDeNovo, 0);
        EXPECT_TRUE(igual);
    }
}

// What a reading read, rows included, is forgotten at its end and around every write.
TEST_F(LeituraTest, ProcedenciasNaoPassamDeUmaLeituraNemDeUmaGravacao)
{
    // The refusal an EU-enabled plant gets while no procedência is configured. It serves as the
    // sign that the rules saw an empty table.
    const QString recusa = QStringLiteral("Não está parametrizado as procedências do Mercado Destino Informado nos "
                                          "Itens desta Ordem de Produção.\nAcesse o cadastro de \"Destino Abate\" "
                                          "e informe as procedências permitidas!!!");
    novaLeitura(FormaEntrada::LeitorBalanca, QStringLiteral("00010001"));
    estado.habilitadoUE = true;
    // The same object is used to the end of the test, because it is its memory that must be
    // emptied between readings.
    ValidacaoEtiqueta v = validacao();
    // Reopens the lot and restores the ids on each call, so that the answers differ only by what
    // the memory or the table holds. Clearing the actions keeps an earlier refusal from being
    // taken for the current one.
    auto regras = [&] {
        acoes.limpar();
        v.abrirLoteEntrada(QStringLiteral("00010001"));
        estado.id_registro_abate = 1;
        estado.id_carcaca_pesagem = 501;
        return v.validarExigenciasDestino(QStringLiteral("1"));
    };
    const QString permitida = QStringLiteral("INSERT INTO korvo_pec.destino_abate_procedencia VALUES (1, 11, 1, 0, NULL)");
    {
        // The empty result is remembered too: the row inserted after the first refusal stays
        // unseen until the memory is told to forget, and only then does the label pass.
        const sql::MemoriaLeitura::Escopo leitura(v.memoria());
        EXPECT_FALSE(regras());
        EXPECT_EQ(acoes.ultimoTexto(), recusa);
        sql(permitida);
        EXPECT_FALSE(regras()) << "the same reading answers from what it read";
        v.memoria().esquecer(); // a write
        EXPECT_TRUE(regras()) << acoes.ultimoTexto().toStdString();
        // Deleted while the memory still holds the permitted row and without telling it to forget.
        // If that row outlived the block, the next reading would wrongly accept the label.
        sql(QStringLiteral("DELETE FROM korvo_pec.destino_abate_procedencia"));
    }
    {
        // A new reading on the same object must start empty and so find the table without rows.
        const sql::MemoriaLeitura::Escopo leitura(v.memoria());
        EXPECT_FALSE(regras());
        EXPECT_EQ(acoes.ultimoTexto(), recusa);
    }
    sql(permitida);
    // No reading is open here, and the last answer was a refusal, so passing shows that the newly
    // inserted row was really queried.
    EXPECT_TRUE(regras()) << "outside a reading the rules read for themselves";
}
