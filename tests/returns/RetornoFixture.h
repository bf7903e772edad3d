/*
 * Prepares a database, a workstation identity and a temporary print folder for tests of the return
 * window, and opens that window on request. SetUp inserts one consistent set of rows; a test then
 * adjusts it with semBalanca, balancaSerial or retornoGravado, calls abrirRetorno, and checks the
 * result through mostrados and contar. The helpers change rows only, so they belong before
 * abrirRetorno. PrintTo is in the global namespace, like QString, because googletest finds it by
 * argument-dependent lookup.
 */
#pragma once

#include "entries/U_PesagemDesossa.h"
#include "framework/QueryTableModel.h"
#include "returns/U_PesagemDesossaRetorno.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Esperar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace retornotest {

using testsupport::esperarAte;

// Workstation ESTACAO01 of company 1 with a generic serial scale (no port until a test gives
// one) and a keyboard-wedge reader; deboning line 10 takes returns (movement 30 'RET',
// warehouse 1, address 12, factory 7); started order 500 with item 1001 of product 100, whose
// material prints layout 1 (label number and weight of the box, from the database, and the
// label's language); the item's language is 2. Box
// 00007001 (10 kg) was taken into item 1001; 8-digit codes are label numbers.
class RetornoTest : public testsupport::DbTest {
  protected:
    void SetUp() override
    {
        // The base fixture is set up before any row is inserted, and TearDown leaves it until
        // last.
        DbTest::SetUp();
        // The same name appears in the estacao column of the parametro_balanca row below; change
        // both together.
        qputenv("ClientName", "ESTACAO01");
        // The folder belongs to pastaImpressao and is deleted with the fixture, so printed files
        // do not carry over between tests.
        qputenv("DESOSSA_LABEL_DIR", pastaImpressao.path().toUtf8());
        // Several rows depend on each other's values. The scale frame has its weight at position 2
        // for 7 characters, so it ends at 8 and the stability character 'E' follows at 9. Layout 1
        // joins box, weight and language with semicolons: box 7001 with language 2 gives
        // 00007001;10.000;2. Its :ID_IDIOMA and :ID_LOTE_ENTRADA sit inside a quoted string and
        // are stored as part of the layout's query. The closing setval calls make the next values
        // predictable: 8001 for entry lots, 101 for returns and 42 for box numbers.
        sql(QStringLiteral(R"(
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO TESTE');
INSERT INTO korvo.config_korvo (versao_controle_estoque, utiliza_rendimento) VALUES (1, 0);
INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, controla_producao_terminal, producao_por_local,
                                  utiliza_controle_paradas)
VALUES (1, 1, 0, 0, 0);
INSERT INTO korvo_mat.tipo_movimentacao (codigo_tipo_movimentacao, especie_relacionada) VALUES (30, 'RET');
INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa,
    utiliza_retorno_materia_prima, tp_mov_entrada_retorno_des, codigo_almoxarifado_producao,
    id_endereco_almoxarifado, codigo_fabrica)
VALUES (10, 1, 'DESOSSA', 'D', 1, 1, 30, 1, 12, 7);
INSERT INTO korvo_pcp.usuario_linha_producao VALUES ('POSTGRES', 10);
INSERT INTO korvo_pcp.procedencia VALUES (1, 'FAZENDA BOA VISTA');
INSERT INTO korvo_mat.material (codigo_material, descricao, id_layout_exp) VALUES (1, 'CORTES', 1);
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material,
                               imprimir_etiqueta_producao)
VALUES (100, '100', 'PICANHA', 1, 1);
INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, sql) VALUES
 (1, 'Retorno', 1, 'SELECT l.numero_caixa caixa, to_char(l.peso, ''FM990.000'') peso, :ID_IDIOMA::text idioma'
                || ' FROM korvo_pcp.lote_entrada l WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA');
INSERT INTO korvo_ven.layout_exp_registro VALUES (1, 1, 1, 0);
INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo)
VALUES (1, 1, 1, 'V', 'caixa'), (2, 1, 2, 'C', ';'), (3, 1, 3, 'V', 'peso'), (4, 1, 4, 'C', ';'),
       (5, 1, 5, 'V', 'idioma');
INSERT INTO korvo_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa)
VALUES (1, NULL, 1);
INSERT INTO korvo_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (1, 8, 'CAIXA');
INSERT INTO korvo_pcp.item_parametro_codigo_barras VALUES (1, 1, 'NUMERO_CAIXA', 1, 8);
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, prioridade)
VALUES (500, 1, 10, current_date, 'OP DESOSSA', 'I', 'R', 'N', 1);
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (500, 'A');
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto, id_idioma)
VALUES (1001, 500, 1, 1, current_date, 'P', 100, 'KG', 100, 2);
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
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,
    data_producao, data_validade, codigo_sif, tipo_embalagem, origem, data_impressa, id_item_recepcao_produto,
    cancelado)
VALUES (7001, '00007001', 100, 1, 10.000, current_date - 1, current_date + 30, '99', 'CX', 'D',
        current_date - 1, 55, 1);
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, sequencial_produto,
                                       id_lote_entrada)
VALUES (1, 1001, 10.000, 100, 7001);
SELECT setval('korvo_pcp.sq_lote_entrada', 8000);
SELECT setval('korvo_pec.sq_entrada_desossa_retorno', 100);
SELECT setval('korvo_pcp.sq_numero_caixa', 41);
)"));
    }
    // The return window was constructed with a reference to the list, so it has to be destroyed
    // first. Both windows go before the environment variables are cleared and the base fixture is
    // torn down.
    void TearDown() override
    {
        retorno.reset();
        lista.reset();
        qunsetenv("DESOSSA_LABEL_DIR");
        qunsetenv("ClientName");
        DbTest::TearDown();
    }

    void semBalanca()
    {
        // There is no WHERE clause, which is enough while SetUp's single row is the only one.
        // SetUp stores 0 here, meaning a terminal with a serial port.
        sql(QStringLiteral("UPDATE korvo_pcp.parametro_balanca SET terminal_sem_porta_serial = 1"));
    }
    void balancaSerial(const QString& caminho)
    {
        // SetUp leaves porta NULL, so a test that reads weights over a serial line has to supply
        // the path here. The update reaches every row of the table, and SetUp inserts one.
        sql(QStringLiteral("UPDATE korvo_pcp.parametro_balanca_item SET porta = :P"),
            {{QStringLiteral("P"), caminho}});
    }
    // A return of `peso` kg from box 7001 already recorded: box `id` with label `numero`.
    void retornoGravado(int idRetorno, int idLote, const QString& numero, double peso, int expedido = 0,
                        int cancelado = 0)
    {
        // The placeholders are replaced as plain text, one after another, so numero should be
        // plain digits: a quote would end the SQL string early, and a sequence such as :P would be
        // replaced by a later step. :L and :P each occur in both inserts, which ties the return to
        // its new box and gives both the same weight; 2.5 is written as 2.500. Keep idLote at 8000
        // or below, since the sequence hands out numbers from 8001.
        sql(QStringLiteral(
                "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
                "peso, quantidade, expedido, cancelado) VALUES (:L, :N, 100, :P, 1, :E, :C);"
                "INSERT INTO korvo_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, "
                "id_ordem_producao, id_lote_entrada_lido, peso_retorno, qtde_pecas_retorno, "
                "id_lote_entrada_retorno) VALUES (:R, 1001, 7001, :P, 1, :L)")
                .replace(QLatin1String(":L"), QString::number(idLote))
                .replace(QLatin1String(":N"), QLatin1Char('\'') + numero + QLatin1Char('\''))
                .replace(QLatin1String(":P"), QString::number(peso, 'f', 3))
                .replace(QLatin1String(":E"), QString::number(expedido))
                .replace(QLatin1String(":C"), QString::number(cancelado))
                .replace(QLatin1String(":R"), QString::number(idRetorno)));
    }

    // The return window for the list's current item (line 10, item 1001), shown.
    TF_PesagemDesossaRetorno& abrirRetorno(const QString& porta = QString())
    {
        // Meant for one call per test: assigning lista destroys the previous list, which an
        // already open return window would still refer to.
        lista = std::make_unique<TF_PesagemDesossa>();
        // Called directly, since the list window itself is not shown here. It has to run before
        // the return window is built on the list.
        lista->FormShow();
        desossa::returns::EstacaoRetorno estacao;
        // With no argument, printing goes to a file named porta inside the temporary folder; a
        // test can pass another path, for example to provoke a printing failure.
        estacao.portaImpressora = porta.isEmpty() ? pastaImpressao.filePath(QStringLiteral("porta")) : porta;
        retorno = std::make_unique<TF_PesagemDesossaRetorno>(*lista, estacao);
        retorno->show();
        // Delivers the events queued by show(), so the test receives a window that has already
        // handled them. The returned reference is valid until TearDown.
        QCoreApplication::processEvents();
        return *retorno;
    }

    // Messages and windows shown so far, as "text" (message boxes) or "text|size" (windows).
    static QStringList mostrados() { return testsupport::recorder().textsWithSize(); }
    // The query should select a single number, such as a count(*).
    qint64 contar(const QString& sqlTexto) const { return adminValue(sqlTexto).asInteger(); }

    // Members are destroyed in reverse order, so the return window goes before the list, and the
    // folder goes last.
    QTemporaryDir pastaImpressao;
    std::unique_ptr<TF_PesagemDesossa> lista;
    std::unique_ptr<TF_PesagemDesossaRetorno> retorno;
};

} // namespace retornotest
