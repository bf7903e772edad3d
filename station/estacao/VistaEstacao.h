#pragma once

#include "station/confirmacao/Confirmacao.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "station/estacao/Decisao.h"
#include "station/leitura/LeituraCodigo.h"
#include "station/pallets/Pallet.h"
#include "station/leitura/ValidacaoEtiqueta.h"

#include <QString>

namespace desossa::station {

class EtiquetasRastreadas;

// What the station object asks of whatever shows it: the station window, or a stand-in without
// windows for benches and tools. The view reads and writes its controls and shows decisions; it
// never starts an operation of its own from inside one of these calls.
class VistaEstacao {
  public:
    virtual ~VistaEstacao() = default;

    // The reading's controls, read before and written back around every step of another area.
    virtual ControlesLeitura controlesLeitura() const = 0;
    virtual void aplicarControlesLeitura(const ControlesLeitura& c) = 0;
    // Shows a decision now (sound, messages, field cleared and focused).
    virtual void mostrar(const Decisao& decisao) = 0;
    // Paints the windows now without handling any input: long loops show their progress this
    // way, so no key, click or code can act inside their transaction.
    virtual void pintar() = 0;

    // Steps of the other areas that a reading runs (see AcoesLeitura).
    virtual void selecionarProduto() = 0; // Edit3Exit for ControlesLeitura::produto
    virtual bool selecionarOrdemProducao(const db::Value& idOrdemProducao) = 0;
    virtual void limpaDados() = 0;
    virtual void atualizaGrids() = 0;
    virtual void abrirPesagem(bool legendaAbrir) = 0;
    virtual void mostrarPainelLeitura(bool visivel) = 0;
    virtual void liberarPesagem() = 0;
    virtual void bloquearEstacao() = 0;
    virtual void ajustarFormaEntrada(FormaEntrada forma, bool botaoLeitor, const QString& textoPainel) = 0;
    virtual void descartarNulosLeitor() = 0;
    virtual void limparBufferLeitor() = 0;
    virtual void descartarResumoCancelado() = 0;
    // The tracked-label summary (created and shown when criar is set, its manual field forced
    // when manualForcado is set); null when there is none and criar is not set.
    virtual EtiquetasRastreadas* etiquetasRastreadas(bool criar, bool manualForcado) = 0;
    // After a reading: the summary refreshed and the focus moved.
    virtual void lido(FocoAposLeitura foco) = 0;

    // Pallet feeding.
    virtual ControlesPallet controlesPallet() const = 0;
    virtual void progresso(int atual, int total) = 0;
    virtual void habilitarConfirma(bool habilitado) = 0;
    virtual void zerarTaras() = 0;

    // Confirmation: what it reads from the controls and the window's steps around it.
    virtual confirmacao::EntradaConfirmacao entradaConfirmacao(bool remetentePacote) const = 0;
    virtual confirmacao::EntradaGravacao entradaGravacao() const = 0;
    // The start's steps on the window: the label field, the idle watch, the protocol-1 notice
    // and request.
    virtual void inicioConfirmacao(const confirmacao::InicioConfirmacao& inicio) = 0;
    virtual void pressionarF1() = 0;
    virtual void pesoConfirmado() = 0;
    virtual void finalizarGravacao() = 0;
    virtual void fecharConfirmacao(bool somOk) = 0;
    virtual void passosFinais() = 0;
    virtual void liberarResumoEtiquetas() = 0;
    virtual void testaNumeracaoPecas() = 0;

    // Reversal.
    virtual bool perguntar(const QString& pergunta) = 0; // Yes/No; true for Yes
    virtual void aplicarProduto(const QString& codigoProduto) = 0; // Edit3 := code, its exit runs
    virtual void recarregarPesagens() = 0; // weighings were removed: the grid is read again
};

} // namespace desossa::station
