/*
 * Checks how scale settings are read from the database, how the list of scale connections is built
 * and how the serial port search stores what it finds. The fixture seeds one station with five
 * scale items and one with none, and the tests compare what the lookups return with those rows.
 * The list tests tie two results together: the INDICE column of the scale query must address the
 * matching entry of TListaBalancas. The port search runs against a pseudo-terminal that an
 * environment variable maps to a COM name, while a thread plays the scale.
 */
#include "db/Query.h"
#include "devices/ComPort.h"
#include "devices/ListaBalancas.h"
#include "devices/Rotinas.h"
#include "tests/devices/PtyPair.h"
#include "tests/support/DbFixture.h"

#include <QObject>
#include <QTcpSocket>

#include <atomic>
#include <chrono>
#include <thread>

using namespace desossa::devices;
using testsupport::recorder;

namespace {

class ConfigTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base one has to be called, and before the
        // rows go in.
        DbTest::SetUp();
        // Item 10 overrides many station values and is the default. Items 10 and 11 share a port,
        // 13 is the TCP one and 14 has no model. Station 200 has no items and mostly null columns,
        // which brings out the fallbacks. The mixed case in ports and parities is deliberate input
        // for the upper-casing checks.
        sql(QStringLiteral(
            "insert into korvo_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso) values "
            "(1, 'generica', null, 3), (2, 'TOLEDO', 'F', null);"
            "insert into korvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, porta, "
            "  sleep, caracter_estab, utiliza_estabilizacao_balanca, numero_decimais, inicio_string, fim_string, "
            "  bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, porta_leitor, tipo_leitor, "
            "  string_inicio_leitor, string_fim_leitor, paridade_leitor, controle_fluxo_leitor, "
            "  terminal_sem_porta_serial, equip_clas_bits_parada, equip_clas_inicio_lombo) values "
            "(100, 1, 'EST1', 'MODELO POSTO', 'com9', 10, 'Estavel', 1, 3, 2, 13, 4800, 7, 2, 'par', 'hardware', "
            "  'com4', 'S', ']', '#', 'ímpar', 'xon', 0, 1.6, 300),"
            "(200, 1, 'EST2', null, 'COM1', null, null, null, null, null, null, null, null, null, '', null, null, "
            "  'L', null, null, 'marca', 'Software', 1, null, null);"
            "insert into korvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
            "  id_balanca, padrao, descricao_balanca, comunicacao, porta, ip, ip_porta, detectar_porta_serial, sleep, "
            "  numero_decimais, bits_parada, paridade, protocolo_captura_peso, comando_leitura_balanca) values "
            "(10, 100, 1, 1, 'Balança 1', 'S', 'com3', null, null, 1, 50, null, 1.5, 'MARCA', 1, 5),"
            "(11, 100, 2, 0, 'Balança 2', 'S', 'com3', null, null, 0, null, 2, null, null, null, null),"
            "(12, 100, 1, 0, 'Balança 3', 'S', 'COM1', null, null, 0, null, null, null, null, null, null),"
            "(13, 100, 2, 0, 'Balança IP', 'I', null, '10.0.0.5', 40001, 0, null, null, null, null, null, null),"
            "(14, 100, null, 0, 'Sem modelo', 'S', 'COM7', null, null, 0, null, null, null, null, null, null);"));
    }
};

} // namespace

// A text that matches nothing falls back to ppEspaco, not to ppNenhum: that holds for the empty
// text and for "IMPAR" without its accent. Flow control falls back the other way, to cfNenhum, as
// "xon" shows.
TEST(Paridade, TextsMapUpperCased)
{
    const struct {
        const char* texto;
        TParidadePeriferico esperada;
    } casos[] = {{"NENHUM", TParidadePeriferico::ppNenhum}, {"par", TParidadePeriferico::ppPar},
                 {"Ímpar", TParidadePeriferico::ppImpar}, {"ímpar", TParidadePeriferico::ppImpar},
                 {"marca", TParidadePeriferico::ppMarca}, {"", TParidadePeriferico::ppEspaco},
                 {"IMPAR", TParidadePeriferico::ppEspaco}};
    for (const auto& c : casos)
        EXPECT_EQ(paridadePeriferico(QString::fromUtf8(c.texto)), c.esperada) << c.texto;
    EXPECT_EQ(controleFluxoPeriferico(QStringLiteral("hardware")), TControleFluxo::cfHardware);
    EXPECT_EQ(controleFluxoPeriferico(QStringLiteral("Software")), TControleFluxo::cfSoftware);
    EXPECT_EQ(controleFluxoPeriferico(QStringLiteral("xon")), TControleFluxo::cfNenhum);
}

// A value comes from the item when its column is filled and from the station row when it is null.
// Sleep is 50 in the item and 10 in the station, so 50 wins; the item's decimals are null, so the
// station's 3 is used.
TEST_F(ConfigTest, ItemOverStationRow)
{
    const TParametrizacaoPeriferico r = buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), 10);
    EXPECT_TRUE(r.Parametrizado);
    // The model's own name, upper-cased, wins over the station's free text 'MODELO POSTO'.
    EXPECT_EQ(r.Balanca, QStringLiteral("GENERICA"));
    // The model row has a null rotina, which reads as the generic routine.
    EXPECT_EQ(r.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(r.PortaComunicacao, QStringLiteral("COM3"));
    EXPECT_EQ(r.TempoEspera, 50);                 // item
    EXPECT_EQ(r.NumeroDecimais, 3);               // station
    EXPECT_EQ(r.CaracterEstab, QStringLiteral("E")); // first character
    EXPECT_EQ(r.CaracterInicio, 2);
    EXPECT_EQ(r.CaracterFim, 13);
    EXPECT_DOUBLE_EQ(r.BitsParada, 1.5);
    EXPECT_EQ(r.Paridade, TParidadePeriferico::ppMarca);
    EXPECT_EQ(r.ControleFluxo, TControleFluxo::cfHardware);
    EXPECT_EQ(r.PortaComunicacaoLeitor, QStringLiteral("COM4"));
    EXPECT_EQ(r.StringInicioLeitor, QStringLiteral("]"));
    EXPECT_EQ(r.ParidadeLeitor, TParidadePeriferico::ppImpar);
    EXPECT_EQ(r.ControleFluxoLeitor, TControleFluxo::cfNenhum);
    EXPECT_EQ(r.FormaEnvioPeso, 3);               // model
    EXPECT_EQ(r.protocoloBalancaPrix, 1);
    EXPECT_EQ(r.protocoloCapturaPeso, 1);
    EXPECT_EQ(r.ComandoLeituraPrix, 5);
    EXPECT_EQ(r.detectar_porta_serial, 1);
    EXPECT_EQ(r.balancaComunicacao, QStringLiteral("S"));
    // The seeded 1.6 comes out as 2, so the conversion rounds and does not truncate.
    EXPECT_DOUBLE_EQ(r.EquipClasBitsParada, 2.0); // read as an integer
    EXPECT_EQ(r.PosicaoInicialLombo, 300);
    EXPECT_DOUBLE_EQ(r.id_parametro_balanca_item, 10);
    EXPECT_DOUBLE_EQ(r.id_parametro_balanca, 100);

    // A TCP item has no port name of its own, yet PortaComunicacao is still filled from the
    // station; code that picks the transport has to look at balancaComunicacao.
    const TParametrizacaoPeriferico ip = buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), 13);
    EXPECT_EQ(ip.TipoRotinaBalanca, QStringLiteral("F"));
    EXPECT_EQ(ip.balancaIP, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(ip.balancaIpPorta, 40001);
    EXPECT_EQ(ip.PortaComunicacao, QStringLiteral("COM9")); // station's port
}

TEST_F(ConfigTest, CapacityOfTheScaleModelInGrams)
{
    // Capacity is stored in kilograms and returned in whole grams: 150.5 becomes 150,500. Only
    // model 1 is updated, so item 13, on model 2, shows the result for a model that has none.
    sql(QStringLiteral("update korvo_pcp.balanca set capacidade = 150.5 where id_balanca = 1"));
    EXPECT_EQ(buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), 10).CapacidadeGramas, 150'500);
    EXPECT_EQ(buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), 13).CapacidadeGramas, 0); // no limit
    EXPECT_EQ(buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), 14).CapacidadeGramas, 0); // no model
}

TEST_F(ConfigTest, DefaultItemStationAloneAndNoRow)
{
    // Without an item id the lookup takes the item flagged padrao, which is 10 here.
    EXPECT_DOUBLE_EQ(buscarParametrizacaoPeriferico(1, QStringLiteral("EST1")).id_parametro_balanca_item, 10);

    // A station row without items still counts as configured; only the item and model values are
    // absent or defaulted.
    const TParametrizacaoPeriferico so = buscarParametrizacaoPeriferico(1, QStringLiteral("EST2"));
    EXPECT_TRUE(so.Parametrizado);
    EXPECT_EQ(so.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(so.PortaComunicacao, QStringLiteral("COM1"));
    EXPECT_EQ(so.Paridade, TParidadePeriferico::ppEspaco);
    EXPECT_EQ(so.ParidadeLeitor, TParidadePeriferico::ppMarca);
    EXPECT_EQ(so.UtilizaEstabilizacaoBalanca, 0); // null column
    EXPECT_EQ(so.TerminalSemPortaSerial, 1);
    EXPECT_TRUE(so.balancaComunicacao.isEmpty());

    // Company 2 has no station of this name, so the company is part of the key. With no row the
    // stability flags keep their default of 1, whereas a row with a null column gives 0, as seen
    // above.
    const TParametrizacaoPeriferico nada = buscarParametrizacaoPeriferico(2, QStringLiteral("EST1"));
    EXPECT_FALSE(nada.Parametrizado);
    EXPECT_EQ(nada.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(nada.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_TRUE(nada.TipoRotinaBalanca.isEmpty());
}

TEST_F(ConfigTest, ScaleListAndSelectionIndex)
{
    db::Query qryBalanca;
    abrirQryBalanca(qryBalanca, 1, QStringLiteral("EST1"));
    QStringList linhas;
    // Each entry pairs an item with its position in the connection list. Items 10 and 11 are both
    // on "com3" and share index 3; index 2 belongs to "COM7", whose item has no model and so is
    // not listed.
    for (; !qryBalanca.eof(); qryBalanca.next())
        linhas << QStringLiteral("%1:%2").arg(qryBalanca.field("ID_PARAMETRO_BALANCA_ITEM").asInteger())
                      .arg(qryBalanca.field("INDICE").asInteger());
    // Default first; no item without a model; distinct ports in byte order: "10.0.0.5:40001",
    // "COM1", "COM7", "com3".
    EXPECT_EQ(linhas, (QStringList{"10:3", "11:3", "12:1", "13:0"}));

    // Declared before the lists, so it is destroyed after them.
    QObject dono;
    TListaBalancas lista;
    lista.criarListaBalancas(&dono, 1, QStringLiteral("EST1"));
    ASSERT_EQ(lista.count(), 4); // "COM7" (item without a model) is a station port too
    EXPECT_NE(qobject_cast<QTcpSocket*>(lista.item(0)), nullptr);
    EXPECT_NE(qobject_cast<TComPort*>(lista.item(1)), nullptr);
    EXPECT_NE(qobject_cast<TComPort*>(lista.item(3)), nullptr);
    EXPECT_TRUE(lista.item(3)->objectName().isEmpty());
    // A second call must not append the same ports again: the count stays 4 and does not become 8.
    lista.criarListaBalancas(&dono, 1, QStringLiteral("EST1")); // once per window
    EXPECT_EQ(lista.count(), 4);
    lista.liberar();
    EXPECT_EQ(lista.count(), 0);

    TListaBalancas vazia;
    vazia.criarListaBalancas(&dono, 1, QStringLiteral("EST2"));
    EXPECT_EQ(vazia.count(), 0);
    // Exactly one dialog also shows that building the EST1 list raised none.
    ASSERT_EQ(recorder().dialogs().size(), 1u);
    EXPECT_EQ(recorder().dialogs()[0].text,
              QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."));
}

namespace {

// Points COM1..COM20 at missing devices, except the ones given.
void mapearPortas(const QHash<int, QString>& existentes)
{
    // Names that are not given point at paths that do not exist, so the search cannot end up on a
    // real device of the machine running the tests. The range ends at COM20, the last name the
    // search tries.
    for (int n = 1; n <= 20; ++n)
        qputenv(QStringLiteral("DESOSSA_SERIAL_COM%1").arg(n).toLatin1().constData(),
                existentes.value(n, QStringLiteral("/dev/nao-existe-%1").arg(n)).toLocal8Bit());
}

void limparPortas()
{
    // The environment belongs to the whole process, so the same twenty names are removed again to
    // keep them from reaching later tests.
    for (int n = 1; n <= 20; ++n)
        qunsetenv(QStringLiteral("DESOSSA_SERIAL_COM%1").arg(n).toLatin1().constData());
}

// A scale that keeps talking on the pseudo-terminal while the search runs.
struct BalancaFalante {
    // Borrows the descriptor without owning it: the PtyPair must outlive this object.
    explicit BalancaFalante(const PtyPair& pty) : master(pty.master)
    {
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        // The master is non-blocking before the thread starts. With no reader the terminal's
        // buffer can fill, and a blocking write would then keep the thread from seeing parar, and
        // the join from returning.
        thread = std::thread([this] {
            while (!parar) {
                // The frame is 11 bytes: STX, three status characters, six digits and CR, without
                // the literal's terminator. A write that fails is dropped, since the next round
                // sends the frame again.
                const ssize_t n = ::write(master, "\x02 0 012345\r", 11);
                (void)n;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~BalancaFalante()
    {
        // The flag has to be set before the join, or the loop would not end. Destroying a thread
        // that is still joinable would terminate the program.
        parar = true;
        thread.join();
    }
    int master;
    // Atomic because the destructor writes it while the thread reads it.
    std::atomic<bool> parar{false};
    std::thread thread;
};

QString portaDoItem(int id)
{
    // Reads the table directly, so the tests see what was stored and not what a settings struct
    // holds in memory.
    return db::selectValue(QStringLiteral("select porta from korvo_pcp.parametro_balanca_item "
                                          "where id_parametro_balanca_item = :id"),
                           {{QStringLiteral("id"), id}})
        .asString();
}

} // namespace

TEST_F(ConfigTest, DetectionWalksNamesAndStoresOnlyANewPort)
{
    PtyPair pty;
    ASSERT_TRUE(pty.valido());
    mapearPortas({{5, pty.slave}});
    TParametrizacaoPeriferico r = buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), 10);
    {
        // The scope ends the talking scale before the part where nobody answers. porta is declared
        // later, so it is destroyed first, while the scale is still talking.
        BalancaFalante balanca(pty);
        TComPort porta;
        porta.setPort(QStringLiteral("COM3"));
        // The configured COM3 leads nowhere, so the search goes on to COM5, the only name mapped
        // to the pseudo-terminal, and stores it for item 10.
        detectarPortaSerialBalanca(r, porta);
        EXPECT_TRUE(porta.Connected());
        EXPECT_EQ(porta.Port(), QStringLiteral("COM5"));
        EXPECT_EQ(portaDoItem(10), QStringLiteral("COM5"));

        // The configured port answers at once: nothing stored.
        sql(QStringLiteral("update korvo_pcp.parametro_balanca_item set porta = 'OUTRA' where "
                           "id_parametro_balanca_item = 10"));
        // Only the settings in memory now say COM5, while the table holds the marker 'OUTRA'. If
        // the search stored a port equal to the configured one, the marker would be overwritten.
        r.PortaComunicacao = QStringLiteral("COM5");
        detectarPortaSerialBalanca(r, porta);
        EXPECT_EQ(portaDoItem(10), QStringLiteral("OUTRA"));
    }
    EXPECT_TRUE(recorder().dialogs().empty());

    // Nobody answers: warning, nothing stored; without the flag nothing is probed.
    mapearPortas({});
    TComPort porta;
    porta.setPort(QStringLiteral("COM3"));
    detectarPortaSerialBalanca(r, porta);
    EXPECT_FALSE(porta.Connected());
    // A failed search leaves the port object on the last name tried, not on the one it started
    // with.
    EXPECT_EQ(porta.Port(), QStringLiteral("COM20"));
    EXPECT_EQ(portaDoItem(10), QStringLiteral("OUTRA"));
    ASSERT_EQ(recorder().dialogs().size(), 1u);
    EXPECT_EQ(recorder().dialogs()[0].text, QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança "
                                                           "está ligada e conectada na Estação de Trabalho!!"));
    // With the flag off the name stays COM3, although COM3 leads nowhere, and the dialog above is
    // not followed by a walk through the names.
    r.detectar_porta_serial = 0;
    porta.setPort(QStringLiteral("COM3"));
    detectarPortaSerialBalanca(r, porta);
    EXPECT_EQ(porta.Port(), QStringLiteral("COM3"));
    limparPortas();
}

TEST_F(ConfigTest, GravarPortaIgnoresBlankName)
{
    const TParametrizacaoPeriferico r = buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), 12);
    // A name of blanks must leave the row as it was. The second call, with a real name, shows that
    // this item can be written and that the blank was the reason.
    gravarPortaSerialBalanca(r, QStringLiteral("  "));
    EXPECT_EQ(portaDoItem(12), QStringLiteral("COM1"));
    gravarPortaSerialBalanca(r, QStringLiteral("COM8"));
    EXPECT_EQ(portaDoItem(12), QStringLiteral("COM8"));
}

TEST_F(ConfigTest, ListEntryAtEveryIndexWhenAPortIsNeitherSerialNorTcp)
{
    // Items of another kind on ports that sort before the serial ones: "COM0" and "COM00"
    // come between "10.0.0.5:40001" and "COM1".
    sql(QStringLiteral("insert into korvo_pcp.parametro_balanca_item (id_parametro_balanca_item, "
                       "  id_parametro_balanca, id_balanca, padrao, descricao_balanca, comunicacao, porta) values "
                       "(15, 100, 1, 0, 'Outro tipo', 'X', 'COM0'),"
                       "(16, 100, 1, 0, 'Sem tipo', null, 'COM00')"));
    QObject dono;
    TListaBalancas lista;
    lista.criarListaBalancas(&dono, 1, QStringLiteral("EST1"));
    // Six distinct ports, sorted: the TCP one, COM0, COM00, COM1, COM7 and com3.
    EXPECT_EQ(lista.count(), 6);

    db::Query qryBalanca;
    abrirQryBalanca(qryBalanca, 1, QStringLiteral("EST1"));
    QStringList linhas;
    for (; !qryBalanca.eof(); qryBalanca.next()) {
        const qint64 id = qryBalanca.field("ID_PARAMETRO_BALANCA_ITEM").asInteger();
        const int indice = int(qryBalanca.field("INDICE").asInteger());
        linhas << QStringLiteral("%1:%2").arg(id).arg(indice);
        const QString tipo = buscarParametrizacaoPeriferico(1, QStringLiteral("EST1"), id).balancaComunicacao;
        // A port of another kind keeps a null entry, so the later indexes still fit. Were COM0 and
        // COM00 left out of the list, COM1 would sit at 1 while the query says 3, and a window
        // would open the wrong scale. Callers must expect null here.
        QObject* entrada = lista.item(indice);
        if (tipo == QLatin1String("S"))
            EXPECT_NE(qobject_cast<TComPort*>(entrada), nullptr) << id;
        else if (tipo == QLatin1String("I"))
            EXPECT_NE(qobject_cast<QTcpSocket*>(entrada), nullptr) << id;
        else
            EXPECT_EQ(entrada, nullptr) << id;
    }
    EXPECT_EQ(linhas, (QStringList{"10:5", "11:5", "12:3", "13:0", "15:1", "16:2"}));
    lista.liberar();
    EXPECT_EQ(lista.count(), 0);
}
