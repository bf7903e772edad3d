#pragma once

#include "station/estacao/EstadoEstacao.h"
#include "station/estorno/Estorno.h"
#include "station/estacao/VistaEstacao.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace desossa::station {

class ConfirmacaoPallet;

// The weighing station without its window: the state, the units and their wiring, run one
// operation at a time (a reading, a confirmation, a hook-rack or pallet loop, a reversal, a
// return). The window binds its controls through a VistaEstacao; benches and tools drive the
// same object with a view of their own.
//
// While an operation runs, input that would start another one does not run inside it: reader
// codes wait in arrival order (at most kCodigosEmEspera; more are refused with the error sound
// and a message after the operation) and are read after it, as are device events; keys and
// clicks are refused with the error sound; exit handlers of controls do nothing (the operation
// moved the focus). Nothing processes window events inside an operation: long loops only paint.
class Estacao {
    Q_DECLARE_TR_FUNCTIONS(Estacao)

  public:
    static constexpr int kCodigosEmEspera = 16;

    explicit Estacao(VistaEstacao& vista);
    ~Estacao();
    Estacao(const Estacao&) = delete;
    Estacao& operator=(const Estacao&) = delete;

    EstadoEstacao estado;
    ContextoLista lista;
    DadosEstacao dados;

    bool emOperacao() const { return profundidade_ > 0; }

    // Input from outside the station.
    // A code of the reader, the tracked-label window or a typed entry: read now, or after the
    // running operation.
    void lerCodigo(const QString& codigo);
    // A key or click that starts an operation: runs it now; refused with the error sound while
    // another one runs (false).
    bool iniciar(const std::function<void()>& operacao);
    // A device event (a weight captured, a frame of capture protocol 1): runs now as an
    // operation, or waits with the codes until the running one has ended.
    void aguardar(std::function<void()> evento);
    // A control's exit handler: an operation of its own, or nothing while one runs.
    void sair(const std::function<void()>& saida);
    // A modal window of the running operation (the raw-material return) whose own input follows
    // the same rule: inside it that input starts operations of its own, while the station's
    // operation waits under the window.
    void emJanela(const std::function<void()>& janela);

    // Steps the station runs itself: inside the running operation, or as one when none runs.
    // The whole reading of a received text (DataPacketLeitorPacket).
    void DataPacketLeitorPacket(const QString& recebido);
    // "F5 - &Confirma". A confirmation never runs inside another: a nested call is refused with
    // the error sound.
    void B_ConfirmaClick(bool remetentePacote = false);
    // The label field's closing check (verificaProcedencia); true when it refused (the field
    // is emptied).
    bool verificaProcedencia();
    // The entry mode of the order item of the product in the product field.
    void ajustarFormaEntrada();
    // F10 after the weighing was closed; false when nothing was reversed.
    bool estornarUltimaPesagem();
    // The reversal of the record left by the reversal window.
    void estornarEtiquetas();
    // What the reversal window asks of the station.
    AcoesEstorno& acoesEstorno();
    // Runs a reading unit with the view's controls and the station's actions (the controls go
    // back to the view afterwards).
    void comLeitura(const std::function<void(ControlesLeitura&, AcoesLeitura&)>& corpo);

  private:
    class Acoes;
    class AcoesEstornoVista;
    struct Pendente {
        bool codigo = false;
        std::function<void()> executar;
    };

    // Runs `corpo` inside the running operation, or as a new one and then what waited for it.
    void operacao(const std::function<void()>& corpo);
    void esvaziarFila();
    void recusarEntrada();
    void confirmarPesagem(ControlesLeitura& leitura, Acoes& acoes, sql::MemoriaLeitura* leiturasInicio);
    // The closing steps: the next weighing armed (the view's part: sound, focus, F1).
    void fecharConfirmacao(const confirmacao::EntradaGravacao& e, bool somOk);
    void confirmacaoPallet(ControlesLeitura& leitura, Acoes& acoes,
                           const std::function<void(ConfirmacaoPallet&)>& confirmar);

    VistaEstacao& vista_;
    std::unique_ptr<AcoesEstornoVista> acoesEstorno_;
    int profundidade_ = 0;
    bool confirmando_ = false;
    bool esvaziando_ = false;
    std::deque<Pendente> fila_;
    QStringList recusados_; // codes refused with the queue full, told after the operation
    QObject contexto_;      // owner of the drain posted after an operation that threw
};

} // namespace desossa::station
