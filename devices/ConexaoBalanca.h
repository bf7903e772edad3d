#pragma once

#include "devices/ListaBalancas.h"
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"

#include "devices/ComPort.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QTcpSocket;

namespace desossa::devices {

// The scale of a weighing window: the workstation's list of scale connections, the serial
// port with its packet component ("include strings" on) or the TCP client, whose bytes are cut
// into frames by the same splitter, the frame parsers and the capture decision. The generic
// routine's per-frame wait (TempoEspera) runs on a timer: frames wait their turn in order. The window keeps the weighing state (EstadoPesagem), hands in
// what its controls show through `contexto`, and receives readings and captures as signals.
class ConexaoBalanca : public QObject {
    Q_OBJECT
public:
    ConexaoBalanca(EstadoPesagem& estado, QObject* parent = nullptr);
    ~ConexaoBalanca() override;

    // Tares, minimum weight and the conditions of the generic routine, read at every frame.
    std::function<ContextoPesagem()> contexto;
    // A window with a capture decision of its own (the return weighing): every reading of the
    // generic parser goes here instead of the station's decision, whatever the scale's routine;
    // TCP texts arrive whether or not Pesando is set.
    std::function<void(double bruto, bool estavel)> leituraPropria;

    TParametrizacaoPeriferico parametroPeriferico; // the selected scale
    TParametrosRotinaFixa rotinaFixa;              // the workstation's row for the fixed routines
    TBalanca objBalanca;                           // generic parser, kept across scale changes
    TConexaoBalanca conexao;                       // list, current serial port, packet, TCP client

    // Builds FListaDeBalanca once for the workstation.
    void criarListaBalancas(int codigoEmpresa, const QString& nomeEstacao);
    // Loads parametroPeriferico for a scale item (the packet is unbound first, so that no frame
    // of the previous port is parsed).
    void carregarBalanca(int codigoEmpresa, const QString& nomeEstacao, qint64 idItem);
    // The packet's start and stop strings from parametroPeriferico (none for 0).
    void definirDelimitadores();
    // Copies the generic parser's settings from parametroPeriferico.
    void configurarObjBalanca();
    // Connects the loaded scale: indice and idItem of the selected scale row.
    void conectarBalanca(int indice, double idItem);
    // The scale packet stops delivering frames; frames not yet parsed are dropped.
    void desvincularPacote();
    // Closes the current serial port (storing PORT.INI).
    void fecharPortaBalanca();
    // Closes and frees every connection (window destruction); nothing is left open.
    void liberar();

    bool serialConectada() const;
    bool tcpConectado() const;
    // Capture protocol 1: asks the scale for one frame (ComandoLeituraPrix); that frame is read
    // as a weighing even though the request closed it.
    void solicitarPeso();
    // A new box may be captured even if the scale has not come back below the minimum.
    void rearmar() { m_capturado = false; }

    // Frame events (public so that a window may hand frames of its own source).
    void ComDataPacketBalancaPacket(const QString& quadro);
    void ssClientBalancaRead();

signals:
    // Gross, net and colour of a frame that the routine shows.
    void pesoLido(double bruto, double liquido, desossa::devices::CorPeso cor);
    // A frame that held no readable weight while weighing: the display shows none.
    void semLeitura();
    // The idle enabling of "F5 - &Confirma".
    void confirmaHabilitado(bool habilitado);
    // A new stable weight: Peso_Gravar goes into the weight field.
    void capturado(double pesoGravar);
    // Every serial frame while weighing under capture protocol 1 confirms.
    void quadroProtocolo1();
    // The generic routine failed (text for "Erro na Rotina de Pesagem Genérica. Erro:").
    void erroRotinaGenerica(const QString& texto);

private:
    struct QuadroPendente {
        QString quadro;
        bool serial; // a serial frame under capture protocol 1 confirms after it is parsed
    };
    // Parses now, or after the per-frame wait, in arrival order.
    void receber(const QString& quadro, bool serial);
    void processarPendente();
    void processar(const QString& quadro);
    void aplicar(const ResultadoPesagem& r, double liquido, double minimo);

    EstadoPesagem& m_estado;
    // A box is captured once: the next capture waits until the scale shows at most the minimum.
    bool m_capturado = false;
    bool m_pesoSolicitado = false; // a frame was asked for under capture protocol 1
    TDivisorPacotes m_divisorTcp;  // the TCP scale's frames
    QTimer m_espera;               // the generic routine's per-frame wait
    std::deque<QuadroPendente> m_pendentes;
};

} // namespace desossa::devices
