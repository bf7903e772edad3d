// Box labels: every stock and production-order check of the validation, on the real database.
#include "tests/station/LeituraFixture.h"

using namespace leituratest;

namespace {

// Gives today shifted by the given days, as the refusal texts print a date; a negative count is in
// the past, so hoje(-1) is yesterday. The rows are dated with the server's current_date while this
// takes the day from the test process, so both clocks must be on the same calendar day for the
// texts to match.
QString hoje(int dias)
{
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

// One row of the table below, filled by position: the order of the fields is part of the table,
// and a row that needs a late field must spell out those before it. The version 2 rows write
// S::Erro, the default, just to reach the last field.
struct CasoCaixa {
    // Goes into SCOPED_TRACE, so a failing check names its row.
    const char* nome;
    const char* preparo; // statements run before the reading
    // The length matters as well as the digits: 00010001001 is accepted both with and without the
    // factory-code parameter, while 000100010 with that parameter is refused as an invalid
    // barcode.
    const char* codigo;
    QString texto;       // empty: accepted
    // Compared with the notice's fonte on a refusal; an accepted row leaves it at 0 and it is not
    // looked at.
    int fonte = 0;
    Decisao::Som som = Decisao::Som::Erro;
    // Copied to estado.versaoControleEstoque before the reading. With 2 the product is also
    // checked against the active orders, which is why the same untouched box 00010001 appears once
    // for each version.
    int versao = 1;
};

} // namespace

// Runs the full reading, lerEtiquetaCaixa, once for each row in reader mode. An accepted label
// must reach the confirmation with no decision recorded; a refused one must give exactly one
// decision with one notice and never reach it.
TEST_F(LeituraTest, EtiquetaDeCaixaAceitaOuRecusadaComOTextoExato)
{
    using S = Decisao::Som;
    // Limits come in pairs, so moving one breaks a row: a box that expires today passes and one of
    // yesterday is refused; 5 pieces pass and 6 are refused. A missing expiry date is refused as
    // expired, with empty parentheses in the text, unless the production line does not block
    // expired material.
    const CasoCaixa casos[] = {
        {"caixa de quarteio", "", "00010001", {}},
        {"número com o código de fábrica",
         "INSERT INTO korvo_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) VALUES (1, 1);"
         "UPDATE korvo_pcp.lote_entrada SET numero_caixa = '00010001001' WHERE id_lote_entrada = 9001;",
         "00010001001", {}},
        {"sem o código de fábrica o número é só o da caixa", "", "00010001001", {}},
        {"caixa produzida", "", "00020001", {}},
        {"vence hoje", "UPDATE korvo_pcp.lote_entrada SET data_validade = current_date WHERE id_lote_entrada = 9001;",
         "00010001", {}},
        {"linha que não bloqueia vencidas",
         "UPDATE korvo_pcp.linha_producao SET bloqueia_materia_prima_vencida = 0;"
         "UPDATE korvo_pcp.lote_entrada SET data_validade = NULL WHERE id_lote_entrada = 9001;",
         "00010001", {}},
        {"peças no máximo", "UPDATE korvo_pcp.lote_entrada SET quantidade = 5 WHERE id_lote_entrada = 9001;",
         "00010001", {}},
        {"inexistente", "", "99999999", QStringLiteral("Etiqueta Inexistente!"), 24},
        {"comprimento sem layout", "", "0001000", QStringLiteral("Etiqueta Inexistente!"), 24},
        {"curto para o número com o código de fábrica",
         "INSERT INTO korvo_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) VALUES (1, 1);",
         "000100010", QStringLiteral("Código de Barras Inválido!"), 24},
        {"cancelada", "UPDATE korvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 9001;", "00010001",
         QStringLiteral("Etiqueta Inexistente!"), 24},
        {"expedida", "UPDATE korvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 9001;", "00010001",
         QStringLiteral("Etiqueta Inexistente!"), 24},
        {"em pedido", "UPDATE korvo_pcp.lote_entrada SET id_item_pedido_lote = 5 WHERE id_lote_entrada = 9001;",
         "00010001", QStringLiteral("Etiqueta Inexistente!"), 24},
        {"de outra empresa", "UPDATE korvo_pcp.lote_entrada SET codigo_almoxarifado = 2 WHERE id_lote_entrada = 9001;",
         "00010001", QStringLiteral("Etiqueta Inexistente!"), 24},
        {"de uma gancheira", "UPDATE korvo_pcp.lote_entrada SET id_gancheira = 77 WHERE id_lote_entrada = 9001;",
         "00010001", QStringLiteral("Operação não permitida.\n A Etiqueta lida pertence à Gancheira 77 !"), 24},
        {"devolução em aberto",
         "UPDATE korvo_pcp.lote_entrada SET especie_movimento = 'DEV', liberado = 0 WHERE id_lote_entrada = 9001;",
         "00010001",
         QStringLiteral("Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em "
                        "aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!"),
         20},
        {"rastreio divergente",
         "UPDATE korvo_pcp.ordem_producao SET id_recepcao_item_rastreado = 5;"
         "UPDATE korvo_pcp.lote_entrada SET id_rastreio_origem = 6 WHERE id_lote_entrada = 9001;",
         "00010001",
         QStringLiteral("Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da "
                        "etiqueta Lida ( 6 ) !"),
         20},
        {"sem rastreio", "UPDATE korvo_pcp.ordem_producao SET id_recepcao_item_rastreado = 5;", "00010001",
         QStringLiteral("Operação não permitida! Etiqueta lida não possui o Rastreio informado !"), 20},
        {"quarteio no Leitor com quebra frio", "UPDATE korvo_pcp.parametros SET utiliza_quebra_frio_desossa = 1;",
         "00010001", QStringLiteral("Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!"), 18},
        {"SIF diferente", "UPDATE korvo_pcp.lote_entrada SET codigo_sif = '9999' WHERE id_lote_entrada = 9001;",
         "00010001",
         QStringLiteral("Não é permitido gravar o SIF 9999!\nO lote de Matéria-Prima 1001, da Ordem de Produção 500 "
                        "pertence ao SIF 1234!"),
         25},
        {"já consumida (também depois de reiniciar)",
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, id_lote_entrada)"
         " VALUES (1, 1001, 10, 9001);",
         "00010001", QStringLiteral("Etiqueta já lida na Desossa!"), 24},
        {"vencida ontem", "UPDATE korvo_pcp.lote_entrada SET data_validade = current_date - 1 WHERE id_lote_entrada = 9001;",
         "00010001",
         QStringLiteral("Operação não permitida! Produto com data validade vencida (") + hoje(-1) +
             QStringLiteral(")! Verifique!"),
         20},
        {"sem data de validade", "UPDATE korvo_pcp.lote_entrada SET data_validade = NULL WHERE id_lote_entrada = 9001;",
         "00010001", QStringLiteral("Operação não permitida! Produto com data validade vencida ()! Verifique!"), 20},
        {"bloqueada pelo setor",
         "INSERT INTO korvo_pcp.setor_bloqueio VALUES (3, 'QUALIDADE');"
         "INSERT INTO korvo_pcp.motivo_bloqueio VALUES (8, 'TEMPERATURA');"
         "INSERT INTO korvo_pcp.historico_bloqueio_lote_entrada (id_historico_bloqueio, id_lote_entrada, codigo_setor,"
         " codigo_motivo) VALUES (1, 9001, 3, 8);"
         "UPDATE korvo_pcp.lote_entrada SET bloqueado = 1 WHERE id_lote_entrada = 9001;",
         "00010001",
         QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo Setor: 3-QUALIDADE! Pelo motivo: "
                        "8-TEMPERATURA! Verifique!"),
         20},
        {"bloqueada sem histórico", "UPDATE korvo_pcp.lote_entrada SET bloqueado = 1 WHERE id_lote_entrada = 9001;",
         "00010001",
         QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro "
                        "deste Pallet! Verifique!"),
         20},
        {"sem a recepção física da matéria-prima", "UPDATE korvo_pcp.ordem_producao SET id_recepcao_produto = 5;",
         "00010001",
         QStringLiteral("Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( 5) "),
         12},
        {"de outra recepção física", "UPDATE korvo_pcp.ordem_producao SET id_recepcao_produto = 5;", "00020001",
         QStringLiteral("Esta etiqueta possui entrada de Recepção Física (8) e a matéria-prima Informada está com à ( 5) "),
         12},
        {"peso zero", "UPDATE korvo_pcp.lote_entrada SET peso = 0 WHERE id_lote_entrada = 9001;", "00010001",
         QStringLiteral("Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!"), 20},
        {"peças acima do máximo", "UPDATE korvo_pcp.lote_entrada SET quantidade = 6 WHERE id_lote_entrada = 9001;",
         "00010001",
         QStringLiteral("Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima "
                        "Configurada nos Parâmetros da Produção."),
         20},
        {"abate da carcaça em outra data",
         "UPDATE korvo_pec.registro_abate SET data_abate = current_date - 3 WHERE id_registro_abate = 1;", "00010001",
         QStringLiteral("Data de Abate lido(") + hoje(-3) + QStringLiteral(") diferente da Matéria-Prima Informada na OP!"),
         15},
        // Stock-control version 2: the product must be raw material of an active order, of the right kind.
        {"versão 2: matéria-prima de OP ativa", "", "00010001", {}, 0, S::Erro, 2},
        {"versão 2: fora das OP ativas",
         "UPDATE korvo_pcp.lote_entrada SET sequencial_produto = 200 WHERE id_lote_entrada = 9001;", "00010001",
         QStringLiteral("Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!"), 20,
         S::Erro, 2},
        {"versão 2: a OP pede sobra", "UPDATE korvo_pcp.ordem_producao SET sobra = 1;", "00010001",
         QStringLiteral("Operação não permitida! Na OP 500 foi indicado que a Materia-Prima 100DIANTEIRO precisa ser "
                        "do tipo sobra de produção!"),
         20, S::Erro, 2},
        {"versão 2: a etiqueta é de sobra",
         "UPDATE korvo_pcp.lote_entrada SET id_parametro_lote = 2 WHERE id_lote_entrada = 9001;", "00010001",
         QStringLiteral("Operação não permitida! A etiqueta lida é de sobra de produção e na OP 500 foi indicado que a "
                        "Materia-Prima 100DIANTEIRO deve ser de produção normal!"),
         20, S::Erro, 2},
    };
    // The rows change the same lot 9001 and insert the same keys again, so each must start from
    // the initial data. If "cancelada" left its change behind, every later row on that lot would
    // get the text for a label that does not exist.
    for (const CasoCaixa& c : casos) {
        SCOPED_TRACE(c.nome);
        // The checks below read estado and acoes after emCaso has returned, so it must leave them
        // as the reading left them. Its result is asserted for refusals alone, at the end of the
        // other branch.
        const bool igual = emCaso(QString::fromUtf8(c.preparo), [&] {
            novaLeitura(FormaEntrada::Leitor, QString::fromUtf8(c.codigo));
            // Must come before lerEtiquetaCaixa, which decides by this version which order checks
            // apply.
            estado.versaoControleEstoque = c.versao;
            validacao().lerEtiquetaCaixa();
        });
        // The expected text alone chooses the branch: a row meant as a refusal but left without
        // text would be checked as an acceptance.
        if (c.texto.isEmpty()) {
            EXPECT_FALSE(estado.v_erro);
            // An acceptance records no decision at all, so a single entry here means a refusal,
            // and its text is printed with the failure.
            EXPECT_TRUE(acoes.decisoes.empty()) << acoes.ultimoTexto().toStdString();
            EXPECT_TRUE(acoes.chamadas.contains(QStringLiteral("confirmar")));
            // Accepted rows read different boxes, 00010001 and 00020001 among them, so the check
            // is that some lot was found; the exact id is checked in the next test.
            EXPECT_NE(estado.id_lote_entrada, 0);
        } else {
            EXPECT_TRUE(estado.v_erro);
            // ASSERT, because front() on an empty list is undefined. A failure here leaves the
            // whole test, so the rows after this one are not run.
            ASSERT_EQ(acoes.decisoes.size(), 1u);
            const Decisao& d = acoes.decisoes.front();
            EXPECT_FALSE(d.aceita);
            EXPECT_EQ(d.som, c.som);
            // One notice exactly: the first check that fails ends the validation, and a second
            // message would mean that it went on after the refusal.
            ASSERT_EQ(d.avisos.size(), 1u);
            // The whole text is compared, with its line breaks, odd spacing and dates, so any
            // change of wording in the validation must be repeated in the table.
            EXPECT_EQ(d.avisos.front().texto, c.texto);
            EXPECT_EQ(d.avisos.front().fonte, c.fonte);
            EXPECT_FALSE(acoes.chamadas.contains(QStringLiteral("confirmar")));
            EXPECT_TRUE(igual);
        }
    }
}

// Follows what an accepted label writes to the state and the controls, and which station calls it
// makes, first in reader mode, then in reader and scale mode, then for a box of several pieces.
TEST_F(LeituraTest, AceitacaoPreencheAEstacao)
{
    novaLeitura(FormaEntrada::Leitor, QStringLiteral("00010002"));
    // Emptied so that the 100 expected below can only have come from the label.
    controles.produto.clear();
    validacao().lerEtiquetaCaixa();
    ASSERT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
    EXPECT_EQ(estado.id_lote_entrada, 9002);
    EXPECT_EQ(estado.id_carcaca_pesagem, 501);
    EXPECT_EQ(estado.id_registro_abate, 1);
    EXPECT_EQ(estado.banda, 1);
    EXPECT_EQ(estado.minimoMesesCronologia, 12);
    EXPECT_EQ(estado.maximoMesesCronologia, 24);
    EXPECT_EQ(controles.produto, QStringLiteral("100"));
    EXPECT_EQ(controles.descricaoProduto, QStringLiteral("DIANTEIRO"));
    // In reader mode the label's own weight, 24.0, is taken; the second reading below shows the
    // contrast.
    EXPECT_DOUBLE_EQ(controles.peso, 24.0);
    EXPECT_EQ(controles.pecas, 1);
    EXPECT_EQ(controles.especie.asInteger(), 1);
    EXPECT_EQ(controles.tipificacao.asInteger(), 2);
    EXPECT_EQ(controles.qualidade.asInteger(), 3);
    EXPECT_TRUE(controles.carcacaTravada);
    // The whole list is compared: in reader mode the label goes straight to the confirmation, with
    // no product selection and no opening of a weighing.
    EXPECT_EQ(acoes.chamadas, QStringList{QStringLiteral("confirmar")});

    // Leitor e Balança: the weight comes from the scale; the weighing opens for the product, also
    // when F1 still shows the weighing open.
    novaLeitura(FormaEntrada::LeitorBalanca, QStringLiteral("00010002"));
    // Stands for the weight on the scale. It differs from the label's 24.0, so finding 1.5
    // afterwards proves that the label did not overwrite it.
    controles.peso = 1.5;
    validacao().lerEtiquetaCaixa();
    ASSERT_FALSE(estado.v_erro);
    EXPECT_DOUBLE_EQ(controles.peso, 1.5);
    // Order and repetition count: the product is selected before and after the panel call, and the
    // weighing opens last. There is no "confirmar", since this mode still waits for the scale, and
    // none is left from the first reading, so the recorded calls must start empty for each
    // reading.
    EXPECT_EQ(acoes.chamadas, (QStringList{QStringLiteral("selecionarProduto"), QStringLiteral("painel"),
                                           QStringLiteral("selecionarProduto"), QStringLiteral("abrirPesagem(F1-&Abrir)")}));

    // A box of several pieces ticks the multi-piece hook.
    sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET quantidade = 3 WHERE id_lote_entrada = 9002"));
    novaLeitura(FormaEntrada::Leitor, QStringLiteral("00010002"));
    validacao().lerEtiquetaCaixa();
    // Three pieces are within the maximum of 5 shown by the table above, so the box is accepted
    // and its count replaces the 1 of the earlier reading.
    EXPECT_EQ(controles.pecas, 3);
    EXPECT_TRUE(controles.gancheira);
}

// Sets validarEtiqueta, which validates without accepting, against lerEtiquetaCaixa: the stock
// checks belong to the acceptance, while the check for a label already consumed applies to both.
TEST_F(LeituraTest, ValidacaoSemAceitacaoPulaAsVerificacoesDeEstoque)
{
    // Expired, blocked and of a hook rack: only validated (a batch confirmation) it passes.
    sql(QStringLiteral("UPDATE korvo_pcp.lote_entrada SET data_validade = current_date - 1, bloqueado = 1,"
                       " id_gancheira = 77, quantidade = 3 WHERE id_lote_entrada = 9001"));
    novaLeitura(FormaEntrada::Leitor, QStringLiteral("00010001"));
    // Each of the three conditions just set, expired, blocked and on hook rack 77, is enough for
    // lerEtiquetaCaixa to refuse the label in the table above.
    validacao().validarEtiqueta();
    EXPECT_FALSE(estado.v_erro) << acoes.ultimoTexto().toStdString();
    EXPECT_EQ(estado.id_lote_entrada, 9001);
    // The lot and its weight are filled in even without acceptance, so a caller finds the controls
    // changed after a mere validation.
    EXPECT_DOUBLE_EQ(controles.peso, 25.5);
    EXPECT_EQ(controles.pecas, 1); // the piece count is not taken
    // Validating alone must not confirm, select a product or open a weighing.
    EXPECT_TRUE(acoes.chamadas.isEmpty());

    // The return label not released and a consumed label are refused by both.
    sql(QStringLiteral("INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso,"
                       " id_lote_entrada) VALUES (1, 1001, 10, 9001)"));
    // The lot is still expired, blocked and on the rack, so the text expected below shows that the
    // consumption, and none of those, is what refuses it.
    novaLeitura(FormaEntrada::Leitor, QStringLiteral("00010001"));
    validacao().validarEtiqueta();
    EXPECT_TRUE(estado.v_erro);
    EXPECT_EQ(acoes.ultimoTexto(), QStringLiteral("Etiqueta já lida na Desossa!"));
}

// Reads a code with no box behind it twice, with and without manual entry, to show that the same
// refusal treats the label field differently.
TEST_F(LeituraTest, RecusaPadraoComEntradaManualLimpaAEtiquetaEMarcaOLeitorDeTeclado)
{
    novaLeitura(FormaEntrada::LeitorBalanca, QStringLiteral("99999999"));
    // Set after novaLeitura and before the reading, as the refusal looks at manual entry and
    // reader type when it decides what to clear and mark.
    controles.entradaManual = true;
    controles.tipoLeitor = QLatin1Char('L');
    validacao().lerEtiquetaCaixa();
    EXPECT_TRUE(estado.v_erro);
    EXPECT_TRUE(estado.erroUSB);
    // Both copies of the code go, the one in the state and the one in the field, so the refused
    // code is not left for the next reading.
    EXPECT_TRUE(estado.CodBarra.isEmpty());
    EXPECT_TRUE(controles.etiqueta.isEmpty());
    ASSERT_EQ(acoes.decisoes.size(), 1u);
    // The decision itself also carries the request to clear the label field and return the focus
    // to it, so whoever carries out the decision leaves the operator ready to read again.
    EXPECT_EQ(acoes.decisoes.front().limpar, Campo::Etiqueta);
    EXPECT_EQ(acoes.decisoes.front().focar, Campo::Etiqueta);

    // Without manual entry the field keeps the code and the keyboard reader is not marked.
    novaLeitura(FormaEntrada::LeitorBalanca, QStringLiteral("99999999"));
    // Manual entry is not set here, so this half depends on the new reading starting with it off.
    // The marks of the first refusal must be gone too: erroUSB was true above and is expected
    // false below.
    validacao().lerEtiquetaCaixa();
    EXPECT_FALSE(estado.erroUSB);
    EXPECT_EQ(controles.etiqueta, QStringLiteral("99999999"));
    EXPECT_EQ(acoes.decisoes.front().limpar, Campo::Nenhum);
}
