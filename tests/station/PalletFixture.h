#pragma once

#include "station/pallets/ConfirmacaoPallet.h"
#include "station/pallets/Pallet.h"
#include "tests/station/LeituraFixture.h"

namespace pallettest {

using namespace desossa::station;

// The window's side of pallet feeding and of the pallet confirmations, recorded. A "P" or
// grouped code read through the dispatcher reaches the pallet unit.
class AcoesPalletGravadas : public leituratest::AcoesGravadas, public AcoesPallet, public AcoesConfirmacaoPallet {
public:
    EstadoEstacao* estado = nullptr;
    const ContextoLista* contexto = nullptr;
    const DadosEstacao* dados = nullptr;
    ControlesLeitura* controles = nullptr;
    ControlesPallet controlesPallet;
    int maiorProgresso = 0;
    bool progressoVisivel = false;
    bool confirmaHabilitado = true;
    int pesosConfirmados = 0;
    QStringList recusasPeso;

    void alimentarPallet() override
    {
        chamadas << QStringLiteral("alimentarPallet");
        Pallet(*estado, *contexto, *dados, *controles, *this, *this, controlesPallet).alimentarPallet();
    }
    bool alimentarPalletAgrupadoPorLote() override
    {
        chamadas << QStringLiteral("alimentarPalletAgrupadoPorLote");
        return Pallet(*estado, *contexto, *dados, *controles, *this, *this, controlesPallet)
            .alimentarPalletAgrupadoPorLote();
    }
    // Paints between the labels, and whether each came outside the pallet's validation pass and
    // registration.
    int eventos = 0;
    int eventosSemMarca = 0;
    void pintar() override
    {
        ++eventos;
        if (!estado->ValidandoPallet && !estado->lendo_pallet)
            ++eventosSemMarca;
    }
    void progresso(int atual, int total) override
    {
        progressoVisivel = total > 0;
        maiorProgresso = qMax(maiorProgresso, atual);
    }
    void habilitarConfirma(bool habilitado) override { confirmaHabilitado = habilitado; }
    void zerarTaras() override { chamadas << QStringLiteral("zerarTaras"); }
    bool rendimentoAceito(qint64, const std::function<double()>&) override { return true; }
    void recusarPeso(const QString& texto) override { recusasPeso << texto; }
    void pesoConfirmado() override { ++pesosConfirmados; }
    void liberarResumoEtiquetas() override {}
    void testaNumeracaoPecas() override {}
};

// The reading fixture with pallets: pallet 50 of three boxes of product 100 (10, 20 and 30 kg)
// and the sales line of origin "T" (Tendal) for product 200.
class PalletTest : public leituratest::LeituraTest {
protected:
    void SetUp() override;

    // Reads a code through the dispatcher, as the station does, in the given mode.
    void ler(FormaEntrada forma, const QString& codigo);
    // Whether the database is the same after `corpo` as before it.
    bool semEscrita(const std::function<void()>& corpo);
    // Decision texts shown, in order.
    QStringList textos() const;
    qint64 contar(const QString& select) const { return adminValue(select).asInteger(); }

    AcoesPalletGravadas gravadas;
};

} // namespace pallettest
