#pragma once

#include <QString>

#include <functional>

namespace confiabilidade {

// A frame or code as the station's ports deliver it: the real serial port code on a
// pseudo-terminal with the packet component (start and stop strings).
class PortaSimulada {
  public:
    PortaSimulada(const QString& inicio, const QString& fim);
    ~PortaSimulada();
    PortaSimulada(const PortaSimulada&) = delete;
    PortaSimulada& operator=(const PortaSimulada&) = delete;

    // Writes bytes on the device's side, then, when `fecharDepois`, closes it; returns the
    // packets the station received within a short wait and whether its port is still open.
    QStringList enviar(const QByteArray& bytes, bool fecharDepois, bool* portaAberta = nullptr);

  private:
    struct Dados;
    Dados* d_;
};

} // namespace confiabilidade
