// The multi-label loops run through the station object: after every outcome the weighings, the
// labels consumed, the label bytes at the file port and the operator's messages agree. A label on
// paper belongs to a committed weighing, or the operator was told by number that it is void.
#include "bench/station/VistaSemJanela.h"
#include "tests/station/EntradaLeitor.h"
#include "station/estacao/Estacao.h"
#include "station/leitura/EtiquetasRastreadas.h"
#include "tests/station/ConfirmacaoFixture.h"
#include "tests/station/PalletFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace pallettest;

namespace {

class VistaComPintura : public bancada::VistaSemJanela {
  public:
    std::function<void()> aoPintar; // between the labels of a loop, inside its transaction
    void pintar() override {
        if (aoPintar)
            aoPintar();
    }
};

// What a loop left: its weighings (number and weight), the labels consumed, the bytes at the port
// and the messages shown.
struct Desfecho {
    QString pesagens;
    QString consumidas;
    QString porta;
    QStringList mensagens;
};

class LacosTest : public PalletTest {
  protected:
    void SetUp() override {
        PalletTest::SetUp();
        // Hook rack 5 holds three boxes; line 10 prints the newest weighing's number and weight.
        sql(QStringLiteral("INSERT INTO korvo_pcp.gancheira (id_gancheira) VALUES (5);"
                           "UPDATE korvo_pcp.lote_entrada SET id_gancheira = 5, codigo_sif = NULL"
                           " WHERE id_lote_entrada IN (9001, 9002, 9003);"
                           "UPDATE korvo_pcp.linha_producao SET localiza_op_said_prod_codbarra = 1,"
                           " id_layout_etq_entrada_desossa = 1"));
        sql(QString::fromUtf8(confirmacaotest::kLayoutCaixa));
        carregar(1001);
        contexto.linha.definir(QStringLiteral("ETIQUETA_ATIVA"), 1);
        contexto.linha.definir(QStringLiteral("DESCRICAO_ETIQUETA"), QStringLiteral("CAIXA"));
        estacao.lista = contexto;
        estacao.dados = dados;
        porta = pasta.filePath(QStringLiteral("etiqueta.prn"));
    }

    // A fresh entry in mode "Leitor" with 12 kg typed.
    void preparar() {
        estacaotest::entradaDoLeitor(estacao, vista);
        vista.porta = porta;
    }

    Desfecho desfecho() const {
        QFile f(porta);
        return {adminValue(QStringLiteral("SELECT coalesce(string_agg(concat_ws(' ', numero, peso, id_lote_entrada), "
                                          "';' ORDER BY numero), '') FROM korvo_pec.pesagem_desossa"))
                    .asString(),
                adminValue(QStringLiteral("SELECT coalesce(string_agg(id_lote_entrada::text, ',' ORDER BY "
                                          "id_lote_entrada), '') FROM korvo_pcp.lote_entrada WHERE cancelado = 1"))
                    .asString(),
                f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString(), vista.mostrados};
    }
    QString logs() const {
        return adminValue(QStringLiteral("SELECT coalesce(string_agg(descricao, '|' ORDER BY id_pesagem_desossa_log), '')"
                                         " FROM korvo_pec.pesagem_desossa_log"))
            .asString();
    }

    VistaComPintura vista;
    Estacao estacao{vista};
    QTemporaryDir pasta;
    QString porta;
};

const QString kVazias = QStringLiteral("As pesagens não foram gravadas: as etiquetas impressas de número %1 não valem "
                                       "e devem ser descartadas!");

} // namespace

// Hook rack × outcome. A refusal of one label (another SIF, no weight) leaves that label and
// records the others; a print failure or a lost connection in the middle rolls the rack back and
// names the label already printed as void, in the message and the weighing log.
TEST_F(LacosTest, GancheiraPorDesfecho) {
    enum class Meio { Nada, SemImpressora, SemConexao }; // what happens after the first label
    struct Caso {
        const char* nome;
        QString antes; // SQL run before the rack is read
        Meio meio;
        QString pesagens;
        QString consumidas;
        QString porta; // label bytes at the port
        QStringList mensagens;
        QString log;
    };
    const QString sif = QStringLiteral("Não é permitido gravar o SIF 9999! O lote de Matéria-Prima 1001, da Ordem de "
                                       "Produção 500 pertence ao SIF 1234!");
    const QString outroSif = QStringLiteral("UPDATE korvo_pcp.lote_entrada SET codigo_sif = '9999' WHERE id_lote_entrada = ");
    const QString semPorta = pasta.filePath(QStringLiteral("nao/existe/etiqueta.prn"));
    const QString vazia = kVazias.arg(QStringLiteral("0001"));
    const QString cancelado = QStringLiteral(" Problemas ao confirmar processo. Processo cancelado!");
    const Caso casos[] = {
        {"all accepted", QString(), Meio::Nada, QStringLiteral("1 12.000 9001;2 12.000 9002;3 12.000 9003"),
         QStringLiteral("9001,9002,9003"), QStringLiteral("3\r\n12.000\r\n"), {}, QString()},
        {"other SIF at the first label", outroSif + QStringLiteral("9001"), Meio::Nada,
         QStringLiteral("1 12.000 9002;2 12.000 9003"), QStringLiteral("9002,9003"), QStringLiteral("2\r\n12.000\r\n"),
         {sif}, QString()},
        {"other SIF at the middle label", outroSif + QStringLiteral("9002"), Meio::Nada,
         QStringLiteral("1 12.000 9001;2 12.000 9003"), QStringLiteral("9001,9003"), QStringLiteral("2\r\n12.000\r\n"),
         {sif}, QString()},
        {"other SIF at the last label", outroSif + QStringLiteral("9003"), Meio::Nada,
         QStringLiteral("1 12.000 9001;2 12.000 9002"), QStringLiteral("9001,9002"), QStringLiteral("2\r\n12.000\r\n"),
         {sif}, QString()},
        {"print failure in the middle", QString(), Meio::SemImpressora, QString(), QString(),
         QStringLiteral("1\r\n12.000\r\n"),
         {QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(semPorta) + cancelado, vazia},
         vazia},
        {"connection lost in the middle", QString(), Meio::SemConexao, QString(), QString(),
         QStringLiteral("1\r\n12.000\r\n"),
         {QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Nada foi gravado. terminating "
                         "connection due to administrator command") +
              cancelado,
          vazia},
         vazia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        if (!c.antes.isEmpty())
            sql(c.antes);
        preparar();
        bool primeira = true;
        vista.aoPintar = [&] {
            if (!primeira || !estacao.estado.lendo_gancheira)
                return;
            primeira = false;
            if (c.meio == Meio::SemImpressora) {
                vista.porta = semPorta;
            } else if (c.meio == Meio::SemConexao) {
                const qint64 pid = db::selectValue(QStringLiteral("SELECT pg_backend_pid()")).asInteger();
                adminValue(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
            }
        };
        estacao.lerCodigo(QStringLiteral("G5"));
        const Desfecho d = desfecho();
        EXPECT_EQ(d.pesagens, c.pesagens);
        EXPECT_EQ(d.consumidas, c.consumidas);
        EXPECT_EQ(d.porta, c.porta);
        EXPECT_EQ(d.mensagens.join(u'|').toStdString(), c.mensagens.join(u'|').toStdString());
        EXPECT_EQ(logs(), c.log);
        EXPECT_FALSE(db::registry::get()->inTransaction());
    }
}

// Plain pallet × outcome: its labels are registered all together or none, by the list the station
// checked. A label another station consumed after the station's checks refuses the pallet.
TEST_F(LacosTest, PalletComumPorDesfecho) {
    enum class Meio { Nada, ConsumidaPorOutra, SemConexao }; // what happens after the n-th label
    struct Caso {
        const char* nome;
        QString antes;
        Meio meio;
        int depoisDe;
        QString pesagens;
        QString consumidas;
        QStringList mensagens;
    };
    const QString outroSif = QStringLiteral("UPDATE korvo_pcp.lote_entrada SET codigo_sif = '9999' WHERE id_lote_entrada = ");
    const QString sif = QStringLiteral("Não é permitido gravar o SIF 9999! O lote de Matéria-Prima 1001, da Ordem de "
                                       "Produção 500 pertence ao SIF 1234!");
    const QString cancelado = QStringLiteral(" Problemas ao confirmar processo. Processo cancelado!");
    const Caso casos[] = {
        {"all accepted", QString(), Meio::Nada, 0, QStringLiteral("1 10.000 9501;2 20.000 9502;3 30.000 9503"),
         QStringLiteral("9501,9502,9503"), {}},
        {"other SIF at the first label", outroSif + QStringLiteral("9501"), Meio::Nada, 0, QString(), QString(), {sif}},
        {"other SIF at the middle label", outroSif + QStringLiteral("9502"), Meio::Nada, 0, QString(), QString(), {sif}},
        {"other SIF at the last label", outroSif + QStringLiteral("9503"), Meio::Nada, 0, QString(), QString(), {sif}},
        {"last label consumed by another station after the checks", QString(), Meio::ConsumidaPorOutra, 3,
         QStringLiteral("900001 30.000 9503"), QString(),
         {QStringLiteral("Etiqueta(s) do Pallet 50 já consumida(s) ou alterada(s) por outra estação! Leia o Pallet "
                         "novamente.") +
          cancelado}},
        {"connection lost in the middle", QString(), Meio::SemConexao, 1, QString(), QString(),
         {QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Nada foi gravado. terminating "
                         "connection due to administrator command") +
          cancelado}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        if (!c.antes.isEmpty())
            sql(c.antes);
        preparar();
        int lidas = 0;
        vista.aoPintar = [&] {
            if (!estacao.estado.lendo_pallet || ++lidas != c.depoisDe)
                return;
            if (c.meio == Meio::ConsumidaPorOutra) {
                sql(QStringLiteral("INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso,"
                                   " numero, id_lote_entrada) VALUES (900001, 1001, 30, 900001, 9503)"));
            } else if (c.meio == Meio::SemConexao) {
                const qint64 pid = db::selectValue(QStringLiteral("SELECT pg_backend_pid()")).asInteger();
                adminValue(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
            }
        };
        estacao.lerCodigo(QStringLiteral("P50"));
        const Desfecho d = desfecho();
        EXPECT_EQ(d.pesagens, c.pesagens);
        EXPECT_EQ(d.consumidas, c.consumidas);
        EXPECT_EQ(d.porta, QString());
        EXPECT_EQ(d.mensagens.join(u'|').toStdString(), c.mensagens.join(u'|').toStdString());
        EXPECT_EQ(logs(), QString());
        EXPECT_FALSE(db::registry::get()->inTransaction());
        EXPECT_FALSE(estacao.estado.lendo_pallet);
    }
}

// A hook of tracked labels: each piece takes its own label's box; a label without a quarter in
// stock leaves its piece without a box instead of the box of the piece before.
using confirmacaotest::ConfirmacaoTest;

TEST_F(ConfirmacaoTest, PecaRastreadaSemQuarteioNaoHerdaACaixaAnterior) {
    plana(FormaEntrada::LeitorBalanca);
    entrada.gancheira = true;
    entrada.pecasGancheira = 2;
    entrada.pesagemManual = true;
    entrada.pesoDigitado = 10;
    EtiquetasRastreadas rastreadas;
    rastreadas.qtd_registros = 2;
    for (const char* codigo : {"R000000000100111", "R000000000100112"}) {
        EtiquetaRastreada e;
        e.CODBAR_ETIQUETA = QString::fromLatin1(codigo);
        e.BANDA = 1;
        e.SEQUENCIAL_PRODUTO = 100;
        e.ID_ORDEM_PRODUCAO = 1001;
        rastreadas.acrescentar(e);
    }
    entrada.rastreadas = &rastreadas;
    estado.id_lote_entrada = 9001; // the box read with the first label
    const confirmacao::ResultadoGravacao r = gravar();
    ASSERT_EQ(r.fim, confirmacao::ResultadoGravacao::Fim::Gravada);
    EXPECT_EQ(adminValue(QStringLiteral("SELECT string_agg(numero || ':' || coalesce(id_lote_entrada::text, '-'), ' '"
                                        " ORDER BY numero) FROM korvo_pec.pesagem_desossa"))
                  .asString(),
              QStringLiteral("1:9001 2:-"));
}
