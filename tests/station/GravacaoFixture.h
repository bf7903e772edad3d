#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "station/confirmacao/GravacaoPesagem.h"
#include "station/estacao/Registro.h"
#include "tests/support/DbFixture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gravacaotest {

using desossa::station::gravacao::ValoresPeca;

// Company 1 (SIF 1234) on line 7 (production store 50, address 60); product 100 (gross weight 10,
// packages 0.100 per piece and 0.500 per box, 30 days of shelf life); started order 500 with item
// 1001 of 3 pieces of product 100; boxes 1 to 5 in stock (labels C1 to C5).
const char* const kBase = R"(
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social, sif) VALUES (1, 'FRIGORIFICO TESTE', '1234');
INSERT INTO korvo_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (50, 1, 'PRODUCAO');
INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa,
                                      codigo_almoxarifado_producao, id_endereco_almoxarifado)
VALUES (7, 1, 'DESOSSA', 'D', 1, 50, 60);
INSERT INTO korvo_ven.embalagem (id_embalagem, descricao, peso) VALUES (1, 'CAIXA', 0.800);
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, embalagem_individual,
                               embalagem_coletiva, id_embalagem, dias_validade)
VALUES (100, '100', 'PICANHA', 10, 0.100, 0.500, 1, 30);
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem)
VALUES (500, 1, 7, current_date, 'OP DESOSSA', 'I', 'R', 'N');
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data, situacao, quantidade,
                                      codigo_unidade_medida, sequencial_produto)
VALUES (1001, 500, 1, current_date, 'P', 3, 'UN', 100);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, codigo_almoxarifado,
                                    cancelado, expedido)
SELECT n, 'C' || n, 100, 20, 50, 0, 0 FROM generate_series(1, 5) n;
SELECT setval('korvo_pcp.sq_lote_entrada', 1000);
)";

// The company's label-number row as Q_ParametroNumeroEtiqueta reads it (SIF 1234).
inline desossa::station::Registro numeracao(const QString& formato, int imprimeEmpresa)
{
    desossa::station::Registro r;
    r.definir(QStringLiteral("FORMATO_NUMERO_CAIXA"), formato);
    r.definir(QStringLiteral("IMPRIME_EMPRESA"), imprimeEmpresa);
    r.definir(QStringLiteral("SIF"), QStringLiteral("1234"));
    return r;
}

class GravacaoTest : public testsupport::DbTest {
  protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QString::fromUtf8(kBase));
    }

    // One plain piece of item 1001: its number, weight in thousandths and the box it consumes
    // (none when idLote is null); its weighing id drawn on the named connection.
    static ValoresPeca peca(int numero, qint64 milesimos, const db::Value& idLote = db::Value(),
                            const QString& conexao = QStringLiteral("Data_Base"))
    {
        ValoresPeca v;
        v.set(QStringLiteral("NUMERO"), numero);
        v.pesoMilesimos(QStringLiteral("PESO"), milesimos);
        v.set(QStringLiteral("ID_PESAGEM_DESOSSA"),
              db::selectValue(QStringLiteral("SELECT nextval('korvo_pec.sq_pesagem_desossa')"), {}, conexao));
        v.set(QStringLiteral("ID_ORDEM_PRODUCAO"), 1001);
        v.set(QStringLiteral("USUARIO"), QStringLiteral("POSTGRES"));
        v.set(QStringLiteral("SEQUENCIAL_PRODUTO"), 100);
        v.set(QStringLiteral("DATA_MOVIMENTO"), QDateTime::currentDateTime());
        v.set(QStringLiteral("NOME_TERMINAL"), QStringLiteral("ESTACAO01"));
        v.set(QStringLiteral("ID_LOTE_ENTRADA"), idLote);
        return v;
    }

    // Records one piece on the shared connection in a transaction of its own.
    static void gravar(const ValoresPeca& v)
    {
        db::Connection& conn = *db::registry::get();
        db::Transaction t(conn);
        desossa::station::gravacao::executar(v);
        t.commit();
    }

    // The server's message of a recording that must fail, without prefix and context lines
    // (empty when it went through).
    static QString falha(const ValoresPeca& v)
    {
        try {
            gravar(v);
            return QString();
        } catch (const db::DbError& e) {
            return primeiraLinha(e.message());
        }
    }
    static QString primeiraLinha(const QString& mensagem)
    {
        QString linha = mensagem.section(QLatin1Char('\n'), 0, 0);
        linha.remove(QRegularExpression(QStringLiteral("^(ERROR|ERRO):\\s*")));
        return linha;
    }

    // One plant connection per station, registered as "Estacao0", "Estacao1"...
    std::vector<std::shared_ptr<db::Connection>> conectarEstacoes(int estacoes) const
    {
        std::vector<std::shared_ptr<db::Connection>> conexoes;
        for (int e = 0; e < estacoes; ++e) {
            conexoes.push_back(testsupport::PgCluster::instance().connectPlant(dbName));
            db::registry::set(QStringLiteral("Estacao%1").arg(e), conexoes.back());
        }
        return conexoes;
    }

    // Each station of `conexoes` ("Estacao0", ...) records `pecas` pieces of item 1001 in a thread
    // of its own, one transaction each, unnumbered unless `preparar` (given the values and the
    // station) says otherwise; `gravada` gets each committed piece's result and `recusada` each
    // refusal, both under one lock.
    static void gravarNasEstacoes(const std::vector<std::shared_ptr<db::Connection>>& conexoes, int pecas,
                                  const std::function<void(ValoresPeca&, int)>& preparar,
                                  const std::function<void(const desossa::station::gravacao::ResultadoPeca&)>& gravada,
                                  const std::function<void(const db::DbError&)>& recusada)
    {
        std::mutex guarda;
        std::vector<std::thread> threads;
        for (int e = 0; e < int(conexoes.size()); ++e) {
            threads.emplace_back([&, e] {
                const QString nome = QStringLiteral("Estacao%1").arg(e);
                for (int i = 0; i < pecas; ++i) {
                    try {
                        db::Transaction t(*conexoes[size_t(e)]);
                        ValoresPeca v = peca(0, 5000, db::Value(), nome);
                        v.set(QStringLiteral("NUMERO"), db::Value());
                        preparar(v, e);
                        const desossa::station::gravacao::ResultadoPeca r =
                            desossa::station::gravacao::executar(v, nome);
                        t.commit();
                        const std::lock_guard<std::mutex> trava(guarda);
                        gravada(r);
                    } catch (const db::DbError& erro) {
                        const std::lock_guard<std::mutex> trava(guarda);
                        recusada(erro);
                    }
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
    }

    QString texto(const QString& consulta) const { return adminValue(consulta).asString(); }
    qint64 inteiro(const QString& consulta) const { return adminValue(consulta).asInteger(); }
};

} // namespace gravacaotest
