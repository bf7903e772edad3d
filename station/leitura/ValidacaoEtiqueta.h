#pragma once

#include "station/leitura/CodigoBarra.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/leitura/LeituraSql.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

namespace desossa::station {

class EtiquetasRastreadas;

// Values of the station's controls that a reading reads and changes; the window copies
// them in before a reading and back to its controls afterwards.
struct ControlesLeitura {
    QString etiqueta;                  // Edit6
    bool etiquetaHabilitada = true;    // Edit6 enabled
    QString produto;                   // Edit3
    QString descricaoProduto;          // Label13
    bool produtoSomenteLeitura = false;
    bool produtoPodeFocar = true;      // Edit3 can take the focus
    double peso = 0;                   // Edit2
    int pecas = 1;                     // SpinGancheira
    bool gancheira = false;            // cbGancheira (multi-piece hook)
    bool entradaManual = false;        // CheckBox2 "F12 - Manual "
    bool entradaManualVisivel = true;
    bool pesagemManual = false;        // ChkPesagemManual "Pesagem Manual"
    bool painelPesoVisivel = false;    // Panel9
    bool pesoEstavel = false;          // the scale reports a stable weight
    QChar tipoLeitor = QLatin1Char('S'); // TipoLeitor: 'S' serial, 'L' keyboard wedge
    bool leitorSerialAberto = false;
    // Species, typing and quality look-ups; locked once a slaughter record filled them.
    db::Value especie, tipificacao, qualidade;
    bool carcacaTravada = false;
};

// What a reading asks of the rest of the station while it runs. The window implements it
// with its controls, the other areas' units and the modal seam; tests record the calls.
class AcoesLeitura {
public:
    virtual ~AcoesLeitura() = default;
    // Shows a decision now (sound, messages, field cleared and focused).
    virtual void mostrar(const Decisao& decisao) = 0;
    // The product field's exit step for ControlesLeitura::produto (product and lot
    // selection); it may refuse and set v_erro.
    virtual void selecionarProduto() = 0;
    // Makes an order item of the station's list the selected one; false when it is not listed.
    virtual bool selecionarOrdemProducao(const db::Value& idOrdemProducao) = 0;
    virtual void limpaDados() = 0;
    virtual void atualizaGrids() = 0;
    // "F5 - &Confirma" enabled and pressed: the weighing is recorded now.
    virtual void confirmar() = 0;
    // F1 enabled and pressed when it shows "F1-&Abrir": the weighing opens on the scale. With
    // legendaAbrir it is captioned "F1-&Abrir" first, so a weighing still open opens again.
    virtual void abrirPesagem(bool legendaAbrir) = 0;
    // The reading panel pnlMensagem.
    virtual void mostrarPainelLeitura(bool visivel) = 0;
    virtual void liberarPesagem() = 0;
    // Every control of the station disabled except "&Sair".
    virtual void bloquearEstacao() = 0;
    // Entry mode chosen by ajustarFormaEntrada (the mode switch runs), with the reader
    // button B_ConfLeitor and the reading panel's text; the automatic-weighing box follows
    // the mode.
    virtual void ajustarFormaEntrada(FormaEntrada forma, bool botaoLeitor, const QString& textoPainel) = 0;
    // Paints the station now without handling any input (between the labels of a hook rack
    // or a pallet, inside their transaction).
    virtual void pintar() = 0;
    // The serial reader (when open): discards null characters / clears its buffers and
    // accepts null characters again.
    virtual void descartarNulosLeitor() = 0;
    virtual void limparBufferLeitor() = 0;
    // Pallet feeding of a "P" code (Tendal pallet first, then plain pallet).
    virtual void alimentarPallet() = 0;
    // Feeding of a grouped-by-lot code; true while the grouped pallet is being fed.
    virtual bool alimentarPalletAgrupadoPorLote() = 0;
    // Releases the tracked-label summary when its window was closed with Cancel.
    virtual void descartarResumoCancelado() = 0;
    // The tracked-label summary of a multi-piece hook: the window's list, created and
    // shown when criar is true; null when there is no window and criar is false.
    virtual EtiquetasRastreadas* etiquetasRastreadas(bool criar) = 0;
};

// Label validation: box labels of entry lots and tracked quarter labels, against stock,
// the order item and the destination markets' traceability rules. Refusals never write.
class ValidacaoEtiqueta {
    Q_DECLARE_TR_FUNCTIONS(ValidacaoEtiqueta)

public:
    ValidacaoEtiqueta(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                      ControlesLeitura& controles, AcoesLeitura& acoes);

    // Reads the box label in CodBarra: validates and accepts it.
    void lerEtiquetaCaixa();
    // The same validation without the acceptance action; the caller reads v_erro.
    void validarEtiqueta();
    // Reads the tracked quarter label in CodBarra: validates it, accumulates or arms it.
    void lerEtiquetaRastreabilidade();
    // Destination rules on the label loaded in loteEntrada; side "1", "2" or a letter.
    bool validarExigenciasDestino(const QString& banda);
    // `depois` goes in the round trip of the label's read, after it (the memory active).
    bool validarExigenciasDestinoEtiqueta(const QString& codigo, double idRegistroAbate, const QString& banda,
                                          double idCarcacaPesagem, const std::vector<db::Query*>& depois = {});
    // The destination rules' statements (requirements, the quarter's record, the slaughter record
    // and what the rules ask about it) read in one round trip together with `junto`, for
    // validarExigenciasDestino in the same reading; with the memory inactive only `junto` runs.
    void anteciparExigenciasDestino(const QString& banda, const std::vector<db::Query*>& junto = {});

    // The label number of a code by the barcode layout of its length (with the factory code
    // when the company prints it).
    NumeroCaixa numeroCaixa(const QString& codigo) const;
    // Opens loteEntrada with a label number; false when no label is in stock. Inside a
    // reading (memoria active) the same read brings what the reading's checks ask about the
    // label and the order item.
    bool abrirLoteEntrada(const QString& numeroCaixa);

    // What this reading has read; inactive unless the reading activates it.
    sql::MemoriaLeitura& memoria() { return memoria_; }

    // Refusal of the standard form (sound, erroUSB, hook-rack flag, label reset when manual
    // entry is on, v_erro).
    struct Recusa {
        Aviso aviso;
        bool som = true;
        bool flagGancheira = true;
        bool erroUsbEmQualquerModo = false;
        Campo campo = Campo::Etiqueta;
    };
    void recusaPadrao(const Recusa& recusa);
    // Error sound and one message window, with the label reset (Edit6 and CodBarra cleared,
    // Edit6 focused).
    void recusaEtiqueta(const QString& texto, int fonte);
    // Error sound and one message window, with the field reset (Edit6 and CodBarra cleared,
    // LimpaDados, Edit3 cleared when read-only); v_erro := true.
    void recusaCampo(const QString& texto, int fonte);
    bool erroUsbDoLeitor() const;
    // Refusal texts of the label in loteEntrada; empty when it passes.
    QString textoVencida() const;
    QString textoBloqueio() const;

    // Whether the slaughter date of the order item's destination must match (exigeDataAbate).
    bool exigeDataAbate();
    QString desclassificacaoLote(const db::Value& idLoteAbate);
    bool materiaPrimaSobra();
    bool materiaPrimaEmOPAtiva();
    void ajustarFormaEntrada();

private:
    enum class Modo { Leitura, Validacao };
    void lerOuValidar(Modo modo);
    bool etiquetaDaGancheira(const QString& numero);
    bool recusaDevolucao();
    bool recusaRastreio();
    bool recusaSif();
    bool recusaRecepcaoFisica();
    // Direct acceptance of produced or received boxes; true when it opened the weighing.
    bool aceitarDireto(Modo modo);
    void aceitarQuarteio(Modo modo);
    void preencherProduto();
    void aplicarRegistroAbate(const Registro& registro);
    // Reprocessing, "S" movement or a produced or received box: no carcass data to check.
    bool destinoSemCarcaca() const;
    // The statements of the rules after the slaughter record that the memory misses (its record
    // changed after anteciparExigenciasDestino), read in one round trip.
    void anteciparRegras(const Registro& destino, const Registro& registro, const QString& letra);
    bool regrasProcedencia(const Registro& registro, const QString& letra);
    bool regrasDataAbate(const Registro& destino, const Registro& registro);
    bool regrasPh(const Registro& destino, const Registro& registro);
    bool regrasDesclassificacao(const QString& letra);
    bool regraCronologia(const Registro& destino);
    // A destination refusal: message window, erroUSB as the standard refusal, v_erro.
    void recusaDestino(const QString& texto, int fonte, bool som = true);
    bool etiquetaRastreadaJaLida(const CodigoBarra& codigo);
    void acumularOuLiberar(const Registro& registro);
    // The values of a label's first read for a label number, from the code being read.
    sql::ChavesLeitura chavesLeitura(const QString& numero) const;
    // The refusal of a reading that left no product: v_erro set, the product field focused.
    Decisao produtoNaoInformado();
    // The weighing recorded now (confirmar) or opened/confirmed (liberarPesagem): what the
    // reading read is forgotten around it.
    void confirmar();
    void liberarPesagem();

    EstadoEstacao& estado_;
    const ContextoLista& lista_;
    const DadosEstacao& dados_;
    ControlesLeitura& c_;
    AcoesLeitura& acoes_;
    sql::MemoriaLeitura memoria_;
};

// The destination requirements of an order item (Q_VerificaDestino), one row.
Registro verificaDestino(const db::Value& idOrdemProducao);

} // namespace desossa::station
