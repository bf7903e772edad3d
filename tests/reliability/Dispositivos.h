#pragma once

#include "devices/ComPort.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

struct PtyPair;

namespace confiabilidade {

// A device as the station's ports receive it: the real serial port code on `caminho` with the
// packet component (start and stop strings).
class PortaPacotes {
  public:
    PortaPacotes(const QString& caminho, const QString& inicio, const QString& fim);
    ~PortaPacotes();
    PortaPacotes(const PortaPacotes&) = delete;
    PortaPacotes& operator=(const PortaPacotes&) = delete;

    // The packets received within `ms` milliseconds (all of them; at least one when `ateUm`).
    QStringList receber(int ms, bool ateUm);
    bool aberta() const { return porta_.Connected(); }

  private:
    desossa::devices::TComPort porta_;
    desossa::devices::TComDataPacket pacote_;
    QStringList recebidos_;
};

// A device on a pseudo-terminal of the test's own.
class PortaSimulada {
  public:
    PortaSimulada(const QString& inicio, const QString& fim);
    ~PortaSimulada();

    // Writes bytes on the device's side, then, when `fecharDepois`, closes it; returns the
    // packets the station received within a short wait and whether its port is still open.
    QStringList enviar(const QByteArray& bytes, bool fecharDepois, bool* portaAberta = nullptr);

  private:
    std::unique_ptr<PtyPair> pty_;
    std::unique_ptr<PortaPacotes> porta_;
};

// A simulator program with its pseudo-terminal (linked at `link`), fed commands on its standard
// input and read through the station's port code.
class Simulador {
  public:
    Simulador(const QString& programa, QStringList args, const QString& link, const QString& inicio,
              const QString& fim);
    ~Simulador();

    void comando(const QByteArray& linha) { processo_.write(linha); }
    // The next packet, or empty when none comes within a few seconds.
    QString proximo();
    bool aberta() const { return porta_ && porta_->aberta(); }

  private:
    QProcess processo_;
    std::unique_ptr<PortaPacotes> porta_;
    QStringList pendentes_;
};

} // namespace confiabilidade
