/*
 * Feeds the station's real serial port code from a test terminal or a simulator program and
 * collects the packets it delivers. Packets arrive by signal into a list while Qt events are
 * processed, so they have to be fetched by a call that runs the event loop.
 */
#include "tests/reliability/Dispositivos.h"

#include "tests/devices/PtyPair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace confiabilidade {

PortaPacotes::PortaPacotes(const QString& caminho, const QString& inicio, const QString& fim) {
    porta_.setPort(caminho);
    porta_.Open();
    pacote_.setComPort(&porta_);
    pacote_.setStartString(inicio);
    pacote_.setStopString(fim);
    QObject::connect(&pacote_, &desossa::devices::TComDataPacket::Packet,
                     [this](const QString& p) { recebidos_ << p; });
}

PortaPacotes::~PortaPacotes() {
    pacote_.setComPort(nullptr);
    porta_.Close();
}

QStringList PortaPacotes::receber(int ms, bool ateUm) {
    QDeadlineTimer prazo(ms);
    // A packet already waiting ends the call at once when `ateUm`; otherwise the whole time is
    // spent, to catch late packets.
    while (!prazo.hasExpired() && !(ateUm && !recebidos_.isEmpty()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QStringList r;
    r.swap(recebidos_);
    return r;
}

// pty_ is declared before porta_, so the terminal exists when its path is read and goes away after
// the port.
PortaSimulada::PortaSimulada(const QString& inicio, const QString& fim)
    : pty_(std::make_unique<PtyPair>()), porta_(std::make_unique<PortaPacotes>(pty_->slave, inicio, fim)) {}

PortaSimulada::~PortaSimulada() = default;

QStringList PortaSimulada::enviar(const QByteArray& bytes, bool fecharDepois, bool* portaAberta) {
    pty_->escrever(bytes);
    if (fecharDepois)
        pty_->fechar();
    const QStringList r = porta_->receber(150, false);
    // Read after the wait, because the port needs events processed to notice that the terminal
    // closed.
    if (portaAberta)
        *portaAberta = porta_->aberta();
    return r;
}

Simulador::Simulador(const QString& programa, QStringList args, const QString& link, const QString& inicio,
                     const QString& fim) {
    processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo_.start(programa, args << QStringLiteral("--link") << link);
    QDeadlineTimer prazo(10000);
    // The link shows that the simulator's terminal is ready, so it must not exist beforehand. The
    // wait gives up after 10 seconds.
    while (!QFile::exists(link) && !prazo.hasExpired())
        processo_.waitForReadyRead(50);
    porta_ = std::make_unique<PortaPacotes>(link, inicio, fim);
}

Simulador::~Simulador() {
    // The port goes first, so it is not left open on a terminal whose program was killed.
    porta_.reset();
    processo_.kill();
    processo_.waitForFinished(5000);
}

QString Simulador::proximo() {
    // One wait may bring several packets; the rest are kept and handed out in order before the
    // port is asked again.
    if (pendentes_.isEmpty())
        pendentes_ = porta_->receber(5000, true);
    return pendentes_.isEmpty() ? QString() : pendentes_.takeFirst();
}

} // namespace confiabilidade
