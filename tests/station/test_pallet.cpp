// Pallet and grouped-by-lot feeding (Pallet) and their confirmations (ConfirmacaoPallet), on the
// real database, read through the dispatcher as the station reads them.
#include "tests/station/PalletFixture.h"

using namespace pallettest;

namespace pallettest {

// Builds three pallets over the base data. Pallet 50 holds 10, 20 and 30 kg of product 100, pallet
// 52 the same weights of product 200, and pallet 51 holds label 9511 plus 9101, which the last
// UPDATE moves in. Product 200 sits on the line of origin 'T' and product 100 on that of origin
// 'N', which is what makes 52 a Tendal pallet and 50 a plain one.
void PalletTest::SetUp()
{
    // The base rows must exist first: the statements below only update products 100 and 200, the
    // parameters and label 9101, so without them they would match nothing and the pallets would
    // lack their product lines.
    LeituraTest::SetUp();
    sql(QStringLiteral(R"(
INSERT INTO korvo_ven.linha (id_linha, descricao, origem) VALUES (1, 'TENDAL', 'T'), (2, 'CORTES', 'N');
UPDATE korvo_ven.produto SET id_linha = 1, peso_bruto = 20 WHERE sequencial_produto = 200;
UPDATE korvo_ven.produto SET id_linha = 2, peso_bruto = 20 WHERE sequencial_produto = 100;
UPDATE korvo_pcp.parametros SET limite_peso_minimo = 0, limite_peso_maximo = 100;
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto, data_abate, sif)
VALUES (1002, 500, 1, 1, current_date, 'P', 100, 'KG', 200, current_date - 2, '1234');
INSERT INTO korvo_pcp.pallet (id_pallet) VALUES (50), (51), (52);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_validade, codigo_sif, liberado, id_pallet)
VALUES (9501, '00050001', 100, 1, 1, 10.0, 1, current_date + 30, '1234', 1, 50),
       (9502, '00050002', 100, 1, 1, 20.0, 1, current_date + 30, '1234', 1, 50),
       (9503, '00050003', 100, 1, 1, 30.0, 1, current_date + 30, '1234', 1, 50),
       (9511, '00050011', 100, 1, 1, 15.0, 1, current_date + 30, '1234', 1, 51),
       (9521, '00050021', 200, 1, 1, 10.0, 1, current_date + 30, '1234', 1, 52),
       (9522, '00050022', 200, 1, 1, 20.0, 1, current_date + 30, '1234', 1, 52),
       (9523, '00050023', 200, 1, 1, 30.0, 1, current_date + 30, '1234', 1, 52);
UPDATE korvo_pcp.lote_entrada SET id_pallet = 51 WHERE id_lote_entrada = 9101;
)"));
    carregar(1001);
    // The recorder looks at the fixture's own objects through these pointers, so they have to be
    // set before the first read. Tests that call SetUp() again for each case pass through here
    // again.
    gravadas.estado = &estado;
    gravadas.contexto = &contexto;
    gravadas.dados = &dados;
    gravadas.controles = &controles;
}

// Runs one complete read through the dispatcher. The record is cleared after novaLeitura() and
// before the packet is handled, so textos() and gravadas.chamadas describe this read alone. The
// dispatcher is a temporary; what a later confirmation needs, such as the loaded label list,
// survives in estado and controles.
void PalletTest::ler(FormaEntrada forma, const QString& codigo)
{
    novaLeitura(forma, codigo);
    gravadas.limpar();
    LeituraCodigo(estado, contexto, dados, controles, gravadas).DataPacketLeitorPacket(codigo);
}

// Compares the database checksum before and after corpo. Preparation done with sql() has to stay
// outside corpo, or its own rows would count as a write. The result is returned, not asserted, so
// that callers can first check the messages and then explain a difference in their own words.
bool PalletTest::semEscrita(const std::function<void()>& corpo)
{
    const QString antes = checksum();
    corpo();
    return checksum() == antes;
}

// Flattens the warnings of all recorded decisions, in the order recorded, and appends the font
// size field as a suffix, for example "Pallet não Encontrado! [20]". Tests compare the whole list,
// so an extra or repeated message fails as surely as a missing one.
QStringList PalletTest::textos() const
{
    QStringList t;
    for (const Decisao& d : gravadas.decisoes)
        for (const Aviso& a : d.avisos)
            t << a.texto + QStringLiteral(" [") + QString::number(a.fonte) + QStringLiteral("]");
    return t;
}

} // namespace pallettest

// ---------------------------------------------------------------------------------------------
// Plain pallet (mode Leitor)

TEST_F(PalletTest, PalletComumConsomeTodasAsEtiquetasEDesmonta)
{
    // In this mode the read alone does everything: it validates the three labels, consumes them
    // and dismantles the pallet, with no weight to confirm afterwards.
    ler(FormaEntrada::Leitor, QStringLiteral("P50"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(estado.v_erro);
    EXPECT_FALSE(estado.lendo_pallet);
    EXPECT_FALSE(estado.ValidandoPallet);
    // Three labels in two passes give at least 3 x 2 = 6 repaints; the progress below peaks at 3
    // because it counts labels, not passes.
    EXPECT_GE(gravadas.eventos, 6) << "the window is painted after every label of both passes";
    EXPECT_EQ(gravadas.eventosSemMarca, 0);
    EXPECT_EQ(gravadas.maiorProgresso, 3);
    EXPECT_FALSE(gravadas.progressoVisivel);
    EXPECT_FALSE(gravadas.chamadas.contains(QStringLiteral("confirmar"))) << "a pallet's label confirms nothing";
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa WHERE id_ordem_producao = 1001 "
                                    "AND id_lote_entrada IN (9501, 9502, 9503) AND forma_entrada = 'L'")),
              3);
    // The sum has no filter, so 10 + 20 + 30 = 60 also shows that no weighing was recorded for a
    // label outside the pallet.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT sum(peso) FROM korvo_pec.pesagem_desossa")).asString(),
              QStringLiteral("60.000"));
    // Consuming a label both cancels it and detaches it from the pallet, so all three conditions
    // are needed to count it.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_lote_entrada IN "
                                    "(9501, 9502, 9503) AND cancelado = 1 AND id_pallet IS NULL")),
              3);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.pallet WHERE id_pallet = 50 "
                                    "AND data_desmontagem IS NOT NULL")),
              1);

    // Read again: its labels are consumed and the pallet dismantled.
    ler(FormaEntrada::Leitor, QStringLiteral("P50"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "Não foi encontrado o Pallet 50, verifique se o mesmo foi desmontado! [16]")});
    EXPECT_TRUE(estado.v_erro);
    // Still the three rows of the first read: the refused second read must not record the labels
    // twice.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 3);
}

TEST_F(PalletTest, PalletDesconhecidoOuConsumido)
{
    // One refused read: preparo is SQL to run beforehand, forma the entry mode, codigo the code
    // read and texto the single message expected, with the suffix that textos() adds.
    struct Caso {
        const char* nome;
        const char* preparo;
        FormaEntrada forma;
        QString codigo;
        QString texto;
    };
    // The same unknown pallet gives a different message in each mode. In the third case the labels
    // still point to pallet 52 and are not cancelled, so it is their weighing rows alone that mark
    // them as consumed. In the last case pallet 50 is known and whole, but its product is not on
    // the Tendal line. The double space there is the message's own trailing space plus the one
    // from textos().
    const Caso casos[] = {
        {"desconhecido no Leitor", "", FormaEntrada::Leitor, QStringLiteral("P99"),
         QStringLiteral("Não foi encontrado o Pallet 99, verifique se o mesmo foi desmontado! [16]")},
        {"desconhecido no Leitor e Balança", "", FormaEntrada::LeitorBalanca, QStringLiteral("P99"),
         QStringLiteral("Pallet não Encontrado! [20]")},
        {"consumido no Leitor e Balança",
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, id_lote_entrada) "
         "SELECT id_lote_entrada, 1001, peso, id_lote_entrada FROM korvo_pcp.lote_entrada WHERE id_pallet = 52;",
         FormaEntrada::LeitorBalanca, QStringLiteral("P52"), QStringLiteral("Pallet não Encontrado! [20]")},
        {"não Tendal fora do Leitor", "", FormaEntrada::LeitorBalanca, QStringLiteral("P50"),
         QStringLiteral("É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet!  [20]")},
    };
    // The cases share one database, with no reset between them. The weighings inserted for pallet
    // 52 therefore remain during the last case, which is unaffected because it reads pallet 50.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.preparo)
            sql(QString::fromUtf8(c.preparo));
        // The preparation has already run by now, so the checksum covers nothing but the read
        // itself.
        const bool igual = semEscrita([&] { ler(c.forma, c.codigo); });
        EXPECT_EQ(textos(), QStringList{c.texto});
        EXPECT_TRUE(estado.v_erro);
        EXPECT_FALSE(estado.vLendoPalletTendal);
        EXPECT_TRUE(estado.cdsPalletTendal.empty());
        EXPECT_TRUE(igual) << "a refused pallet writes nothing";
    }
}

TEST_F(PalletTest, RegraDeDestinoRecusaOPalletInteiro)
{
    // The slaughter lot of the tracked label is desclassified for the order's domestic market.
    sql(QStringLiteral("INSERT INTO korvo_pec.lote_abate_desclassificado VALUES (1, 1);"));
    // The order of the modes matters. The first pass needs product 100 on its normal line; the
    // UPDATE for the second pass moves it to the Tendal line and is not undone. It runs before
    // semEscrita(), so it is not taken for a write of the read.
    for (FormaEntrada forma : {FormaEntrada::Leitor, FormaEntrada::LeitorBalanca}) {
        SCOPED_TRACE(int(forma));
        // In "Leitor e Balança" the pallet is a Tendal pallet.
        if (forma == FormaEntrada::LeitorBalanca)
            sql(QStringLiteral("UPDATE korvo_ven.produto SET id_linha = 1 WHERE sequencial_produto = 100;"));
        const bool igual = semEscrita([&] { ler(forma, QStringLiteral("P51")); });
        // This has to stop the test when there is no message, because first() may not be called on
        // an empty list.
        ASSERT_FALSE(textos().isEmpty());
        EXPECT_EQ(textos().first(), QStringLiteral("Operação não permitida!\nEsta carcaça pertence a um lote "
                                                   "desclassificado para o Mercado de Destino MI! [18]"));
        EXPECT_TRUE(estado.v_erro);
        EXPECT_FALSE(estado.lendo_pallet);
        EXPECT_FALSE(estado.vLendoPalletTendal);
        EXPECT_TRUE(estado.cdsPalletTendal.empty());
        EXPECT_TRUE(igual) << "no label of the pallet is consumed";
    }
}

TEST_F(PalletTest, ProdutosForaDaFamiliaListadosUmaVez)
{
    // Moving 9521 and 9522 leaves pallet 50 with five labels but only two products: three labels
    // of 100 and two of 200. The message must name each product once, "100, 200", and not once per
    // label.
    sql(QStringLiteral(R"(
UPDATE korvo.config_korvo SET utiliza_rendimento = 1;
UPDATE korvo_ven.produto SET codigo_material = 1 WHERE sequencial_produto = 100;
UPDATE korvo_ven.produto SET codigo_material = 2 WHERE sequencial_produto = 200;
UPDATE korvo_pcp.lote_entrada SET id_pallet = 50 WHERE id_lote_entrada IN (9521, 9522);
)"));
    // The family is put straight into the loaded order item, so this has to come after SetUp() has
    // loaded the order and before the read that checks the products against it.
    contexto.item.definir(QStringLiteral("ID_FAMILIA"), 7);
    contexto.item.definir(QStringLiteral("DESC_FAMILIA"), QStringLiteral("DIANTEIRO"));
    novaLeitura(FormaEntrada::Leitor, QStringLiteral("P50"));
    gravadas.limpar();
    LeituraCodigo(estado, contexto, dados, controles, gravadas).DataPacketLeitorPacket(QStringLiteral("P50"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O(s) Produto(s) 100, 200 não pertence à Família DIANTEIRO [27]")});
    EXPECT_TRUE(gravadas.chamadas.contains(QStringLiteral("selecionarOrdem:1001"))) << "the order item is restored";
    EXPECT_FALSE(estado.ValidandoPallet);
    // A family mismatch refuses the whole pallet, so no weighing exists even for the labels that
    // would otherwise be accepted.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 0);
}

// Labels 9501 and 9502 are good and only the last one, 9503, is blocked. An unchanged checksum
// therefore shows that a failure at the end leaves nothing behind for the labels before it.
TEST_F(PalletTest, FalhaNaUltimaEtiquetaNaoConsomeNenhuma)
{
    // The last label of the pallet is read on another station's weighing just before it.
    sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET bloqueado = 1 WHERE id_lote_entrada = 9503;"));
    const bool igual = semEscrita([&] { ler(FormaEntrada::Leitor, QStringLiteral("P50")); });
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo processo "
                                                   "de Bloqueio Produção dentro deste Pallet! Verifique! [20]")});
    EXPECT_TRUE(igual);
    EXPECT_TRUE(gravadas.chamadas.contains(QStringLiteral("limpaDados")));
}

// ---------------------------------------------------------------------------------------------
// Tendal pallet and grouped lots (mode Leitor e Balança)

TEST_F(PalletTest, PalletTendalCarregaALista)
{
    // In this mode the read only loads the pallet into estado.cdsPalletTendal and arms the
    // weighing; recording and dismantling wait for confirmarPalletTendal().
    ler(FormaEntrada::LeitorBalanca, QStringLiteral("P52"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(estado.vLendoPalletTendal);
    EXPECT_TRUE(estado.Pesando);
    // Must be an ASSERT, since the lines below index the list.
    ASSERT_EQ(estado.cdsPalletTendal.size(), 3u);
    EXPECT_EQ(estado.cdsPalletTendal[1].CODBAR_ETIQUETA, QStringLiteral("00050022"));
    // List weights are integers in thousandths of the database value: 20.0 becomes 20000.
    // PESO_TOTAL repeats the pallet's total on the row, (10 + 20 + 30) x 1000 = 60000.
    EXPECT_EQ(estado.cdsPalletTendal[1].PESO_LOTE_ENTRADA, 20000);
    EXPECT_EQ(estado.cdsPalletTendal[1].PESO_TOTAL, 60000);
    EXPECT_EQ(estado.cdsPalletTendal[1].ID_PALLET, 52);
    EXPECT_EQ(controles.produto, QStringLiteral("200"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")), 0) << "feeding writes nothing";
}

TEST_F(PalletTest, AgrupadoPorRecepcaoTotalizaARecepcao)
{
    // Reception 77 has labels of 12 and 15 kg, and reception 78 one of 9 kg for the same product.
    // The third label is there to show that grouping goes by reception and not by product alone:
    // taking it in would give 36000 where 27000 is expected.
    sql(QStringLiteral(R"(
INSERT INTO korvo_ven.recepcao_produto (id_recepcao_produto, tipo_recepcao, codigo_empresa) VALUES (77, 'N', 1), (78, 'N', 1);
INSERT INTO korvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, peso)
VALUES (771, 77, 100, 12), (772, 77, 100, 15), (781, 78, 100, 9);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,
                                    codigo_almoxarifado, data_producao, data_validade, id_item_recepcao_produto)
VALUES (9771, '00077001', 100, 1, 12, 1, current_date - 1, current_date + 30, 771),
       (9772, '00077002', 100, 1, 15, 1, current_date, current_date + 30, 772),
       (9781, '00078001', 100, 1, 9, 1, current_date, current_date + 30, 781);
)"));
    // The code is the prefix RP, then the reception number 77 and the product 100, both padded
    // with zeros.
    ler(FormaEntrada::LeitorBalanca, QStringLiteral("RP00000007700000100"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(estado.vLendoPalletAgrupadoPorLote);
    EXPECT_EQ(estado.vTipoEtqAgrupadaPorLote, QStringLiteral("RP"));
    ASSERT_EQ(estado.cdsPalletAgrupadoPorLote.size(), 2u);
    EXPECT_EQ(estado.cdsPalletAgrupadoPorLote[0].CODBAR_ETIQUETA, QStringLiteral("00077001")) << "oldest first";
    // For a grouped code the list's ID_PALLET carries the number taken from the code, here the
    // reception, and not a row of korvo_pcp.pallet.
    EXPECT_EQ(estado.cdsPalletAgrupadoPorLote[0].ID_PALLET, 77);
    EXPECT_EQ(estado.cdsPalletAgrupadoPorLote[0].PESO_TOTAL_PALLET, 27000);
    EXPECT_EQ(estado.cdsPalletAgrupadoPorLote[0].PESO_TOTAL, 27000);
    EXPECT_TRUE(gravadas.chamadas.contains(QStringLiteral("zerarTaras")));

    // Reception 79 does not exist. This read follows a successful one, so it also checks that a
    // failed read drops the grouped state left in estado.
    ler(FormaEntrada::LeitorBalanca, QStringLiteral("RP00000007900000100"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Pallet não Encontrado! [20]")});
    EXPECT_FALSE(estado.vLendoPalletAgrupadoPorLote);
}

// ---------------------------------------------------------------------------------------------
// Confirmations

namespace {

// Labels 12, 15 and 20 kg of product 100 produced by yesterday's order 499, oldest first.
const char* const kLote499 = R"(
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, lote_abate_etiqueta)
VALUES (499, 1, 10, current_date - 1, 'OP DE ONTEM', 'C', 'C', 'N', 0);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, codigo_sif, liberado,
                                    id_tabela_pcp)
VALUES (9601, '00049901', 100, 1, 1, 12.0, 1, current_date - 3, current_date + 30, '1234', 1, 499),
       (9602, '00049902', 100, 1, 1, 15.0, 1, current_date - 2, current_date + 30, '1234', 1, 499),
       (9603, '00049903', 100, 1, 1, 20.0, 1, current_date - 1, current_date + 30, '1234', 1, 499);
SELECT setval('korvo_pcp.sq_lote_entrada', 20000);
)";
// The prefix OP, then production order 499 and product 100, padded as in the reception code.
const QString kCodigo499 = QStringLiteral("OP00000049900000100");

} // namespace

// Adds the second half of the station's work to the pallet fixture: ler() fills the lists in
// estado, then confirmar() hands the weighed value to ConfirmacaoPallet, which works from those
// lists.
class ConfirmacaoPalletTest : public PalletTest {
protected:
    // Needs a successful ler() before it, as the label comes from controles and the rows from
    // estado. The weighing is marked manual, which arms it without setting Nova_Pesagem. A grouped
    // lot is confirmed here as a single piece. Clearing the record first leaves only the
    // confirmation's messages in textos().
    void confirmar(bool tendal, double peso)
    {
        ControlesConfirmacaoPallet c;
        c.peca.forma = FormaEntrada::LeitorBalanca;
        c.peca.etiqueta = controles.etiqueta;
        c.pesagemManual = true;
        gravadas.limpar();
        ConfirmacaoPallet confirmacao(estado, contexto, dados, controles, gravadas, c, gravadas);
        if (tendal)
            confirmacao.confirmarPalletTendal(controles.etiqueta, peso);
        else
            confirmacao.confirmarAgrupadoPorLote(controles.etiqueta, {peso});
    }
    // Joins the weighed values with '/' in label order, so the result does not depend on the order
    // of insertion. The argument is inserted as an SQL condition; "true" takes the whole table and
    // so also reveals unexpected rows.
    QString pesos(const QString& where) const
    {
        return adminValue(QStringLiteral("SELECT string_agg(peso::text, '/' ORDER BY id_lote_entrada) "
                                         "FROM korvo_pec.pesagem_desossa WHERE ") +
                          where)
            .asString();
    }
};

TEST_F(ConfirmacaoPalletTest, TendalRepartePeloPesoDasEtiquetas)
{
    ler(FormaEntrada::LeitorBalanca, QStringLiteral("P52"));
    ASSERT_TRUE(estado.vLendoPalletTendal);
    // The scale shows 59.4 against 60 kg on the labels, a factor of 0.99, so each label is
    // recorded with its share: 10 becomes 9.9, 20 becomes 19.8 and 30 becomes 29.7.
    confirmar(true, 59.4);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pesos(QStringLiteral("id_lote_entrada IN (9521, 9522, 9523)")), QStringLiteral("9.900/19.800/29.700"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa WHERE registro_capote = 1")), 0)
        << "no capote step for a Tendal pallet's rows";
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_pallet = 52")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE cancelado = 1")), 3);
    // "Peso Confirmado!" once the pallet's weighings are committed.
    EXPECT_EQ(gravadas.pesosConfirmados, 1);
    EXPECT_FALSE(estado.vLendoPalletTendal);
    EXPECT_TRUE(estado.cdsPalletTendal.empty());
    EXPECT_TRUE(estado.Pesando);
}

// A Tendal pallet is all or nothing: a label refused at the first, a middle or the last row, or
// a weighing not armed (nothing would be recorded for its rows), leaves every label in stock and
// the pallet whole.
TEST_F(ConfirmacaoPalletTest, TendalRecusadoNaoGravaNada)
{
    struct Caso {
        const char* nome;
        int consumida; // label another station consumes meanwhile (0: none)
        bool armada;   // a new weighing or manual weighing
        QStringList textos;
    };
    const QStringList jaLida{QStringLiteral("Etiqueta já lida na Desossa! [24]")};
    const Caso casos[] = {
        {"first label consumed by another station", 9521, true, jaLida},
        {"middle label consumed by another station", 9522, true, jaLida},
        {"last label consumed by another station", 9523, true, jaLida},
        {"weighing not armed", 0, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case needs an untouched pallet 52, so the fixture is rebuilt by hand. The calls
        // stay balanced: this TearDown() closes the SetUp() before it, and the framework's own
        // closes that of the last case.
        TearDown();
        SetUp();
        ler(FormaEntrada::LeitorBalanca, QStringLiteral("P52"));
        ASSERT_TRUE(estado.vLendoPalletTendal);
        // The label is consumed after the read and before the confirmation. The list in estado
        // still contains it, so the confirmation has to look at the database again and cannot rely
        // on what was loaded.
        if (c.consumida != 0)
            sql(QStringLiteral("INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, "
                               "id_lote_entrada) VALUES (900001, 1002, 20, %1)")
                    .arg(c.consumida));
        // With pesagemManual false below, this flag alone decides whether the weighing is armed.
        // Using confirmar() here would arm every case, as it always sets the manual weighing.
        estado.Nova_Pesagem = c.armada;
        const bool igual = semEscrita([&] {
            ControlesConfirmacaoPallet controlesPallet;
            controlesPallet.peca.forma = FormaEntrada::LeitorBalanca;
            controlesPallet.pesagemManual = false;
            gravadas.limpar();
            gravadas.pesosConfirmados = 0;
            ConfirmacaoPallet(estado, contexto, dados, controles, gravadas, controlesPallet, gravadas)
                .confirmarPalletTendal(controles.etiqueta, 59.4);
        });
        // The unarmed weighing expects an empty list: it records nothing and also shows no
        // message.
        EXPECT_EQ(textos(), c.textos);
        EXPECT_TRUE(igual) << "no weighing is kept and the pallet stays";
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_pallet = 52")), 3);
        EXPECT_EQ(gravadas.pesosConfirmados, 0);
        // The list is emptied after a refusal too, so another attempt has to start with a new read
        // of the pallet.
        EXPECT_TRUE(estado.cdsPalletTendal.empty());
        EXPECT_FALSE(estado.vLendoPalletTendal);
    }
}

TEST_F(ConfirmacaoPalletTest, AgrupadoComEtiquetaDoPesoExatoNaoMescla)
{
    sql(QString::fromUtf8(kLote499));
    // Gives production order 499 an order item for product 100, so that the read has an item,
    // 1499, to switch to from the loaded 1001.
    sql(QStringLiteral("INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data, "
                       "situacao, sequencial_produto) VALUES (1499, 499, 1, current_date, 'P', 100)"));
    ler(FormaEntrada::LeitorBalanca, kCodigo499);
    ASSERT_TRUE(estado.vLendoPalletAgrupadoPorLote);
    ASSERT_EQ(estado.cdsPalletAgrupadoPorLote.size(), 3u);
    EXPECT_TRUE(gravadas.chamadas.contains(QStringLiteral("selecionarOrdem:1499")))
        << "the order item of the code's production order with the label's product is selected";
    // The labels weigh 12, 15 and 20 kg. An exact match wins over age: 9602 with 15 kg is consumed
    // although 9601 is older.
    confirmar(false, 15.0);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pesos(QStringLiteral("true")), QStringLiteral("15.000"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa WHERE id_lote_entrada = 9602")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_tabela_pcp = 499")), 3)
        << "no label is merged";
    EXPECT_TRUE(estado.cdsPalletAgrupadoPorLote.empty());
}

TEST_F(ConfirmacaoPalletTest, AgrupadoMesclaAteOPesoESobraUmaEtiqueta)
{
    sql(QString::fromUtf8(kLote499));
    // The stock movement of the newest merged label is carried to each new label.
    sql(QStringLiteral("INSERT INTO korvo_ven.conta_corrente_produto (id_conta_corrente_produto, data_movimento, "
                       "id_lote_entrada, peso, quantidade, numero_caixa, entrada_saida, usuario) "
                       "VALUES (900001, localtimestamp(0), 9602, 15, 15, '00049902', 'E', 'JOAO')"));
    ler(FormaEntrada::LeitorBalanca, kCodigo499);
    ASSERT_TRUE(estado.vLendoPalletAgrupadoPorLote);
    // Labels are taken oldest first until they cover the weight: 12 is not enough, 12 + 15 = 27
    // covers 25. The two are replaced by a label of 25, consumed by the weighing, and one of 27 -
    // 25 = 2 that stays in stock.
    confirmar(false, 25.0);
    // Only 9602 had a movement, yet both new labels must have one. Weight and quantity follow the
    // new label, box number and history take its own number, and the user is the one connected,
    // not the JOAO of the copied row. The join leaves out movements whose label no longer exists.
    EXPECT_EQ(adminValue(QStringLiteral(
                  "SELECT string_agg(C.peso || ':' || C.quantidade || ':' || C.quantidade2 || ':' || "
                  "(C.numero_caixa = L.numero_caixa AND C.historico = L.numero_caixa) || ':' || C.usuario, '/' "
                  "ORDER BY C.peso DESC) FROM korvo_ven.conta_corrente_produto C "
                  "JOIN korvo_pcp.lote_entrada L ON L.id_lote_entrada = C.id_lote_entrada"))
                  .asString(),
              QStringLiteral("25.000:25.000:1.000:true:POSTGRES/2.000:2.000:1.000:true:POSTGRES"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(adminValue(QStringLiteral("SELECT string_agg(peso::text || ':' || coalesce(cancelado, 0), '/' "
                                        "ORDER BY peso DESC) FROM korvo_pcp.lote_entrada WHERE id_tabela_pcp = 499"))
                  .asString(),
              QStringLiteral("25.000:1/20.000:0/2.000:0"))
        << "12 + 15 became a consumed 25 and a 2 in stock; the 20 stays";
    EXPECT_EQ(pesos(QStringLiteral("true")), QStringLiteral("25.000"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa P JOIN korvo_pcp.lote_entrada L "
                                    "ON L.id_lote_entrada = P.id_lote_entrada WHERE L.peso = 25")),
              1);
    // The merged labels are deleted, not cancelled, so their weight is not counted beside that of
    // the labels that replace them.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_lote_entrada IN (9601, 9602)")),
              0);
}

// Grouped lot with the hook rack ticked: each piece consumes its labels from what the pieces
// before left, all in one transaction; a piece refused rolls every piece back.
TEST_F(ConfirmacaoPalletTest, AgrupadoComGancheiraGravaTodasAsPecasOuNenhuma)
{
    // One confirmation of several pieces: pecas are the weights in order, pesagens the expected
    // weighings and estoque the state of the labels afterwards.
    struct Caso {
        const char* nome;
        std::vector<double> pecas;
        QString pesagens;
        QString estoque; // weight:cancelled of the order's labels
        QStringList textos;
    };
    // In the second case 12 + 15 = 27 is split into 13.5 and 13.5, and the second piece takes that
    // remainder as an exact match. In the third, 20 uses up label 9603 and leaves 27, below the 30
    // of the second piece. The total of 47 would have covered 30 on its own, so the limit is what
    // the earlier pieces left. The first piece is undone as well, and all labels show 0.
    const Caso casos[] = {
        {"each piece a label of its weight", {15.0, 12.0}, QStringLiteral("12.000 9601/15.000 9602"),
         QStringLiteral("20.000:0/15.000:1/12.000:1"), {}},
        {"the first piece merges, the second takes the remainder", {13.5, 13.5}, QStringLiteral("13.500/13.500"),
         QStringLiteral("20.000:0/13.500:1/13.500:1"), {}},
        {"the second piece above what is left", {20.0, 30.0}, QString(),
         QStringLiteral("20.000:0/15.000:0/12.000:0"),
         {QStringLiteral("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem! [16]")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        sql(QString::fromUtf8(kLote499));
        ler(FormaEntrada::LeitorBalanca, kCodigo499);
        ASSERT_TRUE(estado.vLendoPalletAgrupadoPorLote);
        ControlesConfirmacaoPallet controlesPallet;
        controlesPallet.peca.forma = FormaEntrada::LeitorBalanca;
        controlesPallet.pesagemManual = true;
        controlesPallet.gancheira = true;
        // The announced number of pieces is taken from the vector, so that it agrees with the
        // weights passed to confirmarAgrupadoPorLote().
        controlesPallet.pecas = int(c.pecas.size());
        gravadas.limpar();
        gravadas.pesosConfirmados = 0;
        ConfirmacaoPallet(estado, contexto, dados, controles, gravadas, controlesPallet, gravadas)
            .confirmarAgrupadoPorLote(controles.etiqueta, c.pecas);
        // The label number is shown only below 20000. kLote499 moves the sequence there, so labels
        // created by a merge have higher numbers; for them CASE gives null and concat_ws leaves
        // just the weight. The outer coalesce turns "no weighings" into an empty text for the
        // refused case.
        EXPECT_EQ(adminValue(QStringLiteral("SELECT coalesce(string_agg(concat_ws(' ', P.peso, "
                                            "CASE WHEN P.id_lote_entrada < 20000 THEN P.id_lote_entrada END), '/' "
                                            "ORDER BY P.peso, P.id_lote_entrada), '') FROM korvo_pec.pesagem_desossa P"))
                      .asString(),
                  c.pesagens);
        EXPECT_EQ(adminValue(QStringLiteral("SELECT string_agg(peso::text || ':' || coalesce(cancelado, 0), '/' "
                                            "ORDER BY peso DESC, cancelado) FROM korvo_pcp.lote_entrada "
                                            "WHERE id_tabela_pcp = 499"))
                      .asString(),
                  c.estoque);
        EXPECT_EQ(textos(), c.textos);
        // The confirmation is signalled once for the whole set of pieces, not once per piece, and
        // not at all after a refusal.
        EXPECT_EQ(gravadas.pesosConfirmados, c.textos.isEmpty() ? 1 : 0);
        EXPECT_TRUE(estado.cdsPalletAgrupadoPorLote.empty());
        // Whether committed or rolled back, the transaction must be closed, or the next operation
        // on this connection would run inside it.
        EXPECT_FALSE(db::registry::get()->inTransaction());
    }
}

TEST_F(ConfirmacaoPalletTest, CarneComOssoAcimaDoTotalConsomeAMaisProxima)
{
    sql(QString::fromUtf8(kLote499));
    ler(FormaEntrada::LeitorBalanca, kCodigo499);
    ASSERT_TRUE(estado.vLendoPalletAgrupadoPorLote);
    // Set after the read and before the confirmation, which is where the rule applies. The 50 kg
    // exceed the total of 12 + 15 + 20 = 47, so the label nearest in weight, the 20 kg one, is
    // consumed and the weighing keeps the full 50.
    estado.vTipoClassificacao = QStringLiteral("CCO");
    confirmar(false, 50.0);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pesos(QStringLiteral("id_lote_entrada = 9603")), QStringLiteral("50.000"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_tabela_pcp = 499")), 3);

    // Without the bone-in rule the same weight is refused and nothing is written.
    ler(FormaEntrada::LeitorBalanca, kCodigo499);
    // Label 9603 is gone by now, leaving 27 kg against 50. The read stays outside semEscrita() so
    // that only the confirmation is measured.
    const bool igual = semEscrita([&] { confirmar(false, 50.0); });
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "O Peso da Etiqueta informada é menor do que o peso informadado na pesagem! [16]")});
    EXPECT_TRUE(igual);
}

TEST_F(ConfirmacaoPalletTest, AgrupadoPorRecepcaoMesclaItensELiberaAlocacaoDeExportacao)
{
    // Item 771, the oldest, has its 12 kg allocated to order item 5. The merge will use up that
    // item, so the allocation has to go with it. The sequence is moved to 20000 to keep the
    // numbers of new labels clear of those inserted here.
    sql(QStringLiteral(R"(
INSERT INTO korvo_ven.recepcao_produto (id_recepcao_produto, tipo_recepcao, codigo_empresa) VALUES (77, 'X', 1);
INSERT INTO korvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, peso)
VALUES (771, 77, 100, 12), (772, 77, 100, 15), (773, 77, 100, 20);
INSERT INTO korvo_ven.item_pedido (id_item_pedido, quantidade_alocada) VALUES (5, 12);
INSERT INTO korvo_ven.item_pedido_lote (id_item_pedido_lote, id_item_pedido, id_item_recepcao_produto, quantidade)
VALUES (1, 5, 771, 12);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,
                                    codigo_almoxarifado, data_producao, data_validade, id_item_recepcao_produto)
VALUES (9771, '00077001', 100, 1, 12, 1, current_date - 2, current_date + 30, 771),
       (9772, '00077002', 100, 1, 15, 1, current_date - 1, current_date + 30, 772),
       (9773, '00077003', 100, 1, 20, 1, current_date, current_date + 30, 773);
SELECT setval('korvo_pcp.sq_lote_entrada', 20000);
)"));
    ler(FormaEntrada::LeitorBalanca, QStringLiteral("RP00000007700000100"));
    ASSERT_TRUE(estado.vLendoPalletAgrupadoPorLote);
    confirmar(false, 25.0);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('\n')).toStdString();
    // For a reception the merge also replaces the items behind the labels, with the same sums: 12
    // + 15 = 27 gives 25 and 2. The weight is read from the item and the cancelled flag from its
    // label, so a new item without a label would be missing from the result.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT string_agg(I.peso || ':' || coalesce(L.cancelado, 0), '/' "
                                        "ORDER BY I.peso DESC) FROM korvo_ven.item_recepcao_produto I "
                                        "JOIN korvo_pcp.lote_entrada L ON L.id_item_recepcao_produto = "
                                        "I.id_item_recepcao_produto WHERE I.id_recepcao_produto = 77"))
                  .asString(),
              QStringLiteral("25.000:1/20.000:0/2.000:0"))
        << "items 12 + 15 became a consumed 25 and a 2 in stock, each with its label; the 20 stays";
    EXPECT_EQ(pesos(QStringLiteral("true")), QStringLiteral("25.000"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_ven.item_pedido_lote")), 0);
    // The allocated quantity falls by what the removed allocation row held, 12 - 12 = 0.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT quantidade_alocada FROM korvo_ven.item_pedido")).asString(),
              QStringLiteral("0.000"))
        << "the export item's allocation is released";
}
