#pragma once

#include "entries/U_PesagemDesossa.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Esperar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>

namespace estacaotest {

using testsupport::esperarAte;

// Workstation ESTACAO01 of company 1 with one generic serial scale (no port until a test gives
// one) and a keyboard-wedge reader; deboning line 10 of the test user, without a default entry
// mode; started order 500 of today with item 1001 (product 100, no slaughter date); the
// operator POSTGRES may weigh by hand, by reader and automatically.
class EstacaoTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        qputenv("ClientName", "ESTACAO01");
        sql(QStringLiteral(R"(
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO TESTE');
INSERT INTO korvo.config_korvo (versao_controle_estoque, utiliza_rendimento) VALUES (1, 0);
INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, controla_producao_terminal, producao_por_local,
                                  utiliza_controle_paradas, pecas_maxima_gancheira)
VALUES (1, 1, 0, 0, 0, 6);
INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa)
VALUES (10, 1, 'DESOSSA', 'D', 1);
INSERT INTO korvo_pcp.usuario_linha_producao VALUES ('POSTGRES', 10);
INSERT INTO korvo_pcp.procedencia VALUES (1, 'FAZENDA BOA VISTA');
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (100, '100', 'PICANHA');
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, prioridade)
VALUES (500, 1, 10, current_date, 'OP DESOSSA', 'I', 'R', 'N', 1);
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (500, 'A');
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto)
VALUES (1001, 500, 1, 1, current_date, 'P', 100, 'KG', 100);
INSERT INTO korvo_rh.funcionario (username, permite_pesagem_desossa_manual, permitir_pesagem_desossa_aut,
                                  pesagem_desossa_manual, pesagem_desossa_leitor)
VALUES ('POSTGRES', 1, 1, 1, 1);
INSERT INTO korvo_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (1, 'GENERICA', 'G');
INSERT INTO korvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, caracter_estab,
    utiliza_estabilizacao_balanca, quantidade_verificacao_peso, tamanho_string, numero_decimais, inicio_string,
    fim_string, posicoes_peso, posicoes_estab, bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
    tipo_leitor, terminal_sem_porta_serial)
VALUES (1, 1, 'ESTACAO01', 'E', 1, 2, 7, 3, 2, 10, 2, 9, 9600, 8, 1, 'NENHUM', 'NENHUM', 'L', 0);
INSERT INTO korvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao,
                                              descricao_balanca, comunicacao, porta, detectar_porta_serial)
VALUES (1, 1, 1, 1, 'Balança Serial', 'S', NULL, 0);
)"));
    }
    void TearDown() override
    {
        estacao.reset();
        lista.reset();
        TF_PesagemDesossa::setStationFactory({});
        qunsetenv("ClientName");
        DbTest::TearDown();
    }

    // The serial scale of the workstation on this device, or a TCP scale at 127.0.0.1:porta.
    void balancaSerial(const QString& caminho)
    {
        sql(QStringLiteral("UPDATE korvo_pcp.parametro_balanca_item SET comunicacao = 'S', porta = :P"),
            {{QStringLiteral("P"), caminho}});
    }
#ifdef DESOSSA_SCALE_SIM
    // Starts the scale simulator on a pseudo-terminal behind `link` (a frame every 30 ms) and makes
    // it the serial scale; false when it did not come up.
    bool balancaSimulada(QProcess& sim, const QString& link)
    {
        sim.start(QStringLiteral(DESOSSA_SCALE_SIM), {QStringLiteral("--pty"), QStringLiteral("--link"), link,
                                                      QStringLiteral("--interval"), QStringLiteral("30")});
        if (!sim.waitForStarted(5000) || !testsupport::esperarAte([&] { return QFile::exists(link); }))
            return false;
        balancaSerial(link);
        return true;
    }
#endif
    void balancaTcp(int porta)
    {
        sql(QStringLiteral("UPDATE korvo_pcp.parametro_balanca_item SET comunicacao = 'I', porta = NULL, "
                           "ip = '127.0.0.1', ip_porta = :P"),
            {{QStringLiteral("P"), porta}});
    }

    // The entry list on line 10 and today, standing on item 1001.
    TF_PesagemDesossa& abrirLista()
    {
        lista = std::make_unique<TF_PesagemDesossa>();
        lista->FormShow();
        return *lista;
    }

    // The station for the list's current row, shown (its opening runs).
    TF_PesagemDesossaDetalhe& abrirEstacao()
    {
        if (!lista)
            abrirLista();
        estacao = std::make_unique<TF_PesagemDesossaDetalhe>(*lista, lista.get());
        estacao->show();
        QCoreApplication::processEvents();
        return *estacao;
    }

    // Messages and windows shown so far, as "text" (message boxes) or "text|size" (windows).
    static QStringList mostrados() { return testsupport::recorder().textsWithSize(); }

    std::unique_ptr<TF_PesagemDesossa> lista;
    std::unique_ptr<TF_PesagemDesossaDetalhe> estacao;
};

} // namespace estacaotest
