// Port names, senders and their messages, against files, a TCP listener and a private spooler.
#include "SpoolerTeste.h"
#include "labels/Transporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace desossa::labels;
using testlabels::ImpressoraRede;
using testlabels::OuvinteRaw;
using testlabels::SpoolerTeste;

namespace {

class TransporteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        anterior = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(anterior); }
    QByteArray ler(const QString& nome) {
        QFile f(nome);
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
        {"blank text sends nothing, not even a line end", "  \r\n ", "blank", "<none>"},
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
        {"an empty file sends nothing", true, "\r\n", "LPT1", false, {}, ""},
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
