#include "tests/reliability/Dispositivos.h"

#include "devices/ComPort.h"
#include "tests/devices/PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

namespace confiabilidade {

struct PortaSimulada::Dados {
    PtyPair pty;
    desossa::devices::TComPort porta;
    desossa::devices::TComDataPacket pacote;
    QStringList recebidos;
};

PortaSimulada::PortaSimulada(const QString& inicio, const QString& fim) : d_(new Dados) {
    d_->porta.setPort(d_->pty.slave);
    d_->porta.Open();
    d_->pacote.setComPort(&d_->porta);
    d_->pacote.setStartString(inicio);
    d_->pacote.setStopString(fim);
    QObject::connect(&d_->pacote, &desossa::devices::TComDataPacket::Packet,
                     [this](const QString& p) { d_->recebidos << p; });
}

PortaSimulada::~PortaSimulada() {
    d_->pacote.setComPort(nullptr);
    d_->porta.Close();
    delete d_;
}

QStringList PortaSimulada::enviar(const QByteArray& bytes, bool fecharDepois, bool* portaAberta) {
    d_->recebidos.clear();
    d_->pty.escrever(bytes);
    if (fecharDepois)
        d_->pty.fechar();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (portaAberta)
        *portaAberta = d_->porta.Connected();
    return d_->recebidos;
}

} // namespace confiabilidade
