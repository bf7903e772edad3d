/*
 * Carries scale readings from a serial port or a TCP client to the weighing window. Both sources
 * deliver complete frames to receber(), which parses them at once or queues them behind a timer;
 * processar() then picks the fixed routine, the generic parser or the window's own handler, and
 * aplicar() turns the station's decision into signals. The weighing state belongs to the caller
 * and is shared by reference, so it must outlive this object. A scale is loaded with
 * carregarBalanca() before its delimiters, parser settings and connection are set, since those
 * steps read parametroPeriferico.
 */
#include "devices/ConexaoBalanca.h"

#include "devices/ComPort.h"
#include "frame/Guard.h"

#include <QTcpSocket>

#include <algorithm>
#include <limits>

namespace desossa::devices {

namespace {

// Frames waiting for the per-frame wait beyond this are old readings: the oldest go.
constexpr std::size_t kPendentesMaximo = 64;

// A frame's start or stop character; none for 0.
QByteArray caracter(int codigo)
{
    return codigo ? QString(QChar(codigo)).toLatin1() : QByteArray();
}

} // namespace

ConexaoBalanca::ConexaoBalanca(EstadoPesagem& estado, QObject* parent) : QObject(parent), m_estado(estado)
{
    auto* pacote = new TComDataPacket(this);
    pacote->setObjectName(QStringLiteral("ComDataPacketBalanca"));
    pacote->setIncludeStrings(true);
    conexao.ComDataPacketBalanca = pacote;
    conexao.ssClientBalanca = new QTcpSocket(this);
    conexao.ssClientBalanca->setObjectName(QStringLiteral("ssClientBalanca"));
    m_divisorTcp.IncludeStrings = true;
    m_espera.setSingleShot(true);
    connect(&m_espera, &QTimer::timeout, this, [this] { guarded(this, [&] { processarPendente(); }); });
    // A new connection starts a new stream.
    connect(conexao.ssClientBalanca, &QTcpSocket::connected, this, [this] { m_divisorTcp.limpar(); });
    // Socket errors show nothing: the client simply stays unconnected.
    connect(pacote, &TComDataPacket::Packet, this,
            [this](const QString& quadro) { guarded(this, [&] { ComDataPacketBalancaPacket(quadro); }); });
    connect(conexao.ssClientBalanca, &QTcpSocket::readyRead, this,
            [this] { guarded(this, [&] { ssClientBalancaRead(); }); });
}

ConexaoBalanca::~ConexaoBalanca()
{
    liberar();
}

void ConexaoBalanca::criarListaBalancas(int codigoEmpresa, const QString& nomeEstacao)
{
    // The connections are owned by this object's parent when there is one, so they are not
    // children of this object; liberar() deletes them explicitly.
    conexao.FListaDeBalanca.criarListaBalancas(parent() ? parent() : this, codigoEmpresa, nomeEstacao);
}

void ConexaoBalanca::carregarBalanca(int codigoEmpresa, const QString& nomeEstacao, qint64 idItem)
{
    desvincularPacote();
    parametroPeriferico = buscarParametrizacaoPeriferico(codigoEmpresa, nomeEstacao, idItem);
}

void ConexaoBalanca::definirDelimitadores()
{
    conexao.ComDataPacketBalanca->setStartString(QString::fromLatin1(caracter(parametroPeriferico.CaracterInicio)));
    conexao.ComDataPacketBalanca->setStopString(QString::fromLatin1(caracter(parametroPeriferico.CaracterFim)));
}

void ConexaoBalanca::configurarObjBalanca()
{
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    objBalanca.PosicaoCaracterEstabilizacao = std::int16_t(p.PosicoesInicioEstab);
    objBalanca.CaracterPesoEstavel = p.CaracterEstab;
    objBalanca.PosicaoInicioPeso = std::int16_t(p.PosicoesInicioPeso);
    objBalanca.TamanhoPeso = std::int16_t(p.TamanhoString);
    objBalanca.CasasDecimaisPeso = std::int16_t(p.NumeroDecimais);
    objBalanca.UtilizaEstabilizacaoBalanca = std::int16_t(p.UtilizaEstabilizacaoBalanca);
    objBalanca.QuantidadeVerificacoesPeso = std::int16_t(p.QuantidadeVerificacaoPeso);
    objBalanca.UtilizaProtocoloPrt1 = p.protocoloBalancaPrix == 1;
    objBalanca.CapacidadeGramas = p.CapacidadeGramas;
}

void ConexaoBalanca::conectarBalanca(int indice, double idItem)
{
    // The TCP scale's frames are cut by the selected scale's characters.
    m_divisorTcp.StartString = caracter(parametroPeriferico.CaracterInicio);
    m_divisorTcp.StopString = caracter(parametroPeriferico.CaracterFim);
    // Bytes left from an unfinished frame were collected under the previous delimiters and must
    // not be joined to the new scale's data.
    m_divisorTcp.limpar();
    conexao.conectarBalanca(parametroPeriferico, parametroPeriferico, indice, idItem);
}

void ConexaoBalanca::desvincularPacote()
{
    // Unbinding comes first so that the old port feeds no more frames; then the partial TCP text,
    // the queued frames and the running timer go. The TCP socket itself stays open.
    conexao.ComDataPacketBalanca->setComPort(nullptr);
    m_divisorTcp.limpar();
    m_pendentes.clear();
    m_espera.stop();
}

void ConexaoBalanca::fecharPortaBalanca()
{
    fecharPorta(conexao.ComPortBalanca);
}

void ConexaoBalanca::liberar()
{
    desvincularPacote();
    conexao.FListaDeBalanca.liberar();
    // The list has just deleted the port this pointer may refer to. Clearing it keeps
    // serialConectada() from reading a freed object if it is called after liberar().
    conexao.ComPortBalanca = nullptr;
    if (conexao.ssClientBalanca)
        conexao.ssClientBalanca->abort();
}

bool ConexaoBalanca::serialConectada() const
{
    // An open port is not enough: after desvincularPacote() it may still be open while its frames
    // no longer arrive here, and that counts as not connected.
    return conexao.ComPortBalanca && conexao.ComPortBalanca->Connected() &&
           conexao.ComDataPacketBalanca->ComPort() == conexao.ComPortBalanca;
}

bool ConexaoBalanca::tcpConectado() const
{
    return conexao.ssClientBalanca->state() == QAbstractSocket::ConnectedState;
}

void ConexaoBalanca::solicitarPeso()
{
    // The port is taken from the packet, not from ComPortBalanca, so a request goes out only where
    // the answer can be delivered as a frame.
    TComPort* porta = conexao.ComDataPacketBalanca->ComPort();
    if (porta && porta->Connected()) {
        porta->WriteStr(QByteArray(1, char(parametroPeriferico.ComandoLeituraPrix)));
        m_pesoSolicitado = true;
        // Rearming lets the requested frame be captured even when the previous box is still on the
        // scale.
        m_capturado = false;
    }
}

void ConexaoBalanca::ComDataPacketBalancaPacket(const QString& quadro)
{
    // The frame that answers a request reopens the weighing that the request closed.
    if (m_pesoSolicitado) {
        m_pesoSolicitado = false;
        m_estado.Pesando = true;
    }
    if (!m_estado.Pesando)
        return;
    receber(quadro, true);
}

void ConexaoBalanca::ssClientBalancaRead()
{
    for (const QByteArray& quadro : m_divisorTcp.alimentar(conexao.ssClientBalanca->readAll()))
        receber(QString::fromLatin1(quadro), false);
}

void ConexaoBalanca::receber(const QString& quadro, bool serial)
{
    // The wait applies to the generic routine or a window with its own handler, and only with a
    // positive TempoEspera.
    const bool esperar = parametroPeriferico.TempoEspera > 0 &&
                         (parametroPeriferico.TipoRotinaBalanca == QLatin1String("G") || leituraPropria);
    // A frame that needs no wait still joins the queue while older ones are pending; otherwise it
    // would overtake them.
    if (!esperar && m_pendentes.empty()) {
        processar(quadro);
        if (serial && parametroPeriferico.protocoloBalancaPrix == 1)
            emit quadroProtocolo1();
        return;
    }
    if (m_pendentes.size() == kPendentesMaximo)
        m_pendentes.pop_front();
    m_pendentes.push_back({quadro, serial});
    // A running timer is left alone, so steady traffic cannot keep postponing the oldest frame.
    // With TempoEspera at 200, frames arriving at 0 and 50 ms are parsed at about 200 and 400 ms.
    if (!m_espera.isActive())
        m_espera.start(std::max(parametroPeriferico.TempoEspera, 0));
}

void ConexaoBalanca::processarPendente()
{
    if (m_pendentes.empty())
        return;
    // The frame is moved out and the timer restarted before parsing, because parsing emits signals
    // whose handlers may call desvincularPacote(). That call can then empty the queue and stop the
    // timer without invalidating this frame or being undone by a later restart.
    const QuadroPendente p = std::move(m_pendentes.front());
    m_pendentes.pop_front();
    if (!m_pendentes.empty())
        m_espera.start(std::max(parametroPeriferico.TempoEspera, 0));
    processar(p.quadro);
    if (p.serial && parametroPeriferico.protocoloBalancaPrix == 1)
        emit quadroProtocolo1();
}

void ConexaoBalanca::processar(const QString& quadro)
{
    // The context is fetched for each frame, so changes to the tare or minimum take effect on the
    // next one. Without a callback, default values are used.
    const ContextoPesagem ctx = contexto ? contexto() : ContextoPesagem{};
    if (parametroPeriferico.TipoRotinaBalanca != QLatin1String("G") && !leituraPropria) {
        const TQuadroFixo q = lerQuadroFixo(rotinaFixa, quadro, parametroPeriferico.CapacidadeGramas);
        const ResultadoPesagem r = LeituraFixa(m_estado, ctx, q);
        if (m_estado.Pesando && q.aceito)
            // A frame without a weight says nothing about the scale coming back.
            aplicar(r, q.pesoValido ? q.peso - ctx.taraExibida : std::numeric_limits<double>::infinity(),
                    ctx.PesoMinimoBalanca);
        return;
    }
    try {
        objBalanca.processarString(quadro);
        if (leituraPropria) {
            // The window's handler replaces the station's decision entirely: it gets readings that
            // hold a weight, and neither LeituraGenerica nor aplicar() runs.
            if (objBalanca.PesoLido())
                leituraPropria(objBalanca.Peso(), objBalanca.PesoEstavel());
            return;
        }
        const ResultadoPesagem r = LeituraGenerica(m_estado, ctx, objBalanca);
        if (r.semLeitura)
            emit semLeitura();
        // A frame without a weight says nothing about the scale coming back.
        aplicar(r,
                objBalanca.PesoLido() ? objBalanca.Peso() - ctx.taraExibida
                                      : std::numeric_limits<double>::infinity(),
                ctx.PesoMinimoBalanca);
    } catch (const std::exception& e) {
        // A failure ends the current new weighing only when the station's decision is in use; a
        // window with its own handler keeps its state untouched. The error is reported either way.
        if (!leituraPropria)
            m_estado.Nova_Pesagem = false;
        emit erroRotinaGenerica(exceptionText(e));
    }
}

// Emits what the decision asks for and holds the once-per-box latch. With a minimum of 5, a
// capture at 20 sets the latch, further captures at 20 are ignored, and a non-capturing frame at 3
// clears it. A negative minimum counts as 0, and an infinite net weight, passed for frames without
// a reading, never clears the latch.
void ConexaoBalanca::aplicar(const ResultadoPesagem& r, double liquido, double minimo)
{
    if (r.exibir)
        emit pesoLido(r.bruto, r.liquido, r.cor);
    if (r.ajustarConfirma)
        emit confirmaHabilitado(r.confirmaHabilitado);
    if (r.capturar) {
        if (!m_capturado) {
            m_capturado = true;
            emit capturado(m_estado.Peso_Gravar);
        }
    } else if (liquido <= std::max(minimo, 0.0)) {
        m_capturado = false;
    }
}

} // namespace desossa::devices
