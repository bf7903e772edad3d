// The station's box label: its bytes, its round trips with the layout kept for the station
// session, and what the operator is told when the printer fails once the label was sent.
#include "SpoolerTeste.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "labels/EtiquetaEstacao.h"
#include "labels/LayoutsEstacao.h"
#include "labels/Transporte.h"
#include "tests/support/DbFixture.h"
#include "tests/support/IdasEVoltas.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace desossa::labels;
using testlabels::ImpressoraRede;

namespace {

// 902: the destination label (lot, day, dates and a number; a fixed record and a free one).
// 903: the same values, the slaughter date without a cast, so its column type follows the value.
// 900: the line label of the order.
constexpr const char* kLayouts = R"(
INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, sql) VALUES
 (902, 'Destino', 1, 'SELECT :LOTE::text lote, :DIA::text dia, :DATA_PRODUCAO::date data_producao,
                             :DATA_ABATE::date data_abate, 1234.5::numeric peso'),
 (903, 'Destino sem tipo', 1, 'SELECT :LOTE::text lote, :DIA::text dia, :DATA_PRODUCAO::date data_producao,
                                      :DATA_ABATE data_abate -- the slaughter date as bound'),
 (900, 'Linha', 1, 'SELECT :ID_ORDEM_PRODUCAO::numeric ordem, ''DESOSSA''::text setor'),
 (904, 'Só o lote', 1, 'SELECT :LOTE::text lote, :DIA::text dia, :DATA_PRODUCAO::date data_producao,
                              :DATA_ABATE::date data_abate');
INSERT INTO korvo_ven.layout_exp_registro VALUES
 (9021, 902, 1, 1), (9022, 902, 2, 0), (9031, 903, 1, 0), (9001, 900, 1, 1), (9002, 900, 2, 0),
 (9041, 904, 1, 0);
INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, formato, tamanho)
VALUES (1, 9021, 1, 'C', 'LOTE ', NULL, 5), (2, 9021, 2, 'V', 'lote', NULL, 6),
       (3, 9021, 3, 'V', 'data_producao', 'DD/MM/YYYY', 10),
       (4, 9022, 1, 'V', 'dia', NULL, NULL), (5, 9022, 2, 'C', ' ', NULL, NULL),
       (6, 9022, 3, 'V', 'data_abate', 'DD/MM/YY', NULL), (7, 9022, 4, 'C', ' ', NULL, NULL),
       (8, 9022, 5, 'V', 'peso', 'FM9G990D00', NULL),
       (9, 9031, 1, 'V', 'lote', NULL, NULL), (10, 9031, 2, 'C', '|', NULL, NULL),
       (11, 9031, 3, 'V', 'data_abate', 'DD/MM/YYYY', NULL),
       (12, 9001, 1, 'C', 'OP ', NULL, 3), (13, 9001, 2, 'V', 'ordem', 'FM00000000', 10),
       (14, 9002, 1, 'V', 'setor', NULL, NULL),
       (15, 9041, 1, 'V', 'lote', NULL, NULL);
)";

class EtiquetaEstacaoTest : public testsupport::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        sql(QString::fromUtf8(kLayouts));
        porta = dir.filePath(QStringLiteral("etiqueta.prn"));
    }

    EtiquetaDestino destino(int layout, const QString& lote, const QString& dia, const QDate& producao,
                            const QDate& abate) const {
        EtiquetaDestino e;
        e.layout = layout;
        e.ativo = 1;
        e.loteEtiqueta = lote;
        e.dia = dia;
        e.dataProducao = producao;
        e.dataAbate = abate;
        e.porta = porta;
        return e;
    }
    EtiquetaLinha linha(double ordem, const QString& destinoPorta) const {
        EtiquetaLinha e;
        e.idLayout = 900;
        e.etiquetaAtiva = 1;
        e.idOrdemProducao = ordem;
        e.porta = destinoPorta;
        return e;
    }

    // Round trips of the station's session while `imprimir` prints one label.
    int idasEVoltas(const std::function<void(ErroEtiquetaEstacao&)>& imprimir) {
        ErroEtiquetaEstacao erro;
        const int n = testsupport::idasEVoltas(*db::registry::get(), [&] { imprimir(erro); });
        EXPECT_FALSE(erro.v_erro);
        return n;
    }
    QByteArray impresso() const {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    QTemporaryDir dir;
    QString porta;
    std::shared_ptr<db::Connection> outra; // a second station session
};

// The first label of a session reads the layout; every later one is one statement, with the
// same bytes as a label printed from a freshly read layout.
TEST_F(EtiquetaEstacaoTest, KeptLayoutPrintsTheSameBytesInOneRoundTrip) {
    using Imprimir = std::function<void(ErroEtiquetaEstacao&)>;
    struct Caso {
        const char* nome;
        Imprimir primeira, segunda;
        QByteArray bytesPrimeira, bytesSegunda;
    };
    const QVector<Caso> casos = {
        {"destination",
         [&](ErroEtiquetaEstacao& e) {
             imprimirEtiquetaDestino(destino(902, "L12345678", "07", {2024, 3, 5}, {2024, 3, 1}), e);
         },
         [&](ErroEtiquetaEstacao& e) {
             imprimirEtiquetaDestino(destino(902, "AB", "08", {2024, 12, 31}, {2024, 12, 30}), e);
         },
         "LOTE L1234505/03/2024\r\n07 01/03/24 1.234,50\r\n",
         "LOTE AB    31/12/2024\r\n08 30/12/24 1.234,50\r\n"},
        {"line", [&](ErroEtiquetaEstacao& e) { imprimirEtiquetaLinha(linha(1001, porta), e); },
         [&](ErroEtiquetaEstacao& e) { imprimirEtiquetaLinha(linha(42, porta), e); },
         "OP 00001001\r\nDESOSSA\r\n", "OP 00000042\r\nDESOSSA\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(idasEVoltas(c.primeira), 3); // layout statement and fields, data statement, label
        EXPECT_EQ(impresso(), c.bytesPrimeira);
        EXPECT_EQ(idasEVoltas(c.segunda), 1);
        EXPECT_EQ(impresso(), c.bytesSegunda);
        EXPECT_EQ(idasEVoltas(c.primeira), 1);
        EXPECT_EQ(impresso(), c.bytesPrimeira);
    }
    // A session on another connection keeps nothing of this one.
    outra = testsupport::PgCluster::instance().connectPlant(dbName);
    db::registry::set(QStringLiteral("Data_Base"), db::Connection::adopt(outra->handle()));
    EXPECT_EQ(idasEVoltas(casos[1].segunda), 3);
    EXPECT_EQ(impresso(), casos[1].bytesSegunda);
}

// An office change to a layout reaches the station when its window opens again.
TEST_F(EtiquetaEstacaoTest, AnEditedLayoutPrintsWhenTheStationOpensAgain) {
    ErroEtiquetaEstacao erro;
    const EtiquetaDestino etq = destino(902, "L1", "07", {2024, 3, 5}, {2024, 3, 1});
    imprimirEtiquetaDestino(etq, erro);
    EXPECT_EQ(impresso(), "LOTE L1    05/03/2024\r\n07 01/03/24 1.234,50\r\n");
    sql(QStringLiteral(
        "UPDATE korvo_ven.layout_exp_campo SET conteudo = 'LT ', tamanho = 3 WHERE id_layout_exp_campo = 1;"
        "UPDATE korvo_ven.layout_exp SET sql = replace(sql, '1234.5', '99') WHERE id_layout_exp = 902"));
    imprimirEtiquetaDestino(etq, erro);
    EXPECT_EQ(impresso(), "LOTE L1    05/03/2024\r\n07 01/03/24 1.234,50\r\n");

    esquecerLayoutsEstacao(); // the station window opens
    EXPECT_EQ(idasEVoltas([&](ErroEtiquetaEstacao& e) { imprimirEtiquetaDestino(etq, e); }), 3);
    EXPECT_EQ(impresso(), "LT L1    05/03/2024\r\n07 01/03/24 99,00\r\n");
    EXPECT_FALSE(erro.v_erro);
}

// A column whose type follows its value is formatted by the value's type of each label, as a
// freshly read layout would be; a layout that cannot print raises its error on every label.
TEST_F(EtiquetaEstacaoTest, EachSetOfValueTypesHasItsOwnLabelStatement) {
    struct Caso {
        const char* nome;
        QDate abate;
        QByteArray bytes;
        int idasEVoltas;
    };
    const QVector<Caso> casos = {
        {"no slaughter date: a text column", {}, "L1|\r\n", 3},
        {"a slaughter date: a date column with its format", {2024, 3, 1}, "L1|01/03/2024\r\n", 2},
        {"no slaughter date again", {}, "L1|\r\n", 1},
        {"another slaughter date", {2025, 1, 2}, "L1|02/01/2025\r\n", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(idasEVoltas([&](ErroEtiquetaEstacao& e) {
                      imprimirEtiquetaDestino(destino(903, "L1", "07", {2024, 3, 5}, c.abate), e);
                  }),
                  c.idasEVoltas);
        EXPECT_EQ(impresso(), c.bytes);
    }
    // A data statement without DIA: the layer's error on every label, nothing printed.
    sql(QStringLiteral(
        "UPDATE korvo_ven.layout_exp SET sql = 'SELECT :LOTE::text lote, :DATA_PRODUCAO::date dp,"
        " :DATA_ABATE::date data_abate' WHERE id_layout_exp = 903"));
    esquecerLayoutsEstacao();
    for (int vez = 0; vez < 2; ++vez) {
        ErroEtiquetaEstacao erro;
        try {
            imprimirEtiquetaDestino(destino(903, "L1", "07", {2024, 3, 5}, {2024, 3, 1}), erro);
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Parameter 'DIA' not found"));
        }
        EXPECT_EQ(impresso(), QByteArray());
    }
}

// The station prints inside the weighing's transaction and undoes it when the label fails. A
// printer that resets the connection once it had the label's bytes may have printed it: the
// operator is told that the weighing was not recorded and that such a label is void.
TEST_F(EtiquetaEstacaoTest, APrinterFailureAfterTheLabelWasSentSaysTheLabelIsVoid) {
    qputenv("DESOSSA_PRINTER_TCP_CLOSE_WAIT_MS", "5000");
    ImpressoraRede reset(ImpressoraRede::Modo::ResetNoMeio);
    const QString semPasta = dir.filePath(QStringLiteral("nao/existe.prn"));
    struct Caso {
        const char* nome;
        QString porta;
        QString texto;
    };
    const QVector<Caso> casos = {
        {"reset after the label's bytes", reset.url(),
         "Problemas ao enviar a etiqueta para a porta " + reset.url() +
             " da impressora! A pesagem não foi gravada: se alguma etiqueta saiu da impressora, ela não vale "
             "e "
             "deve ser descartada!"},
        {"port that does not open: nothing was sent", semPasta,
         "Problemas ao abrir conexão com a porta " + semPasta + " da impressora !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ErroEtiquetaEstacao erro;
        try {
            imprimirEtiquetaLinha(linha(1001, c.porta), erro);
            ADD_FAILURE() << "no error";
        } catch (const ErroEtiqueta& e) {
            EXPECT_EQ(e.texto(), c.texto);
        }
        EXPECT_FALSE(erro.v_erro);
    }
    qunsetenv("DESOSSA_PRINTER_TCP_CLOSE_WAIT_MS");
}

// A label whose fields all come out blank would let the box leave without a label: it is the
// label's error, so the weighing is undone, and no byte reaches the port.
TEST_F(EtiquetaEstacaoTest, ABlankLabelIsAnError) {
    for (const QString& lote : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(lote.size());
        ErroEtiquetaEstacao erro;
        try {
            imprimirEtiquetaDestino(destino(904, lote, "07", {2024, 3, 5}, {2024, 3, 1}), erro);
            ADD_FAILURE() << "a blank label was reported as printed";
        } catch (const ErroEtiqueta& e) {
            EXPECT_TRUE(e.texto().contains(QStringLiteral("A pesagem não foi gravada"))) << e.texto().toStdString();
        }
        EXPECT_FALSE(erro.v_erro);
        EXPECT_EQ(impresso().trimmed(), QByteArray());
    }
    ErroEtiquetaEstacao erro;
    imprimirEtiquetaDestino(destino(904, QStringLiteral("L1"), "07", {2024, 3, 5}, {2024, 3, 1}), erro);
    EXPECT_EQ(impresso(), QByteArray("L1\r\n"));
}

} // namespace
