// The station object runs one operation at a time: input delivered inside the transaction of a
// hook rack or a pallet waits (codes) or is refused (keys), and the rows end as those of the same
// inputs delivered one after the other. On the pallet fixture's rows, without windows.
#include "bench/station/VistaSemJanela.h"
#include "tests/station/EntradaLeitor.h"
#include "station/estacao/Estacao.h"
#include "tests/station/PalletFixture.h"

#include <functional>

using namespace pallettest;

namespace {

// The view without windows, with a hook on every paint (between the labels of a loop, inside its
// transaction): the worst moment for input.
class VistaComPintura : public bancada::VistaSemJanela {
  public:
    std::function<void()> aoPintar;
    std::function<void()> aoConfirmarPeso; // "Peso Confirmado!", inside the confirmation
    void pintar() override {
        if (aoPintar)
            aoPintar();
    }
    void pesoConfirmado() override {
        VistaSemJanela::pesoConfirmado();
        if (aoConfirmarPeso)
            aoConfirmarPeso();
    }
};

// What the station left behind: its weighings in piece order, the labels consumed and every
// message shown.
struct Desfecho {
    QString pesagens;
    QString consumidas;
    QStringList mensagens;
    bool operator==(const Desfecho&) const = default;
};

void PrintTo(const Desfecho& d, std::ostream* os) {
    *os << d.pesagens.toStdString() << " / " << d.consumidas.toStdString() << " / "
        << d.mensagens.join(QLatin1Char('|')).toStdString();
}

class UmaOperacaoTest : public PalletTest {
  protected:
    void SetUp() override {
        PalletTest::SetUp();
        // Hook rack 5 holds two boxes of quarters; a box of mode "Leitor" weighs what is typed.
        sql(QStringLiteral("INSERT INTO korvo_pcp.gancheira (id_gancheira) VALUES (5);"
                           "UPDATE korvo_pcp.lote_entrada SET id_gancheira = 5 WHERE id_lote_entrada IN (9001, 9002)"));
        estacao.lista = contexto;
        estacao.dados = dados;
    }

    // A fresh entry in mode "Leitor" with 12 kg typed, as the window leaves it.
    void preparar() {
        estacaotest::entradaDoLeitor(estacao, vista);
        vista.sonsDeErro = vista.pesosConfirmados = 0;
    }

    Desfecho desfecho() const {
        return {adminValue(QStringLiteral("SELECT string_agg(concat_ws(' ', numero, peso, forma_entrada, id_lote_entrada), "
                                          "';' ORDER BY numero, id_lote_entrada) FROM korvo_pec.pesagem_desossa"))
                    .asString(),
                adminValue(QStringLiteral("SELECT string_agg(id_lote_entrada::text, ',' ORDER BY id_lote_entrada) "
                                          "FROM korvo_pcp.lote_entrada WHERE cancelado = 1"))
                    .asString(),
                vista.mostrados};
    }

    // The codes read one after the other.
    Desfecho emSequencia(const QStringList& codigos) {
        preparar();
        for (const QString& codigo : codigos)
            estacao.lerCodigo(codigo);
        return desfecho();
    }

    VistaComPintura vista;
    Estacao estacao{vista};
};

} // namespace

// A code read inside the hook rack's or the plain pallet's transaction waits for its end; the
// station ends as if it had been read afterwards.
TEST_F(UmaOperacaoTest, CodigoLidoDentroDoLacoEsperaOFim) {
    struct Caso {
        const char* nome;
        QString laco;
        bool (*dentro)(const EstadoEstacao&);
        QString durante;
    };
    const Caso casos[] = {
        {"gancheira", QStringLiteral("G5"), [](const EstadoEstacao& e) { return e.lendo_gancheira; },
         QStringLiteral("00010003")},
        {"pallet", QStringLiteral("P50"), [](const EstadoEstacao& e) { return e.lendo_pallet; },
         QStringLiteral("00010003")},
        {"código recusado no pallet", QStringLiteral("P50"), [](const EstadoEstacao& e) { return e.lendo_pallet; },
         QStringLiteral("99999999")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        const Desfecho seguido = emSequencia({c.laco, c.durante});
        ASSERT_FALSE(seguido.pesagens.isEmpty()) << seguido.mensagens.join(u'\n').toStdString();

        TearDown();
        SetUp();
        preparar();
        int entregues = 0;
        vista.aoPintar = [&] {
            if (entregues == 0 && c.dentro(estacao.estado)) {
                ++entregues;
                estacao.lerCodigo(c.durante);
                EXPECT_TRUE(c.dentro(estacao.estado)) << "the code was read inside the loop";
            }
        };
        estacao.lerCodigo(c.laco);
        EXPECT_EQ(entregues, 1);
        EXPECT_FALSE(estacao.emOperacao());
        EXPECT_EQ(desfecho(), seguido);
    }
}

// F5, F10 and Alt+F10 pressed while a pallet is registered are refused with the error sound: the
// pallet is consumed as without them and nothing else runs.
TEST_F(UmaOperacaoTest, TeclasDuranteOPalletSaoRecusadas) {
    const Desfecho sozinho = emSequencia({QStringLiteral("P50")});
    ASSERT_FALSE(sozinho.pesagens.isEmpty());

    TearDown();
    SetUp();
    preparar();
    QStringList executadas;
    int recusadas = 0;
    vista.aoPintar = [&] {
        if (!estacao.estado.lendo_pallet || recusadas > 0)
            return;
        const std::pair<const char*, std::function<void()>> teclas[] = {
            {"F5", [&] { estacao.B_ConfirmaClick(); }},
            {"F10", [&] { estacao.estornarUltimaPesagem(); }},
            {"Alt+F10", [&] { estacao.estornarEtiquetas(); }},
        };
        for (const auto& [nome, acao] : teclas) {
            if (estacao.iniciar(acao))
                executadas << QString::fromLatin1(nome);
            else
                ++recusadas;
        }
    };
    estacao.lerCodigo(QStringLiteral("P50"));
    EXPECT_EQ(recusadas, 3);
    EXPECT_EQ(executadas, QStringList());
    EXPECT_EQ(vista.sonsDeErro, 3);
    EXPECT_EQ(desfecho(), sozinho);
}

// More codes than the queue holds: the first ones are read after the operation in their order,
// the rest are refused with the error sound at once and named in one message afterwards.
TEST_F(UmaOperacaoTest, FilaCheiaRecusaComMensagem) {
    preparar();
    const int excesso = 2;
    QStringList codigos;
    for (int i = 0; i < Estacao::kCodigosEmEspera + excesso; ++i)
        codigos << QStringLiteral("999990%1").arg(i, 2, 10, QLatin1Char('0'));
    bool entregue = false;
    int sonsDentro = 0;
    vista.aoPintar = [&] {
        if (entregue || !estacao.estado.lendo_pallet)
            return;
        entregue = true;
        for (const QString& codigo : codigos)
            estacao.lerCodigo(codigo);
        sonsDentro = vista.sonsDeErro;
    };
    estacao.lerCodigo(QStringLiteral("P50"));
    EXPECT_EQ(sonsDentro, excesso);
    QStringList esperadas;
    for (int i = 0; i < Estacao::kCodigosEmEspera; ++i)
        esperadas << QStringLiteral("Etiqueta não localizada no estoque!");
    esperadas << QStringLiteral("Leitura recusada! A estação estava ocupada com outra operação. Leia novamente: "
                                "99999016, 99999017");
    EXPECT_EQ(vista.mostrados, esperadas);
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(), 3);
}

// A confirmation asked for while one runs (the nested F5 of a loop) is refused with the error
// sound: the weighing is recorded once.
TEST_F(UmaOperacaoTest, ConfirmacaoNaoEntraEmOutra) {
    preparar();
    int recusadas = 0;
    vista.aoConfirmarPeso = [&] {
        const int antes = vista.sonsDeErro;
        estacao.B_ConfirmaClick();
        recusadas += vista.sonsDeErro - antes;
    };
    estacao.lerCodigo(QStringLiteral("00010003"));
    EXPECT_EQ(recusadas, 1);
    EXPECT_EQ(vista.pesosConfirmados, 1);
    EXPECT_EQ(desfecho().pesagens, QStringLiteral("1 12.000 L 9003")) << vista.mostrados.join(u'\n').toStdString();
}
