// The station's opening: from the list's "I&niciar", the entry mode it chooses and how it
// arranges the window, the device checks, F1 and the closed-row lock.
#include "station/janela/InstalaEstacao.h"
#include "tests/devices/PtyPair.h"
#include "tests/station/EstacaoFixture.h"

#include "entries/GroupedGrid.h"
#include "framework/NumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace estacaotest;
using desossa::station::FormaEntrada;
using testsupport::recorder;

namespace {

// The scale is configured on the slave end of a pseudo-terminal, so the station has a real port to
// open while no weight ever arrives to change what the opening left.
class AberturaTest : public EstacaoTest {
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        // Stops the set-up before the slave's path is written to the configuration if the pair
        // could not be created.
        ASSERT_TRUE(pty.valido());
        balancaSerial(pty.slave);
    }
    // Lives as long as the test object, so cases that repeat TearDown and SetUp configure the same
    // port again.
    PtyPair pty; // a scale that sends nothing
};

} // namespace

// Follows the whole round trip: the click opens the station on the current item, a weighing is
// added while it is open, and the list shows it after the station closes.
TEST_F(AberturaTest, IniciarAbreAEstacaoDaLinhaModalERecarregaAListaAoFechar)
{
    desossa::station::instalarEstacao();
    TF_PesagemDesossa& l = abrirLista();
    ASSERT_TRUE(l.hasCurrentItem());
    QString titulo, ordem, op;
    // The callback runs inside btnIniciarClick, while the modal window exists. It copies the texts
    // into locals because the window can't be relied on once the click returns, and the checks
    // come after that.
    recorder().answerWindow([&](QDialog& janela) {
        // The cast to a reference throws if another kind of window opens, so a wrong dialog can't
        // be read as the station.
        auto& w = dynamic_cast<TF_PesagemDesossaDetalhe&>(janela);
        titulo = w.windowTitle();
        ordem = w.cmbOrdemProducao->currentData().toString();
        op = w.txtOrdemProducao->text();
        // A weighing recorded elsewhere while the station is open.
        sql(QStringLiteral(
            "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero) "
            "VALUES (1, 1001, 21.5, 1)"));
        return 0;
    });
    l.btnIniciarClick();
    const auto janelas = recorder().dialogs();
    ASSERT_FALSE(janelas.empty());
    EXPECT_EQ(janelas.front().className, QStringLiteral("TF_PesagemDesossaDetalhe"));
    EXPECT_EQ(titulo, QStringLiteral("Detalhes Entrada Produção"));
    EXPECT_EQ(ordem, QStringLiteral("1001"));
    EXPECT_EQ(op, QStringLiteral("500"));
    // The list reloaded: "Realizada" counts the new weighing.
    ASSERT_TRUE(l.hasCurrentItem());
    EXPECT_DOUBLE_EQ(l.Q_PesagemDesossa.field(QStringLiteral("PESADAS")).asFloat(), 21.5);
}

// Each row pairs the settings with the whole arrangement expected. A slaughter date turns "B", "M"
// and "X" into the reader mode, but "A" keeps reader and scale. Without a date, a null or unknown
// default such as "X" gives the scale.
TEST_F(AberturaTest, ModoDeAberturaEOQueAJanelaMostra)
{
    struct Caso {
        const char* padrao; // FORMA_ENTRADA_PADRAO of the line (null for none)
        bool dataAbate;     // the item has a slaughter date
        // Manual entry needs both to be 1. With "M" and either one at 0, the station falls back to
        // the scale and the manual option is disabled.
        int permiteManual, pesagemManual;
        // Version 2 hides the mode selector and makes Edit4 read-only, whatever the mode.
        int versao; // VERSAO_CONTROLE_ESTOQUE
        FormaEntrada forma;
        bool manualHabilitado;
        // Visible: scale display, label panel, tare panel, address panel, manual quantity, scale
        // selector, mode selector.
        bool peso, etiqueta, tara, endereco, quantidade, seletorBalanca, seletorForma;
        // In these rows F1 is enabled only in the scale mode. Reader with scale shows the
        // "E&ncerrar" caption on a disabled button, even though Pesando is still false.
        bool f1Habilitado;
        const char* f1;
        bool confirma;     // "F5 - &Confirma" enabled
        bool pesoEditavel; // Edit2
    };
    const char* abrir = "F1-&Abrir";
    const char* encerrar = "F1-E&ncerrar";
    const Caso casos[] = {
        {nullptr, false, 1, 1, 1, FormaEntrada::Balanca, true, true, false, true, true, false, true, true,
         true, abrir, false, false},
        {"B", true, 1, 1, 1, FormaEntrada::Leitor, true, false, true, false, false, false, false, true, false,
         abrir, false, false},
        {"M", false, 1, 1, 1, FormaEntrada::Manual, true, false, false, false, true, true, false, true, false,
         abrir, true, true},
        {"M", true, 1, 1, 1, FormaEntrada::Leitor, true, false, true, false, false, false, false, true, false,
         abrir, false, false},
        {"M", false, 0, 1, 1, FormaEntrada::Balanca, false, true, false, true, true, false, true, true, true,
         abrir, false, false},
        {"M", false, 1, 0, 1, FormaEntrada::Balanca, false, true, false, true, true, false, true, true, true,
         abrir, false, false},
        {"L", false, 1, 1, 1, FormaEntrada::Leitor, true, false, true, false, false, false, false, true,
         false, abrir, false, false},
        {"A", false, 1, 1, 1, FormaEntrada::LeitorBalanca, true, true, true, true, false, false, true, true,
         false, encerrar, false, false},
        {"A", true, 1, 1, 2, FormaEntrada::LeitorBalanca, true, true, true, true, false, false, true, false,
         false, encerrar, false, false},
        {"X", false, 1, 1, 1, FormaEntrada::Balanca, true, true, false, true, true, false, true, true, true,
         abrir, false, false},
        {"X", true, 1, 1, 1, FormaEntrada::Leitor, true, false, true, false, false, false, false, true, false,
         abrir, false, false},
        {nullptr, false, 1, 1, 2, FormaEntrada::Balanca, true, true, false, true, true, false, true, false,
         true, abrir, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 manual %3/%4 versão %5")
                .arg(QLatin1String(c.padrao ? c.padrao : "null"), c.dataAbate ? "com abate" : "sem abate")
                .arg(c.permiteManual)
                .arg(c.pesagemManual)
                .arg(c.versao)
                .toStdString());
        // Gives each case a fresh database and station. The framework has already run SetUp before
        // the body and runs TearDown after it, so calling them in this order keeps the pairs
        // balanced.
        TearDown();
        SetUp();
        // The mode is bound as a parameter so that a null default reaches the column as a real
        // NULL, not as text. There is no WHERE, so the order's line is included without naming it.
        sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = :F"),
            {{QStringLiteral("F"), c.padrao ? db::Value(c.padrao) : db::Value()}});
        sql(QStringLiteral("UPDATE korvo_rh.funcionario SET permite_pesagem_desossa_manual = %1, "
                           "pesagem_desossa_manual = %2")
                .arg(c.permiteManual)
                .arg(c.pesagemManual));
        // All settings are written before abrirEstacao, since the checks look at the arrangement
        // made during the opening.
        sql(QStringLiteral("UPDATE korvo.config_korvo SET versao_controle_estoque = %1").arg(c.versao));
        if (c.dataAbate)
            sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET data_abate = current_date - 1"));
        TF_PesagemDesossaDetalhe& w = abrirEstacao();

        EXPECT_EQ(w.formaEntrada(), c.forma);
        EXPECT_EQ(w.rbFormaEntrada[1]->isEnabled(), c.manualHabilitado);
        // isVisibleTo tells whether the panel would show if the window did, so the result doesn't
        // depend on the window itself being on screen.
        EXPECT_EQ(w.Panel9->isVisibleTo(&w), c.peso);
        EXPECT_EQ(w.Panel_Etiqueta->isVisibleTo(&w), c.etiqueta);
        EXPECT_EQ(w.Panel3->isVisibleTo(&w), c.tara);
        EXPECT_EQ(w.Panel_Enderecamento->isVisibleTo(&w), c.endereco);
        EXPECT_EQ(w.pnlQtdManual->isVisibleTo(&w), c.quantidade);
        EXPECT_EQ(w.cmbBalanca->isVisibleTo(&w), c.seletorBalanca);
        EXPECT_EQ(w.cxRadioGroup1->isVisibleTo(&w), c.seletorForma);
        EXPECT_EQ(w.Edit4->isReadOnly(), c.versao == 2);
        EXPECT_EQ(w.SpeedButton10->isEnabled(), c.f1Habilitado);
        EXPECT_EQ(w.SpeedButton10->text(), QString::fromUtf8(c.f1));
        EXPECT_EQ(w.B_Confirma->isEnabled(), c.confirma);
        EXPECT_EQ(!w.Edit2->isReadOnly(), c.pesoEditavel);
        EXPECT_FALSE(w.estado.Pesando);
        EXPECT_TRUE(w.estado.Nova_Pesagem);
        EXPECT_EQ(w.estado.verifica_forma_entrada, c.forma != FormaEntrada::Manual);
        // "Pesagem Manual" only for "Leitor e Balança" in stock-control version 1.
        EXPECT_EQ(w.ChkPesagemManual->isVisibleTo(&w),
                  c.forma == FormaEntrada::LeitorBalanca && c.versao == 1);
        // The keyboard-wedge reader ticks and hides "F12 - Manual " in the reading modes.
        const bool leitura = c.forma == FormaEntrada::Leitor || c.forma == FormaEntrada::LeitorBalanca;
        // isHidden looks at the check box's own flag, so a hidden parent panel would not count as
        // the box being hidden.
        EXPECT_EQ(w.CheckBox2->isChecked(), leitura);
        EXPECT_EQ(w.CheckBox2->isHidden(), leitura);
        EXPECT_EQ(mostrados(), QStringList());
    }
}

// Each case removes one setting that its mode needs, and the opening must report it once and stop
// before arranging the panels.
TEST_F(AberturaTest, ConfiguracaoQueFaltaParaOModoDeixaOsPaineisComoEstavam)
{
    struct Caso {
        const char* nome;
        const char* ajuste; // statement that breaks the workstation's configuration
        const char* padrao; // the line's default mode
        const char* mensagem;
    };
    const Caso casos[] = {
        {"balança serial sem porta", "UPDATE korvo_pcp.parametro_balanca_item SET porta = NULL", "B",
         "Terminal: ESTACAO01. É necessário configurar a porta da Balança em Parâmetros de Produção!!"},
        {"balança TCP sem endereço",
         "UPDATE korvo_pcp.parametro_balanca_item SET comunicacao = 'I', porta = NULL, ip = NULL", "A",
         "Terminal: ESTACAO01. É necessário configurar o IP da Balança em Parâmetros de Produção!!"},
        {"leitor serial sem porta",
         "UPDATE korvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = NULL", "L",
         "Terminal: ESTACAO01. É necessário configurar a porta do Leitor em Parâmetros de Produção!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        // Runs after SetUp because that is where the scale is configured; done earlier, the
        // missing setting would be filled in again.
        sql(QString::fromUtf8(c.ajuste));
        sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = '%1'")
                .arg(QLatin1String(c.padrao)));
        TF_PesagemDesossaDetalhe& w = abrirEstacao();
        int erros = 0;
        // Only critical messages are counted, so other notices may appear. The count of exactly
        // one catches both a missing error and a repeated one.
        for (const auto& d : recorder().dialogs()) {
            if (d.icon == desossa::MessageIcon::Critical) {
                ++erros;
                EXPECT_EQ(d.text, QString::fromUtf8(c.mensagem));
            }
        }
        EXPECT_EQ(erros, 1);
        // The arrangement of step 4 did not run: F1 stays as the opening left it and the new
        // weighing flag is not set.
        EXPECT_FALSE(w.SpeedButton10->isEnabled());
        // A completed opening sets both flags in these three modes, so false here shows that it
        // stopped. The label panel says the same for "A" and "L", while for "B" it is hidden
        // either way.
        EXPECT_FALSE(w.estado.Nova_Pesagem);
        EXPECT_FALSE(w.estado.verifica_forma_entrada);
        EXPECT_FALSE(w.Panel_Etiqueta->isVisibleTo(&w));
    }
}

TEST_F(AberturaTest, F1AbreEFechaAPesagem)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    // The clicks below need the scale mode, the one in which the opening leaves F1 enabled.
    ASSERT_EQ(w.formaEntrada(), FormaEntrada::Balanca);
    // Opens, closes and opens again, to show that a second opening works like the first. The
    // button's caption names the next action, so it reads "E&ncerrar" while Pesando is true.
    const struct {
        const char* legenda;
        bool pesando, chave;
    } ciclo[] = {{"F1-E&ncerrar", true, true}, {"F1-&Abrir", false, false}, {"F1-E&ncerrar", true, true}};
    for (const auto& passo : ciclo) {
        w.SpeedButton10->click();
        EXPECT_EQ(w.SpeedButton10->text(), QString::fromUtf8(passo.legenda));
        EXPECT_EQ(w.estado.Pesando, passo.pesando);
        EXPECT_EQ(w.b_Liga->isChecked(), passo.chave);
    }
    // Closing shows the negative tare in the weight field and the net display, in red.
    w.SpeedButton10->click();
    // Only the sign is checked here, and the next two lines require the same text in all three
    // fields, so the test doesn't depend on a particular tare.
    EXPECT_TRUE(w.Label19->text().startsWith(QLatin1Char('-')));
    EXPECT_EQ(w.Edit2->text(), w.Label19->text());
    EXPECT_EQ(w.Label22->text(), w.Label19->text());
    EXPECT_EQ(w.Label22->property("cor").toInt(), int(desossa::devices::CorPeso::Vermelho));
    // Differs from a station just opened, where this flag is true before the first F1.
    EXPECT_FALSE(w.estado.Nova_Pesagem);
}

TEST_F(AberturaTest, LinhaEncerradaTravaAEstacaoSemControleDeProducao)
{
    struct Caso {
        int controleProducao;
        bool travada;
    };
    // The item is closed in both cases, so the production control parameter alone decides: 0 locks
    // the station, 1 lets it open normally.
    for (const Caso c : {Caso{0, true}, Caso{1, false}}) {
        SCOPED_TRACE(c.controleProducao);
        TearDown();
        SetUp();
        sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET situacao = 'A';"
                           "UPDATE korvo_pcp.parametros SET utiliza_controle_producao = %1")
                .arg(c.controleProducao));
        TF_PesagemDesossaDetalhe& w = abrirEstacao();
        // Collected before any key is sent, so the notice can only come from the opening.
        const QStringList avisos = mostrados();
        EXPECT_EQ(avisos.contains(
                      QStringLiteral("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! ")),
                  c.travada);
        EXPECT_EQ(w.SpeedButton10->isEnabled(), !c.travada);
        EXPECT_EQ(w.Edit3->isReadOnly(), c.travada);
        EXPECT_EQ(w.cxRadioGroup1->isEnabled(), !c.travada);
        EXPECT_TRUE(w.B_Sair->isEnabled());
        // The rest of the opening did not run on a locked station.
        EXPECT_EQ(w.cmbOrdemProducao->count() > 0, !c.travada);
        // Keys do nothing on the closed row, but Esc closes the station.
        QTest::keyClick(&w, Qt::Key_F1);
        // Holds in both cases: with production control on, the F1 button is enabled, yet the key
        // still starts no weighing because the row is closed.
        EXPECT_FALSE(w.estado.Pesando);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
}
