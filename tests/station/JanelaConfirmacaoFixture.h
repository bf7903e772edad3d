#pragma once

#include "entries/U_MensagensPesagemDesossa.h"
#include "tests/station/ConfirmacaoFixture.h"
#include "tests/station/EstacaoFixture.h"

#include <QToolButton>

namespace janelatest {

using estacaotest::EstacaoTest;
using testsupport::recorder;

// The station window in mode "Leitor e Balança" on the station fixture's plant, product 100
// weighing 10 kg on average with limits of 50 % (5 to 15 kg).
class ConfirmacaoJanelaTest : public EstacaoTest {
  protected:
    void SetUp() override {
        EstacaoTest::SetUp();
        // Mode "Leitor e Balança"; a tracked quarter label in stock; the line prints its box
        // label (number and weight of the newest weighing) with layout 1.
        sql(QStringLiteral(R"(
UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = 'A', localiza_op_said_prod_codbarra = 1,
                                    id_layout_etq_entrada_desossa = 1;
UPDATE korvo_pcp.tabela_pcp SET operacao = 'C';
UPDATE korvo_ven.produto SET peso_bruto = 10;
UPDATE korvo_pcp.parametros SET limite_peso_minimo = 50, limite_peso_maximo = 50;
INSERT INTO korvo_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'CAMARA');
INSERT INTO korvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, data_abate, id_especie, id_tipificacao,
                                      id_qualidade)
VALUES (1, 501, current_date - 2, 1, 1, 1);
INSERT INTO korvo_pec.quarteio (id_quarteio, id_registro_abate, id_carcaca_pesagem, banda, tipo_peca)
VALUES (1, 1, 501, 1, 1);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,
                                    codigo_almoxarifado, data_validade, id_quarteio)
VALUES (9101, 'R000000000000111', 100, 1, 20, 1, current_date + 30, 1);
)"));
        sql(QString::fromUtf8(confirmacaotest::kLayoutCaixa));
    }

    // What is shown from here on is recorded afresh; the refusal window is answered "Cancelar".
    void cancelarRecusas() {
        recorder().clear();
        recorder().answerWindow([](QDialog& janela) {
            auto& recusa = dynamic_cast<TF_MensagensPesagemDesossa&>(janela);
            recusa.B_Cancelar->click();
            return 0;
        });
    }
};

} // namespace janelatest
