/*
 * Checks the device helpers that need no open port: reading and writing PORT.INI, cutting a byte
 * stream into packets, mapping port names to device paths and choosing the working folder. The
 * file tests run in a temporary directory that is removed afterwards, so nothing survives between
 * them. PORT.INI is checked both as raw bytes and through lerConfiguracaoIni, which pins the exact
 * layout as well as the round trip. The last two tests steer the code through environment
 * variables, which belong to the whole process and are unset again at the end.
 */
#include "devices/ComPort.h"
#include "devices/PortIni.h"
#include "devices/Rotinas.h"
#include "frame/PastaPrivada.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace desossa::devices;

namespace {

// A failed open is reported with EXPECT because ASSERT returns without a value and does not
// compile in a function that returns one. The caller then goes on with an empty array.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// WriteOnly truncates, so a second call replaces the whole file. The QFile destructor flushes and
// closes, so the text is on disk when this returns.
void escreverArquivo(const QString& caminho, const QByteArray& texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

} // namespace

TEST(PortIni, WritesTheBasicGroupPerSection)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("PORT.INI"));
    TComSettings leitor;
    leitor.Port = QStringLiteral("COM4");
    TComSettings balanca;
    balanca.Port = QStringLiteral("COM3");
    balanca.BaudRate = TBaudRate::brCustom;
    balanca.CustomBaudRate = 31250;
    balanca.DataBits = TDataBits::dbSeven;
    balanca.Parity = TParityBits::prEven;
    balanca.StopBits = TStopBits::sbTwoStopBits;
    balanca.FlowControl = TFlowControl::fcNone;
    ASSERT_TRUE(gravarConfiguracaoIni(ini, QStringLiteral("ComPortLeitor"), leitor));
    ASSERT_TRUE(gravarConfiguracaoIni(ini, QString(), balanca));
    // The reader only had its port set, so its lines show the defaults of TComSettings.
    // CustomBaudRate appears only beside BaudRate=Custom, an empty section name is written as [],
    // and a blank line separates sections.
    EXPECT_EQ(lerArquivo(ini), QByteArray("[ComPortLeitor]\nPort=COM4\nBaudRate=9600\nStopBits=1\nDataBits=8\n"
                                          "Parity=None\nFlowControl=Custom\n\n"
                                          "[]\nPort=COM3\nBaudRate=Custom\nCustomBaudRate=31250\nStopBits=2\n"
                                          "DataBits=7\nParity=Even\nFlowControl=None\n"));

    // Round trip, and a standard rate drops the custom one.
    TComSettings lido;
    lerConfiguracaoIni(ini, QString(), lido);
    EXPECT_EQ(lido, balanca);
    balanca.BaudRate = TBaudRate::br4800;
    ASSERT_TRUE(gravarConfiguracaoIni(ini, QString(), balanca));
    EXPECT_FALSE(lerArquivo(ini).contains("CustomBaudRate"));
    TComSettings lidoLeitor;
    // The lower-case name must still find [ComPortLeitor], and rewriting the [] section just
    // before must have left this one intact.
    lerConfiguracaoIni(ini, QStringLiteral("comportleitor"), lidoLeitor);
    EXPECT_EQ(lidoLeitor, leitor);
}

TEST(PortIni, ReadsCaseInsensitiveWithDefaults)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("PORT.INI"));
    escreverArquivo(ini, "[comportbalanca]\r\nport=COM7\r\nBAUDRATE=19200\r\nstopbits=1.5\r\nDataBits=seven\r\n"
                         "parity=odd\r\nflowcontrol=xyz\r\n[Outra]\r\nPort=COM9\r\n");
    // These start values differ from what the file should give, so a field that was not assigned
    // shows up. DataBits starts at seven and must end at eight: an unreadable value falls back to
    // the default instead of keeping the current one.
    TComSettings s;
    s.BaudRate = TBaudRate::br4800;
    s.DataBits = TDataBits::dbSeven;
    s.FlowControl = TFlowControl::fcHardware;
    lerConfiguracaoIni(ini, QStringLiteral("ComPortBalanca"), s);
    EXPECT_EQ(s.Port, QStringLiteral("COM7"));
    EXPECT_EQ(s.BaudRate, TBaudRate::br19200);
    EXPECT_EQ(s.StopBits, TStopBits::sbOne5StopBits);
    EXPECT_EQ(s.DataBits, TDataBits::dbEight);      // unknown -> "8"
    EXPECT_EQ(s.Parity, TParityBits::prOdd);
    EXPECT_EQ(s.FlowControl, TFlowControl::fcCustom); // unknown -> "Custom"

    // Unknown rate -> 9600; missing keys keep the current values.
    escreverArquivo(ini, "[X]\nBaudRate=12345\n");
    TComSettings t;
    t.Port = QStringLiteral("COM2");
    t.Parity = TParityBits::prMark;
    t.BaudRate = TBaudRate::br110;
    lerConfiguracaoIni(ini, QStringLiteral("X"), t);
    EXPECT_EQ(t.BaudRate, TBaudRate::br9600);
    EXPECT_EQ(t.Port, QStringLiteral("COM2"));
    EXPECT_EQ(t.Parity, TParityBits::prMark);

    // Writing keeps the other sections.
    ASSERT_TRUE(gravarConfiguracaoIni(ini, QStringLiteral("Y"), t));
    // The rate 12345 reads as 9600, yet its text survives: adding section Y must not normalise
    // what stands in X.
    EXPECT_TRUE(lerArquivo(ini).startsWith("[X]\nBaudRate=12345\n"));
}

TEST(PacketSplitter, StartAndStopStrings)
{
    // String literals are split after \x02 where a hex digit follows, since "\x02A" would be the
    // single character 0x2A.
    const struct {
        const char* nome;
        // With an empty start string a packet begins at the first byte not yet used; with an empty
        // stop string it ends with the read that brought it.
        const char* inicio;
        const char* fim;
        bool incluir;
        std::vector<QByteArray> partes;
        // For "pieces", xx is dropped, the three reads join into one packet, and the final \x02
        // waits for a stop that never comes. For "no stop", 456 yields nothing because it holds no
        // start string.
        std::vector<QByteArray> pacotes;
    } casos[] = {
        {"pieces", "\x02", "\r", true, {"xx\x02 0", "12.3", "45\r\x02"}, {"\x02 012.345\r"}},
        {"two in one read", "\x02", "\r", true, {"\x02" "A\r\x02" "B\r"}, {"\x02" "A\r", "\x02" "B\r"}},
        {"excluded", "\x02", "\x03", false, {"\x02" "123\x03\x02" "45", "6\x03"}, {"123", "456"}},
        {"no start", "", "\r", true, {"E 1.0\rE 2", ".0\r"}, {"E 1.0\r", "E 2.0\r"}},
        {"multi-char strings cut", "<<", ">>", false, {"junk<", "<abc>", ">tail"}, {"abc"}},
        {"no stop", "]", "", false, {"]C123", "456"}, {"C123"}},
    };
    for (const auto& c : casos) {
        // The splitter keeps unfinished bytes between calls to alimentar, so each case needs a
        // fresh one.
        TDivisorPacotes d;
        d.StartString = c.inicio;
        d.StopString = c.fim;
        d.IncludeStrings = c.incluir;
        std::vector<QByteArray> obtidos;
        for (const QByteArray& parte : c.partes)
            for (const QByteArray& p : d.alimentar(parte))
                obtidos.push_back(p);
        EXPECT_EQ(obtidos, c.pacotes) << c.nome;
    }
}

TEST(PortName, LinuxDeviceRule)
{
    // Overrides the numbering rule for COM9 only. Without it COMn becomes ttyS(n-1), as COM3 gives
    // ttyS2.
    qputenv("DESOSSA_SERIAL_COM9", "/dev/ttyUSB0");
    EXPECT_EQ(caminhoPortaSerial(QStringLiteral("COM3")), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(caminhoPortaSerial(QStringLiteral("com1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(caminhoPortaSerial(QStringLiteral("COM9")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(caminhoPortaSerial(QStringLiteral("ttyUSB1")), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(caminhoPortaSerial(QStringLiteral("/DEV/NULL")), QStringLiteral("/dev/null"));
    EXPECT_EQ(caminhoPortaSerial(QStringLiteral("TTY")), QStringLiteral("/dev/tty"));
    EXPECT_EQ(caminhoPortaSerial(QStringLiteral("/dev/pts/4")), QStringLiteral("/dev/pts/4"));
    qunsetenv("DESOSSA_SERIAL_COM9");
}

// The working folder holds PORT.INI, which names the scale's device: it must be the user's own,
// so that nobody else can plant or replace that file.
TEST(WorkFolder, OnlyAFolderOfTheUserIsUsed)
{
    QTemporaryDir raiz;
    const QString r = raiz.path();
    const uid_t outro = 65534;
    // The chmod comes after mkpath because the umask limits the mode of a newly created folder;
    // only chmod gives exactly the bits asked for, such as 0770.
    auto pasta = [&](const char* nome, mode_t modo) {
        const QString p = r + QLatin1Char('/') + QLatin1String(nome);
        QDir().mkpath(p);
        ::chmod(QFile::encodeName(p).constData(), modo);
        return p;
    };
    struct Caso {
        const char* nome;
        // Runs inside the loop, after the root check, so skipped cases never attempt a chown.
        std::function<QString()> preparar; // the work_dir setting; empty: the default
        bool aceita;
        bool precisaRoot = false; // giving a file to another user
    };
    const QVector<Caso> casos = {
        {"a missing folder is created", [&] { return r + QStringLiteral("/nova/trabalho"); }, true},
        {"the default is the state folder", [&] { return QString(); }, true},
        {"an own private folder", [&] { return pasta("propria", 0700); }, true},
        {"an own symlink to an own folder", [&] {
             const QString link = r + QStringLiteral("/link-proprio");
             QFile::link(pasta("alvo-proprio", 0700), link);
             return link;
         }, true},
        {"a folder the group may write", [&] { return pasta("grupo", 0770); }, false},
        {"a folder everybody may write, like the temporary folder", [&] { return pasta("todos", 01777); }, false},
        {"a folder of another user", [&] {
             const QString p = pasta("alheia", 0700);
             EXPECT_EQ(::chown(QFile::encodeName(p).constData(), outro, outro), 0);
             return p;
         }, false, true},
        {"a symlink planted by another user", [&] {
             const QString link = r + QStringLiteral("/link-alheio");
             QFile::link(pasta("alvo", 0700), link);
             // lchown changes the link itself. Its target stays an own 0700 folder, so the owner
             // of the link is the only reason left to refuse it.
             EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), outro, outro), 0);
             return link;
         }, false, true},
        {"a file", [&] {
             QFile f(r + QStringLiteral("/arquivo"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             return f.fileName();
         }, false},
    };
    // Keeps the default case inside the temporary directory, where it resolves to state/desossa.
    qputenv("XDG_STATE_HOME", (r + QStringLiteral("/state")).toUtf8());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.precisaRoot && ::geteuid() != 0)
            continue; // only root can give a folder to another user
        const QString configurada = c.preparar();
        if (configurada.isEmpty())
            qunsetenv("DESOSSA_WORK_DIR");
        else
            qputenv("DESOSSA_WORK_DIR", configurada.toUtf8());
        const QString esperada = configurada.isEmpty() ? r + QStringLiteral("/state/desossa") : configurada;
        // Either outcome is checked against aceita: returning a path requires true, throwing
        // requires false. An accepted folder must also have mode 0700, and stat follows links, so
        // for the own symlink it is the target that is measured.
        try {
            EXPECT_EQ(pastaTemporaria(), esperada + QLatin1Char('/'));
            EXPECT_TRUE(c.aceita);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(esperada).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        } catch (const desossa::ErroPastaPrivada& e) {
            EXPECT_FALSE(c.aceita);
            EXPECT_TRUE(e.texto().contains(esperada)) << e.texto().toStdString();
        }
    }
    qunsetenv("DESOSSA_WORK_DIR");
    qunsetenv("XDG_STATE_HOME");
}
