#pragma once

#include "station/confirmacao/Confirmacao.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "tests/station/LeituraFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace confirmacaotest {

// Layout 1: the number and weight of the newest weighing of the item, one per line.
inline constexpr const char* kLayoutCaixa = R"(
INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, sql)
VALUES (1, 'CAIXA', 1, 'SELECT P.NUMERO::text numero, P.PESO::text peso FROM korvo_pec.pesagem_desossa P
                        WHERE P.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO ORDER BY P.NUMERO DESC LIMIT 1');
INSERT INTO korvo_ven.layout_exp_registro VALUES (1, 1, 1, 0), (2, 1, 2, 0);
INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo)
VALUES (1, 1, 1, 'V', 'numero'), (2, 2, 1, 'V', 'peso');
)";

// Layout 2: the name "DESTINO" alone, printed for destination 1 (that of the order item).
inline constexpr const char* kLayoutDestino = R"(
INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, sql)
VALUES (2, 'DESTINO', 1, 'SELECT ''DESTINO''::text nome, :LOTE::text lote, :DIA::text dia,
                                 :DATA_PRODUCAO::date producao, :DATA_ABATE::date abate');
INSERT INTO korvo_ven.layout_exp_registro VALUES (3, 2, 1, 0);
INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo)
VALUES (3, 3, 1, 'V', 'nome');
UPDATE korvo_pec.destino_abate SET imprime_etiqueta = 1, layout = 2, ativo = 1 WHERE id_destino_abate = 1;
)";

using namespace desossa::station;
using namespace desossa::station::confirmacao;

// The reading fixture's plant, with product 100 weighing 10 kg on average, limits of 50 % below
// and 20 % above (5.000 to 12.000 kg), and line 10 printing its label with layout 1: the number
// and weight of the newest weighing of the item, one per line.
class ConfirmacaoTest : public leituratest::LeituraTest {
  protected:
    void SetUp() override {
        LeituraTest::SetUp();
        sql(QStringLiteral(R"(
UPDATE korvo_ven.produto SET peso_bruto = 10 WHERE sequencial_produto = 100;
UPDATE korvo_pcp.parametros SET limite_peso_minimo = 50, limite_peso_maximo = 20;
)"));
        sql(QString::fromUtf8(kLayoutCaixa));
        carregar(1001);
        plana(FormaEntrada::Manual);
    }

    // A plain weighing of product 100 in the given mode, no label read.
    void plana(FormaEntrada forma) {
        novaLeitura(forma, QString());
        estado.Nova_Pesagem = true;
        estado.Usuario_conectado = QStringLiteral("POSTGRES");
        estado.nomeTerminal = QStringLiteral("ESTACAO01");
        entrada = EntradaGravacao();
        entrada.peca.forma = forma;
        entrada.produto = QStringLiteral("100");
        entrada.descricaoProduto = QStringLiteral("DIANTEIRO");
        entrada.qtdeRestanteProduto = 100;
        entrada.restantes = 100;
    }

    // Line 10 prints its label to `porta`.
    void imprimirNaLinha(const QString& porta) {
        sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET localiza_op_said_prod_codbarra = 1, "
                           "id_layout_etq_entrada_desossa = 1"));
        carregar(1001);
        contexto.linha.definir(QStringLiteral("ETIQUETA_ATIVA"), 1);
        contexto.linha.definir(QStringLiteral("DESCRICAO_ETIQUETA"), QStringLiteral("CAIXA"));
        entrada.portaImpressora = porta;
    }

    ResultadoGravacao gravar(DonoTransacao dono = DonoTransacao::Confirmacao) {
        return gravarConfirmacao(estado, contexto, dados, controles, acoes, entrada, dono);
    }

    // The weights recorded for item 1001, by piece number.
    QString pesos() const {
        return adminValue(QStringLiteral("SELECT coalesce(string_agg(peso::text, ' ' ORDER BY numero), '') "
                                         "FROM korvo_pec.pesagem_desossa WHERE id_ordem_producao = 1001"))
            .asString();
    }

    static QString lerArquivo(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    EntradaGravacao entrada;
    QTemporaryDir pasta;
};

} // namespace confirmacaotest
