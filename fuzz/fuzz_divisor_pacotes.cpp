// The packet splitter of the serial and TCP devices, fed a stream in pieces.
//
// Input: flags (bit 0 IncludeStrings, bits 1-2 packet limit), start and stop lengths (0-3),
// piece size (0: the whole stream at once), the start and stop strings, then the stream.
#include "Entrada.h"

#include "devices/ComPort.h"

#include <algorithm>

using desossa::devices::TDivisorPacotes;
using desossa::fuzz::Entrada;

namespace {

QList<QByteArray> dividir(TDivisorPacotes d, const QByteArray& fluxo, qsizetype pedaco,
                          qsizetype& maiorPendente)
{
    QList<QByteArray> pacotes;
    qsizetype recebidos = 0;
    for (qsizetype i = 0; i < fluxo.size(); i += pedaco) {
        const QByteArray parte = fluxo.mid(i, pedaco);
        recebidos += parte.size();
        for (const QByteArray& p : d.alimentar(parte)) {
            // A packet is made of bytes received, never more than came in.
            VERIFICA(p.size() <= recebidos);
            pacotes << p;
        }
        maiorPendente = std::max(maiorPendente, d.pendentes());
    }
    return pacotes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    Entrada e(dados, tamanho);
    const std::uint8_t flags = e.byte();
    const int tamanhoInicio = e.byte() % 4;
    const int tamanhoFim = e.byte() % 4;
    const qsizetype pedaco = e.byte();

    static const qsizetype limites[] = {4, 16, 256, 64 * 1024};
    TDivisorPacotes d;
    d.IncludeStrings = e.bit(flags, 0);
    d.LimitePacote = limites[(flags >> 1) & 3];
    d.StartString = e.bytes(tamanhoInicio);
    d.StopString = e.bytes(tamanhoFim);
    const QByteArray fluxo = e.resto();

    qsizetype maiorPendente = 0;
    const QList<QByteArray> pacotes =
        dividir(d, fluxo, pedaco == 0 ? fluxo.size() + 1 : pedaco, maiorPendente);
    // An unfinished packet is capped: a line that never sends the stop string cannot grow the buffer.
    VERIFICA(maiorPendente <= std::max(d.LimitePacote, d.StartString.size()));

    // Packets come out in the order of the stream, without overlapping.
    qsizetype cursor = 0;
    for (const QByteArray& p : pacotes) {
        const qsizetype em = fluxo.indexOf(p, cursor);
        VERIFICA(em >= 0);
        cursor = em + p.size();
    }

    if (d.StopString.isEmpty())
        return 0;
    for (const QByteArray& p : pacotes) {
        if (d.IncludeStrings) {
            VERIFICA(p.startsWith(d.StartString) && p.endsWith(d.StopString));
            VERIFICA(p.size() >= d.StartString.size() + d.StopString.size());
        } else {
            // The content ends at the first stop string, and a start string inside it would have
            // begun the packet again.
            VERIFICA(!p.contains(d.StopString));
            VERIFICA(d.StartString.isEmpty() || !p.contains(d.StartString));
        }
    }
    // With a stop string, how the stream was cut into pieces changes nothing while no packet
    // reaches the limit. Left out: a start and a stop string one inside the other, where a
    // string cut in two reads is read as the other one.
    const bool encaixados = d.StartString.contains(d.StopString) || d.StopString.contains(d.StartString);
    if (fluxo.size() <= d.LimitePacote && pedaco != 0 && (d.StartString.isEmpty() || !encaixados)) {
        qsizetype ignorado = 0;
        VERIFICA(dividir(d, fluxo, fluxo.size() + 1, ignorado) == pacotes);
    }
    return 0;
}
