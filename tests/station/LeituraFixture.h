#pragma once

#include "db/Query.h"
#include "station/leitura/EtiquetasRastreadas.h"
#include "station/leitura/LeituraCodigo.h"
#include "tests/support/DbFixture.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace leituratest {

using namespace desossa::station;

// The window's side of a reading, recorded: every decision shown and every action asked for.
class AcoesGravadas : public AcoesLeitura {
public:
    std::vector<Decisao> decisoes;
    QStringList chamadas;
    std::optional<EtiquetasRastreadas> resumo;
    std::function<void()> aoConfirmar;
    std::function<void()> aoSelecionarProduto;

    void mostrar(const Decisao& d) override
    {
        decisoes.push_back(d);
        chamadas << QStringLiteral("mostrar");
    }
    void selecionarProduto() override
    {
        chamadas << QStringLiteral("selecionarProduto");
        if (aoSelecionarProduto)
            aoSelecionarProduto();
    }
    bool selecionarOrdemProducao(const db::Value& id) override
    {
        chamadas << QStringLiteral("selecionarOrdem:") + id.asString();
        return true;
    }
    void limpaDados() override { chamadas << QStringLiteral("limpaDados"); }
    void atualizaGrids() override { chamadas << QStringLiteral("atualizaGrids"); }
    void confirmar() override
    {
        chamadas << QStringLiteral("confirmar");
        if (aoConfirmar)
            aoConfirmar();
    }
    void abrirPesagem(bool legendaAbrir) override {
        chamadas << (legendaAbrir ? QStringLiteral("abrirPesagem(F1-&Abrir)") : QStringLiteral("abrirPesagem"));
    }
    void mostrarPainelLeitura(bool visivel) override
    {
        chamadas << (visivel ? QStringLiteral("painel") : QStringLiteral("semPainel"));
    }
    void liberarPesagem() override { chamadas << QStringLiteral("liberarPesagem"); }
    void bloquearEstacao() override { chamadas << QStringLiteral("bloquearEstacao"); }
    void ajustarFormaEntrada(FormaEntrada forma, bool, const QString&) override
    {
        chamadas << QStringLiteral("ajustarFormaEntrada:") + QString::number(int(forma));
    }
    void pintar() override {}
    void descartarNulosLeitor() override {}
    void limparBufferLeitor() override {}
    void alimentarPallet() override { chamadas << QStringLiteral("alimentarPallet"); }
    bool alimentarPalletAgrupadoPorLote() override
    {
        chamadas << QStringLiteral("alimentarPalletAgrupadoPorLote");
        return true;
    }
    void descartarResumoCancelado() override {}
    EtiquetasRastreadas* etiquetasRastreadas(bool criar) override
    {
        if (!resumo && criar)
            resumo.emplace();
        return resumo ? &*resumo : nullptr;
    }

    // The last message shown; empty when none.
    QString ultimoTexto() const
    {
        return decisoes.empty() || decisoes.back().avisos.empty() ? QString() : decisoes.back().avisos.back().texto;
    }
    void limpar()
    {
        decisoes.clear();
        chamadas.clear();
    }
};

// Company 1 with a deboning line (10) that blocks expired raw material, its warehouse (1), a
// return warehouse (9) and another company's warehouse (2); one started order (500) with
// item 1001 of product 100 (slaughter date two days ago, SIF 1234); barcode layouts of 8
// positions (number only), 11 (number and factory code) and 9 (too short for both);
// destinations (1 domestic, 2 export) and procedências (11, 12); slaughter lot 1 with the
// records 1 (carcass 501) and 2 (carcass 502) and their quarters; entry lots in stock.
class LeituraTest : public testsupport::DbTest {
protected:
    void SetUp() override;

    // Builds the list row, line, parameters and the station's query rows for an order item.
    void carregar(int idOrdemProducao);
    static Registro linha(const QString& select);
    // Fingerprint of every table a reading could write (read by the superuser).
    QString checksum() const;
    // One case of a table: the preparation and the body in one transaction of the superuser's
    // connection, the body running as the plant login; everything is rolled back afterwards.
    // Returns whether the database was the same after the body as before it.
    bool emCaso(const QString& preparo, const std::function<void()>& corpo);

    LeituraCodigo leitura() { return LeituraCodigo(estado, contexto, dados, controles, acoes); }
    ValidacaoEtiqueta validacao() { return ValidacaoEtiqueta(estado, contexto, dados, controles, acoes); }

    // A fresh reading state of the given mode, as the dispatcher leaves it before a routine.
    void novaLeitura(FormaEntrada forma, const QString& codigo);

    EstadoEstacao estado;
    ContextoLista contexto;
    DadosEstacao dados;
    ControlesLeitura controles;
    AcoesGravadas acoes;
};

} // namespace leituratest
