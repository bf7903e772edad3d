// Port names, senders and their messages, against files, a TCP listener and a private spooler.
#include "SpoolerTeste.h"
#include "labels/Transporte.h"
#include "tests/devices/PtyPair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace desossa::labels;
using testlabels::ImpressoraRede;
using testlabels::OuvinteRaw;
using testlabels::SpoolerTeste;

namespace {

// The working folder is a temporary one; the current directory another, where nothing may be
// written: file ports live in the printer folder.
class TransporteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        anterior = QDir::currentPath();
        qputenv("DESOSSA_WORK_DIR", dir.path().toLocal8Bit());
        QDir::setCurrent(atual.path());
    }
    void TearDown() override {
        EXPECT_TRUE(QDir(atual.path()).isEmpty());
        QDir::setCurrent(anterior);
        qunsetenv("DESOSSA_WORK_DIR");
    }
    // A file port's bytes; a name without a folder is in the printer folder.
    QByteArray ler(const QString& nome) {
        QFile f(QDir(pastaImpressora()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QString escreverArquivo(const QByteArray& conteudo) {
        const QString nome = dir.filePath(QStringLiteral("etiqueta_1"));
        QFile f(nome);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return nome;
    }
    QTemporaryDir dir;
    QTemporaryDir atual;
    QString anterior;
};

TEST_F(TransporteTest, EnviarImpressoraToDevicesAndFiles) {
    struct Caso {
        const char* nome;
        QString texto;
        QString porta;
        QByteArray esperado;
    };
    const QVector<Caso> casos = {
        {"TSPRN in lower case is a file name", "ABC", "tsprn", "ABC\r\n"},
        {"UTF-8 characters", QStringLiteral("Coxão"), "utf", "Cox\xc3\xa3o\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EnviarImpressora(c.texto, c.porta);
        EXPECT_EQ(ler(c.porta), c.esperado);
    }
}

// A file port holds exactly the last job: a shorter label after a longer one, and a job dropped
// before its end leaves only what it wrote. A character device is written, never cut.
TEST_F(TransporteTest, FilePortHoldsOnlyTheLastJob) {
    const QString porta = dir.filePath(QStringLiteral("porta.prn"));
    {
        const std::unique_ptr<Saida> saida = abrirDispositivo(porta, Codificacao::Latin1);
        saida->escrever(QStringLiteral("A LONG FIRST LABEL\r\n"));
        saida->fechar();
    }
    {
        const std::unique_ptr<Saida> saida = abrirDispositivo(porta, Codificacao::Latin1);
        saida->escrever(QStringLiteral("AB\r\n"));
        saida->fechar();
    }
    EXPECT_EQ(ler(porta), QByteArray("AB\r\n"));
    {
        const std::unique_ptr<Saida> saida = abrirDispositivo(porta, Codificacao::Latin1);
        saida->escrever(QStringLiteral("C"));
    }
    EXPECT_EQ(ler(porta), QByteArray("C"));
    {
        const std::unique_ptr<Saida> saida = abrirDispositivo(porta, Codificacao::Latin1);
    }
    EXPECT_EQ(ler(porta), QByteArray());

    const std::unique_ptr<Saida> nulo = abrirDispositivo(QStringLiteral("/dev/null"), Codificacao::Latin1);
    nulo->escrever(QStringLiteral("X\r\n"));
    EXPECT_NO_THROW(nulo->fechar());
}

TEST_F(TransporteTest, EnviarImpressoraRaisesOneTextForEveryFailure) {
    try {
        EnviarImpressora(QStringLiteral("X"), QStringLiteral("/sem/pasta/porta"));
        FAIL() << "no error";
    } catch (const ErroEtiqueta& e) {
        EXPECT_EQ(e.texto(),
                  QStringLiteral("Problemas ao abrir conexão com a porta /sem/pasta/porta da impressora !"));
    }
}

TEST_F(TransporteTest, NetworkPortSendsTheBytesOverTcp) {
    OuvinteRaw ouvinte;
    EnviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("tcp://127.0.0.1:%1").arg(ouvinte.porta()));
    EXPECT_EQ(ouvinte.receber(1), QList<QByteArray>{"^XA^XZ\r\n"});
}

// The label counts as printed only when the printer took the whole job: a reset while it arrives
// is the port error, never a silent success; a printer that keeps the connection open has it.
TEST_F(TransporteTest, NetworkPrinterThatResetsMidLabelIsAnError) {
    qputenv("DESOSSA_PRINTER_TCP_CLOSE_WAIT_MS", "5000");
    const QString etiqueta =
        QStringLiteral("^XA") + QString(64 * 1024, QLatin1Char('X')) + QStringLiteral("^XZ");
    {
        ImpressoraRede reset(ImpressoraRede::Modo::ResetNoMeio);
        try {
            EnviarImpressora(etiqueta, reset.url());
            ADD_FAILURE() << "a reset label was reported as printed";
        } catch (const ErroEtiqueta& e) {
            EXPECT_EQ(
                e.texto(),
                QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(reset.url()));
        }
    }
    {
        // Reads every byte and closes on the sender's end.
        OuvinteRaw completa;
        EXPECT_NO_THROW(
            EnviarImpressora(etiqueta, QStringLiteral("tcp://127.0.0.1:%1").arg(completa.porta())));
        EXPECT_EQ(completa.receber(1).value(0).size(), etiqueta.size() + 2);
    }
    qputenv("DESOSSA_PRINTER_TCP_CLOSE_WAIT_MS", "100");
    {
        ImpressoraRede aberta(ImpressoraRede::Modo::MantemAberta);
        EXPECT_NO_THROW(EnviarImpressora(QStringLiteral("^XA^XZ"), aberta.url()));
    }
    {
        // The job's bytes in the kernel before the printer resets: still a lost label.
        ImpressoraRede reset(ImpressoraRede::Modo::ResetNoMeio);
        EXPECT_THROW(
            EnviarImpressora(QStringLiteral("^XA") + QString(200, QLatin1Char('Y')) + QStringLiteral("^XZ"),
                             reset.url()),
            ErroEtiqueta);
    }
    qunsetenv("DESOSSA_PRINTER_TCP_CLOSE_WAIT_MS");
}

// Device names go to their device or to what a setting names for them, or fail: a printer that
// is off or unplugged never turns into a file that takes the label.
TEST_F(TransporteTest, PortNamesAndWhereTheLabelGoes) {
    OuvinteRaw rede;
    const QString dispositivo =
        dir.filePath(QStringLiteral("dispositivo")); // stands for a device that exists
    QFile(dispositivo).open(QIODevice::WriteOnly);
    const QString tcp = QStringLiteral("tcp://127.0.0.1:%1").arg(rede.porta());
    struct Caso {
        const char* nome;
        QString porta;
        QList<QPair<QByteArray, QString>> ajustes; // settings, by environment
        QString destino; // where the label arrives; "tcp" = the network printer; empty: a port error
    };
    const QVector<Caso> casos = {
        {"a device set for the name", "LPT2", {{"DESOSSA_PRINTER_LPT2", dispositivo}}, dispositivo},
        {"in any letter case", "lpt2", {{"DESOSSA_PRINTER_LPT2", dispositivo}}, dispositivo},
        {"a network printer set for the name", "COM4", {{"DESOSSA_PRINTER_COM4", tcp}}, "tcp"},
        {"PRN without a setting of its own is LPT1",
         "PRN",
         {{"DESOSSA_PRINTER_LPT1", dispositivo}},
         dispositivo},
        {"PRN's own setting",
         "PRN",
         {{"DESOSSA_PRINTER_PRN", tcp}, {"DESOSSA_PRINTER_LPT1", dispositivo}},
         "tcp"},
        {"a printer that is not plugged in", "LPT9", {}, {}},
        {"a serial port that does not exist", "COM99", {}, {}},
        {"a device set for the name that is not there",
         "LPT3",
         {{"DESOSSA_PRINTER_LPT3", dir.filePath("lp3")}},
         {}},
        {"an explicit path is created", "./LPT1", {}, "LPT1"},
        {"any other name is a file in the working folder", "etiqueta.prn", {}, "etiqueta.prn"},
    };
    int recebidos = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const auto& [nome, valor] : c.ajustes)
            qputenv(nome.constData(), valor.toUtf8());
        QFile(dispositivo).resize(0);
        try {
            EnviarImpressora(QStringLiteral("A"), c.porta);
            if (c.destino == QLatin1String("tcp")) {
                ++recebidos;
                EXPECT_EQ(rede.receber(recebidos).value(recebidos - 1), QByteArray("A\r\n"));
            } else {
                EXPECT_EQ(ler(c.destino), QByteArray("A\r\n"));
            }
        } catch (const ErroEtiqueta& e) {
            EXPECT_TRUE(c.destino.isEmpty());
            EXPECT_EQ(
                e.texto(),
                QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(c.porta));
        }
        EXPECT_EQ(ler(dispositivo).isEmpty(), c.destino != dispositivo);
        if (c.destino.isEmpty()) {
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dispositivo")});
        }
        for (const auto& [nome, valor] : c.ajustes)
            qunsetenv(nome.constData());
    }
}

TEST_F(TransporteTest, PrintFileArrivesAsOneLineAndItsMessages) {
    const QString dispositivo = dir.filePath(QStringLiteral("lp0")); // stands for the printer device
    qputenv("DESOSSA_PRINTER_LPT1", dispositivo.toUtf8());
    struct Caso {
        const char* nome;
        bool arquivoExiste;
        QByteArray conteudo;
        QString porta;
        bool erro;
        QStringList mensagens;
        QByteArray esperado; // what the device holds
    };
    const QVector<Caso> casos = {
        {"three lines arrive as one line and CR LF",
         true,
         "^XA\r\n^FDx\xe7^FS\r\n^XZ\r\n",
         "LPT1",
         false,
         {},
         "^XA^FDx\xe7^FS^XZ\r\n"},
        {"a missing file is an error without a message", false, "", "LPT1", true, {}, ""},
        {"an empty file sends nothing and is an error",
         true,
         " \r\n",
         "LPT1",
         true,
         {"Problemas ao enviar dados para a impressora !"},
         ""},
        {"a port that cannot be opened",
         true,
         "A",
         "/sem/pasta/LPT1",
         true,
         {"Problemas ao abrir a porta /sem/pasta/LPT1 da impressora !"},
         ""},
        {"a printer that is not plugged in",
         true,
         "A",
         "LPT9",
         true,
         {"Problemas ao abrir a porta LPT9 da impressora !"},
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile d(dispositivo);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.close();
        QString arquivo = escreverArquivo(c.conteudo);
        if (!c.arquivoExiste) {
            QFile::remove(arquivo);
        }
        QStringList mostradas;
        EXPECT_EQ(enviarArquivoPorta(arquivo, c.porta, [&](const QString& m) { mostradas << m; }), c.erro);
        EXPECT_EQ(mostradas, c.mensagens);
        EXPECT_EQ(ler(dispositivo), c.esperado);
        EXPECT_FALSE(QFile::exists(c.porta));
    }
    qunsetenv("DESOSSA_PRINTER_LPT1");
}

// A label with nothing printable is no label: every sender fails and nothing reaches the port.
TEST_F(TransporteTest, BlankLabelIsAPrintFailure) {
    for (const QString& porta : {QStringLiteral("branco.prn"), QStringLiteral("GENERIC"), QStringLiteral("TSPRN")}) {
        SCOPED_TRACE(porta.toStdString());
        try {
            EnviarImpressora(QStringLiteral("  \r\n "), porta);
            ADD_FAILURE() << "a blank label was reported as printed";
        } catch (const ErroEtiqueta& e) {
            EXPECT_EQ(e.texto(), QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
        }
    }
    EXPECT_EQ(ler(QStringLiteral("branco.prn")), QByteArray("<none>"));
    QStringList mostradas;
    EXPECT_TRUE(enviarArquivoPorta(escreverArquivo("\r\n \r\n"), QStringLiteral("branco.prn"),
                                   [&](const QString& m) { mostradas << m; }));
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("Problemas ao enviar dados para a impressora !")});
    EXPECT_EQ(ler(QStringLiteral("branco.prn")), QByteArray("<none>"));
}

// A device that takes no byte (a serial line nobody reads: a pseudo-terminal whose other side
// is never read) fails the label once the write deadline passes, instead of holding the thread.
TEST_F(TransporteTest, DeviceThatNeverTakesTheLabelFailsAtTheDeadline) {
    PtyPair pty;
    ASSERT_TRUE(pty.valido());
    qputenv("DESOSSA_PRINTER_COM5", pty.slave.toUtf8());
    qputenv("DESOSSA_PRINTER_DEVICE_TIMEOUT_MS", "300");
    const QString etiqueta = QStringLiteral("^XA") + QString(1024 * 1024, QLatin1Char('X')) + QStringLiteral("^XZ");
    EXPECT_THROW(EnviarImpressora(etiqueta, QStringLiteral("COM5")), ErroEtiqueta);
    QStringList mostradas;
    EXPECT_TRUE(enviarArquivoPorta(escreverArquivo(etiqueta.toLatin1()), QStringLiteral("COM5"),
                                   [&](const QString& m) { mostradas << m; }));
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("Problemas ao enviar dados para a impressora !")});
    qunsetenv("DESOSSA_PRINTER_COM5");
    qunsetenv("DESOSSA_PRINTER_DEVICE_TIMEOUT_MS");
}

// A symbolic link planted at a file port's name, or anything that is neither a regular file nor
// a device, fails the label; the file the link names is left as it was.
TEST_F(TransporteTest, FilePortNeverFollowsALink) {
    const QString vitima = dir.filePath(QStringLiteral("vitima.txt"));
    {
        QFile f(vitima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("DADOS DO OPERADOR");
    }
    const QString pasta = pastaImpressora();
    ASSERT_TRUE(QFile::link(vitima, QDir(pasta).filePath(QStringLiteral("etiqueta.prn"))));
    ASSERT_TRUE(QFile::link(vitima, dir.filePath(QStringLiteral("atalho.prn"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nova.txt")), QDir(pasta).filePath(QStringLiteral("solto.prn"))));
    ASSERT_TRUE(QDir(pasta).mkdir(QStringLiteral("pasta.prn")));
    for (const QString& porta : {QStringLiteral("etiqueta.prn"), dir.filePath(QStringLiteral("atalho.prn")),
                                 QStringLiteral("solto.prn"), QStringLiteral("pasta.prn")}) {
        SCOPED_TRACE(porta.toStdString());
        EXPECT_THROW(EnviarImpressora(QStringLiteral("^XA^XZ"), porta), ErroEtiqueta);
        QStringList mostradas;
        EXPECT_TRUE(enviarArquivoPorta(escreverArquivo("^XA^XZ"), porta, [&](const QString& m) { mostradas << m; }));
        EXPECT_EQ(mostradas, QStringList{QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(porta)});
    }
    QFile f(vitima);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("DADOS DO OPERADOR"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nova.txt"))));
}

// Connecting to a network printer that does not answer keeps the window's events running and
// ends in the port error at the deadline.
TEST_F(TransporteTest, NetworkPrinterConnectsWithoutBlockingTheWindow) {
    // A listener whose queue is full: the kernel drops further connection requests unanswered.
    const int ouvinte = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ASSERT_EQ(::bind(ouvinte, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    ASSERT_EQ(::listen(ouvinte, 0), 0);
    ASSERT_EQ(::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
    std::vector<int> fila;
    for (int i = 0; i < 4; ++i) {
        fila.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(fila.back(), reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    }
    ::usleep(100 * 1000);
    qputenv("DESOSSA_PRINTER_TCP_TIMEOUT_MS", "800");
    int tiques = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    relogio.start(20);
    const QString porta = QStringLiteral("tcp://127.0.0.1:%1").arg(ntohs(endereco.sin_port));
    try {
        EnviarImpressora(QStringLiteral("^XA^XZ"), porta);
        ADD_FAILURE() << "no error";
    } catch (const ErroEtiqueta& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
    }
    EXPECT_GE(tiques, 10);
    qunsetenv("DESOSSA_PRINTER_TCP_TIMEOUT_MS");
    for (int fd : fila)
        ::close(fd);
    ::close(ouvinte);
}

TEST(Spooler, RawJobsPickAQueueByNameAndTextFollowsTheSelectedQueue) {
    OuvinteRaw generica, padrao;
    SpoolerTeste spooler;
    const QString motivo = spooler.iniciar({{QStringLiteral("GenericZebra"), generica.porta()},
                                            {QStringLiteral("Padrao"), padrao.porta(), true}});
    if (!motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();

    // No queue matches: the raw job goes to the default queue, which stays current.
    ImprimirSpoolRaw(QStringLiteral("NENHUMA"), QStringLiteral("um"));
    EXPECT_EQ(padrao.receber(1), QList<QByteArray>{"um"});
    EXPECT_TRUE(impressoraAtual().isEmpty());

    // "GENERIC" in any letter case selects the spooler and the queue named like it.
    EnviarImpressora(QStringLiteral("dois"), QStringLiteral("generic"));
    EXPECT_EQ(generica.receber(1), QList<QByteArray>{"dois"});
    EXPECT_EQ(impressoraAtual(), QStringLiteral("GenericZebra"));

    // Text printing now goes to the queue selected for the raw job.
    EnviarImpressora(QStringLiteral("tres"), QStringLiteral("TSPRN"));
    const QList<QByteArray> recebidos = generica.receber(2);
    ASSERT_EQ(recebidos.size(), 2);
    EXPECT_EQ(recebidos[1], QByteArray("tres\r\n"));
    EXPECT_EQ(padrao.receber(1).size(), 1);
}

} // namespace

namespace {

// What the spooler does not print is a failure with the reason, never a label counted as printed.
TEST(Spooler, RawJobsTheSpoolerRefusesAreReported) {
    OuvinteRaw recusa;
    SpoolerTeste spooler;
    const QString motivo = spooler.iniciar({{QStringLiteral("GenericParada"), recusa.porta(), false, false}});
    if (!motivo.isEmpty())
        GTEST_SKIP() << motivo.toStdString();
    const QString esperada = QStringLiteral("A impressora GenericParada do spooler recusou a etiqueta: ");
    try {
        EnviarImpressora(QStringLiteral("um"), QStringLiteral("GENERIC"));
        ADD_FAILURE() << "no error";
    } catch (const ErroEtiqueta& e) {
        EXPECT_TRUE(e.texto().startsWith(esperada)) << e.texto().toStdString();
    }

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("etiqueta_1"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("dois\r\n");
    f.close();
    QStringList mostradas;
    EXPECT_TRUE(
        enviarArquivoPorta(arquivo, QStringLiteral("generic"), [&](const QString& m) { mostradas << m; }));
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].startsWith(esperada)) << mostradas[0].toStdString();
}

} // namespace
