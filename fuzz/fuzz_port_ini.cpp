// PORT.INI as the workstation finds it: read a port's settings, store them back, read again.
//
// Input: which section is the port's (bit 0), then the file's bytes.
#include "Entrada.h"

#include "devices/PortIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace desossa::devices;
using desossa::fuzz::Entrada;

namespace {

void verificarFaixas(const TComSettings& s)
{
    VERIFICA(int(s.BaudRate) >= 0 && int(s.BaudRate) <= int(TBaudRate::br256000));
    VERIFICA(int(s.StopBits) >= 0 && int(s.StopBits) <= int(TStopBits::sbTwoStopBits));
    VERIFICA(int(s.DataBits) >= 0 && int(s.DataBits) <= int(TDataBits::dbEight));
    VERIFICA(int(s.Parity) >= 0 && int(s.Parity) <= int(TParityBits::prSpace));
    VERIFICA(int(s.FlowControl) >= 0 && int(s.FlowControl) <= int(TFlowControl::fcCustom));
}

// The custom rate is kept only with BaudRate "Custom".
bool iguais(TComSettings a, TComSettings b)
{
    if (a.BaudRate != TBaudRate::brCustom)
        a.CustomBaudRate = b.CustomBaudRate = 0;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    // Storing syncs the file to disk: on a memory file system that costs nothing.
    static QTemporaryDir pasta(
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/fuzz_port_ini-XXXXXX"));
    static const QString arquivo = pasta.filePath(QStringLiteral("PORT.INI"));
    Entrada e(dados, tamanho);
    const bool leitor = e.byte() & 1;
    const QString secao = leitor ? QStringLiteral("ComPortLeitor") : QString();
    const QString outra = leitor ? QString() : QStringLiteral("ComPortLeitor");
    {
        QFile f(arquivo);
        VERIFICA(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(e.resto());
    }

    TComSettings lido;
    lerConfiguracaoIni(arquivo, secao, lido);
    verificarFaixas(lido);
    TComSettings outraAntes;
    lerConfiguracaoIni(arquivo, outra, outraAntes);

    // What was read is stored and reads back the same; the other port keeps its settings.
    VERIFICA(gravarConfiguracaoIni(arquivo, secao, lido));
    TComSettings relido;
    lerConfiguracaoIni(arquivo, secao, relido);
    VERIFICA(iguais(relido, lido));
    TComSettings outraDepois;
    lerConfiguracaoIni(arquivo, outra, outraDepois);
    VERIFICA(outraDepois == outraAntes);
    return 0;
}
