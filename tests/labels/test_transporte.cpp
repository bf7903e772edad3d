// Port names, senders and their messages, against files, a TCP listener and a private spooler.
#include "SpoolerTeste.h"
#include "labels/Transporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace desossa::labels;
using testlabels::OuvinteRaw;
using testlabels::SpoolerTeste;

namespace {

class TransporteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(anterior); }
    QByteArray ler(const QString& nome)
    {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QString escreverArquivo(const QByteArray& conteudo)
    {
        const QString nome = dir.filePath(QStringLiteral("etiqueta_1"));
        QFile f(nome);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return nome;
    }
    QTemporaryDir dir;
    QString anterior;
};

TEST_F(TransporteTest, EnviarImpressoraToDevicesAndFiles)
{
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

TEST_F(TransporteTest, EnviarImpressoraRaisesOneTextForEveryFailure)
{
    try {
        EnviarImpressora(QStringLiteral("X"), QStringLiteral("/sem/pasta/porta"));
        FAIL() << "no error";
    } catch (const ErroEtiqueta& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Problemas ao abrir conexão com a porta /sem/pasta/porta da impressora !"));
    }
}

TEST_F(TransporteTest, NetworkPortSendsTheBytesOverTcp)
{
    OuvinteRaw ouvinte;
    EnviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("tcp://127.0.0.1:%1").arg(ouvinte.porta()));
    EXPECT_EQ(ouvinte.receber(1), QList<QByteArray>{"^XA^XZ\r\n"});
}

TEST_F(TransporteTest, DeviceNamesWithoutADeviceAreFilesOfThatName)
{
    if (QFileInfo::exists(QStringLiteral("/dev/usb/lp0")))
        GTEST_SKIP() << "a printer device is attached";
    EXPECT_EQ(caminhoDispositivo(QStringLiteral("LPT1")), QStringLiteral("LPT1"));
    EXPECT_EQ(caminhoDispositivo(QStringLiteral("/tmp/x")), QStringLiteral("/tmp/x"));
}

TEST_F(TransporteTest, PrintFileArrivesAsOneLineAndItsMessages)
{
    if (QFileInfo::exists(QStringLiteral("/dev/usb/lp0")))
        GTEST_SKIP() << "a printer device is attached";
    struct Caso {
        const char* nome;
        bool arquivoExiste;
        QByteArray conteudo;
        QString porta;
        bool erro;
        QStringList mensagens;
        QByteArray esperado; // what the port file holds
    };
    const QVector<Caso> casos = {
        {"three lines arrive as one line and CR LF", true, "^XA\r\n^FDx\xe7^FS\r\n^XZ\r\n", "LPT1", false, {}, "^XA^FDx\xe7^FS^XZ\r\n"},
        {"a missing file is an error without a message", false, "", "LPT2", true, {}, "<none>"},
        {"an empty file sends nothing", true, "\r\n", "LPT3", false, {}, "<none>"},
        {"a port that cannot be opened", true, "A", "/sem/pasta/LPT1", true,
         {"Problemas ao abrir a porta /sem/pasta/LPT1 da impressora !"}, "<none>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString arquivo = escreverArquivo(c.conteudo);
        if (!c.arquivoExiste) {
            QFile::remove(arquivo);
        }
        QStringList mostradas;
        EXPECT_EQ(enviarArquivoPorta(arquivo, c.porta, [&](const QString& m) { mostradas << m; }), c.erro);
        EXPECT_EQ(mostradas, c.mensagens);
        EXPECT_EQ(ler(c.porta), c.esperado);
    }
}

TEST(Spooler, RawJobsPickAQueueByNameAndTextFollowsTheSelectedQueue)
{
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
