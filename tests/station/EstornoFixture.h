#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "station/estorno/Estorno.h"
#include "station/confirmacao/GravacaoPesagem.h"
#include "tests/station/LeituraFixture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <deque>

namespace estornotest {

using namespace desossa::station;
using desossa::station::gravacao::ValoresPeca;

// The window's side of a reversal, recorded; questions answered from a script (Yes when none left).
class AcoesGravadas : public AcoesEstorno {
  public:
    QStringList perguntas;
    QStringList chamadas;
    std::deque<bool> respostas;

    bool confirmar(const QString& pergunta) override {
        perguntas << pergunta;
        if (respostas.empty())
            return true;
        const bool r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void selecionarProduto(const QString& codigo) override {
        chamadas << QStringLiteral("produto:") + codigo;
    }
    void atualizaGrids() override { chamadas << QStringLiteral("atualizaGrids"); }
};

// The reading fixture's plant (order item 1001 of product 100, boxes 9001.. in stock, quarters of
// slaughter records 1 and 2), plus: a layout for the 16 positions of a tracked label, a composite
// box (9202, reception item 81 with a source product), a hook rack 77 with boxes 9301 and 9302, an
// order item 1002 of another product, and the stock-movement rows a plant trigger links to a weighing.
class EstornoTest : public leituratest::LeituraTest {
  protected:
    void SetUp() override {
        LeituraTest::SetUp();
        sql(QStringLiteral(R"(
INSERT INTO korvo_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (4, 16, 'RASTREADA');
INSERT INTO korvo_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, id_parametro_codigo_barras,
                                                    coluna_relacionada, posicao, qtd_digitos)
VALUES (6, 4, 'NUMERO_CAIXA', 1, 16);
UPDATE korvo_pec.quarteio SET origem = 'A';
INSERT INTO korvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto_origem)
VALUES (81, 8, 200);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, tara_total, codigo_almoxarifado, data_validade, data_producao,
                                    id_item_recepcao_produto, especie_movimento, tipo_movimento, id_linha_producao)
VALUES (9202, '00020002', 100, 1, 1, 18.0, 0.5, 1, current_date + 30, current_date - 1, 81, 'ENT', 3, 10);
INSERT INTO korvo_pcp.gancheira (id_gancheira, sequencial_produto, data_criacao, usuario_criacao)
VALUES (77, 100, current_date, 'OPERADOR');
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, tara_total, codigo_almoxarifado, data_validade, id_gancheira, liberado)
VALUES (9301, '00030001', 100, 1, 2, 10.0, 1.0, 1, current_date + 30, 77, 1),
       (9302, '00030002', 100, 1, 3, 12.0, 1.5, 1, current_date + 30, 77, 1);
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto, data_abate, sif)
VALUES (1002, 500, 1, 1, current_date, 'P', 100, 'KG', 200, current_date - 2, '1234');
)"));
    }

    // One piece of order item 1001 consuming a box (none when idLote is 0), as the station sends it.
    static ValoresPeca peca(qint64 milesimos, int idLote, const QString& etiqueta, const QString& forma = "L",
                            int idOrdem = 1001) {
        ValoresPeca v;
        v.set(QStringLiteral("NUMERO"), numeroSeguinte(idOrdem));
        v.pesoMilesimos(QStringLiteral("PESO"), milesimos);
        v.set(QStringLiteral("ID_PESAGEM_DESOSSA"),
              db::selectValue(QStringLiteral("SELECT nextval('korvo_pec.sq_pesagem_desossa')")));
        v.set(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem);
        v.set(QStringLiteral("USUARIO"), QStringLiteral("POSTGRES"));
        v.set(QStringLiteral("SEQUENCIAL_PRODUTO"), 100);
        v.set(QStringLiteral("DATA_MOVIMENTO"), QDateTime::currentDateTime());
        v.set(QStringLiteral("NOME_TERMINAL"), QStringLiteral("ESTACAO01"));
        v.set(QStringLiteral("FORMA_ENTRADA"), forma);
        if (idLote != 0)
            v.set(QStringLiteral("ID_LOTE_ENTRADA"), idLote);
        if (!etiqueta.isEmpty())
            v.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), etiqueta);
        return v;
    }
    static int numeroSeguinte(int idOrdem) {
        return int(db::selectValue(
                       QStringLiteral("SELECT coalesce(max(numero), 0) + 1 FROM korvo_pec.pesagem_desossa "
                                      "WHERE id_ordem_producao = :ID"),
                       {{QStringLiteral("ID"), idOrdem}})
                       .asInteger());
    }

    // Records the pieces of one confirmation in one transaction, as the station does.
    static void gravar(const std::vector<ValoresPeca>& pecas) {
        db::Transaction t(*db::registry::get());
        for (const ValoresPeca& v : pecas)
            gravacao::executar(v);
        t.commit();
    }

    // What a plant trigger adds to a recorded weighing: its exit and entry stock movements.
    void movimentosDaPesagem(qint64 idPesagem) {
        sql(QStringLiteral(R"(
WITH s AS (INSERT INTO korvo_ven.conta_corrente_produto (id_conta_corrente_produto, data_movimento, id_lote_entrada,
                                                          peso, entrada_saida)
           SELECT nextval('korvo_ven.sq_conta_corrente_produto'), localtimestamp(0), id_lote_entrada, peso, 'S'
             FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = :ID RETURNING id_conta_corrente_produto),
     e AS (INSERT INTO korvo_ven.conta_corrente_produto (id_conta_corrente_produto, data_movimento, peso,
                                                          sequencial_produto, entrada_saida)
           SELECT nextval('korvo_ven.sq_conta_corrente_produto'), localtimestamp(0), peso, sequencial_produto, 'E'
             FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = :ID RETURNING id_conta_corrente_produto)
UPDATE korvo_pec.pesagem_desossa SET sq_conta_corrente_saida = (SELECT * FROM s),
       sq_conta_corrente_entrada = (SELECT * FROM e)
 WHERE id_pesagem_desossa = :ID)"),
            {{QStringLiteral("ID"), idPesagem}});
    }

    // Rows of the tables a weighing and its reversal write, one text per table, each row led by
    // its table's name (read by the superuser); sequences are left out.
    QStringList fotografia() const {
        QStringList tabelas;
        for (const char* t : {"korvo_pcp.lote_entrada", "korvo_pec.pesagem_desossa",
                              "korvo_ven.conta_corrente_produto", "korvo_pec.quarteio",
                              "korvo_pec.registro_abate", "korvo_pcp.gancheira", "korvo_pcp.ordem_producao"})
            tabelas << adminValue(
                           QStringLiteral(
                               "SELECT coalesce(string_agg('%1 ' || x::text, E'\\n' ORDER BY x::text), "
                               "'') FROM %1 x")
                               .arg(QString::fromLatin1(t)))
                           .asString();
        return tabelas;
    }
    // Rows that differ between two snapshots (both sides), for a readable failure.
    static QStringList diferencas(const QStringList& antes, const QStringList& depois) {
        QStringList d;
        for (int i = 0; i < antes.size() && i < depois.size(); ++i) {
            const QStringList a = antes[i].split(QLatin1Char('\n'));
            const QStringList b = depois[i].split(QLatin1Char('\n'));
            for (const QString& l : a)
                if (!b.contains(l))
                    d << QStringLiteral("- ") + l;
            for (const QString& l : b)
                if (!a.contains(l))
                    d << QStringLiteral("+ ") + l;
        }
        return d;
    }

    Estorno estorno() { return Estorno(etiqueta, contexto, dados, acoesEstorno); }

    // The server's message of a failed statement, without prefix and context lines.
    static QString primeiraLinha(const QString& mensagem) {
        QString linha = mensagem.section(QLatin1Char('\n'), 0, 0);
        linha.remove(QRegularExpression(QStringLiteral("^(ERROR|ERRO):\\s*")));
        return linha;
    }

    TEtiqueta etiqueta;
    AcoesGravadas acoesEstorno;
};

} // namespace estornotest
