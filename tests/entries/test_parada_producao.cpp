/*
 * Checks the control of production stops: when one begins, what its window demands and which row
 * it leaves in the database. gerenciarParada is called first; it either resumes a stop still open
 * for the station or arms the idle timer. The stop window is then answered through the recorder,
 * with the answer queued before the call that opens it. A constant server clock makes the
 * durations exact, and the idle handler is called directly so that no test waits for real time.
 * Process listing and termination are replaced in the logoff test, so no process is ended.
 */
#include "tests/entries/EntriesFixture.h"

#include "entries/U_ControleParadaProducao.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QFileInfo>
#include <QTimer>

using entriestest::EntriesTest;
using testsupport::recorder;

namespace {

// The server time in these tests. Stop times are compared with it exactly, so an expected start is
// this value minus a known interval.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(9, 30, 0));

class ParadaTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // The weighing of today at ESTACAO01 is what makes order 500 the active one; moved to an
        // earlier day, it no longer does. The scale row supplies the name the stop window shows
        // for the station.
        sql(QStringLiteral(
            "INSERT INTO korvo_pcp.categoria_parada VALUES (1, 'MANUTENCAO'), (2, 'FALTA DE MATERIAL');"
            "INSERT INTO korvo_pcp.categoria_parada_motivo VALUES (11, 1, 'QUEBRA DA SERRA'), (12, 1, 'ESTEIRA'),"
            " (21, 2, 'SEM CARCACA');"
            "INSERT INTO korvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, nome_alias)"
            " VALUES (8, 1, 'ESTACAO01', 'BALANCA 1');"
            "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, nome_terminal,"
            " data_movimento) VALUES (1, 1001, 10, 'ESTACAO01', localtimestamp(0));"));
    }

    // The caller owns the window through the pointer although dono is its parent. It has to be
    // released before the fixture's dono is destroyed, which a local variable in a test
    // guarantees. The clock is replaced before any stop can begin.
    std::unique_ptr<TF_ControleParadaProducao> janela()
    {
        auto p = std::make_unique<TF_ControleParadaProducao>(&dono);
        p->setRelogioServidor([] { return kAgora; });
        return p;
    }

    // Answers the next stop window: reads its stopwatch, picks the tiles and goes back.
    void escolheMotivo(int categoria, int motivo, QString* cronometro = nullptr)
    {
        // The arguments are tile positions, not ids. The tiles come in alphabetical order:
        // category 0 is FALTA DE MATERIAL and 1 is MANUTENCAO, where reason 0 is ESTEIRA and 1 is
        // QUEBRA DA SERRA. cronometro is written when the window opens, so its target must still
        // exist then.
        recorder().answerWindow([=](QDialog& w) {
            auto& p = static_cast<TF_ControleParadaProducao&>(w);
            if (cronometro)
                *cronometro = p.lblCronometro->text();
            p.categoriaClick(categoria);
            p.motivoClick(motivo);
            p.B_VoltarClick();
            return p.result();
        });
    }

    db::Query paradas()
    {
        // Reads the table at the moment of the call, so it is called again after each action whose
        // effect is to be seen.
        db::Query q(QStringLiteral("SELECT * FROM korvo_pcp.controle_parada_producao ORDER BY id_controle_parada_producao"));
        q.open();
        return q;
    }

    QWidget dono; // stands for the entry list that owns the stop window
};

} // namespace

// An idle stop starts when the idle time has passed, dated back by that time.
TEST_F(ParadaTest, ParadaPorOciosidade)
{
    // The parameter is in minutes and the timer in milliseconds: 2 gives 120000. Both NULL and 0
    // fall back to 30000, half a minute.
    struct Caso {
        const char* minutos;
        int intervaloMs;
    } casos[] = {{"2", 120000}, {"NULL", 30000}, {"0", 30000}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.minutos);
        TearDown();
        SetUp();
        // Set before gerenciarParada, which arms the timer with the resulting interval.
        sql(QStringLiteral("UPDATE korvo_pcp.parametros SET tempo_ocioso_ctrl_paradas = %1")
                .arg(QString::fromLatin1(c.minutos)));
        auto p = janela();
        p->gerenciarParada(TPrograma::EntradaProducao, 10);
        EXPECT_EQ(p->TimerOcioso->interval(), c.intervaloMs);
        EXPECT_TRUE(recorder().dialogs().empty());

        QString cronometro;
        recorder().answerWindow([&](QDialog& w) {
            auto& j = static_cast<TF_ControleParadaProducao&>(w);
            cronometro = j.lblCronometro->text();
            j.TimerOciosoTimer(); // idle again while the window shows: nothing happens
            j.categoriaClick(1);  // "MANUTENCAO" / "QUEBRA DA SERRA"
            j.motivoClick(1);
            j.B_VoltarClick();
            return j.result();
        });
        // Stands for the timer running out. The call returns once the queued answer has closed the
        // window, so the row can be read next.
        p->TimerOciosoTimer();
        // For 120000 ms the stopwatch starts at 00:02:00, and for 30000 ms at 00:00:30.
        EXPECT_EQ(cronometro, QTime(0, 0).addMSecs(c.intervaloMs).toString(QStringLiteral("HH:mm:ss")));
        db::Query q = paradas();
        ASSERT_EQ(q.rowCount(), 1);
        // With 2 minutes the stop runs from 09:28:00 to 09:30:00, so the idle time itself counts
        // as part of it.
        EXPECT_EQ(q.field(QStringLiteral("DATA_HORA_INICIO")).asDateTime(), kAgora.addMSecs(-c.intervaloMs));
        EXPECT_EQ(q.field(QStringLiteral("DATA_HORA_FINAL")).asDateTime(), kAgora);
        EXPECT_EQ(q.field(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")).asInteger(), 11);
        EXPECT_EQ(q.field(QStringLiteral("ID_TABELA_PCP")).asInteger(), 500);
        EXPECT_EQ(q.field(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), 10);
        EXPECT_EQ(q.field(QStringLiteral("ESTACAO_TRABALHO")).asString(), QStringLiteral("ESTACAO01"));
        EXPECT_EQ(q.field(QStringLiteral("OPERADOR")).asString(), QStringLiteral("POSTGRES"));
        EXPECT_EQ(q.field(QStringLiteral("ORIGEM_PARADA")).asInteger(), 0);
        // One dialog in total, so the idle call made inside the window opened no second one.
        EXPECT_EQ(recorder().dialogs().size(), 1u);
    }
}

// Only input that the module's own windows receive holds the idle timer back, its message
// and error boxes included.
TEST_F(ParadaTest, VigiaDeOciosidadeContaSoEntradaDoModulo)
{
    QLineEdit campoDeFora; // a window of the host, opened before the module's
    campoDeFora.show();
    auto p = janela();
    p->gerenciarParada(TPrograma::EntradaProducao, 10);
    // Its window is dono, the owner given to the control, which makes it a window of the module.
    auto* campoDoModulo = new QLineEdit(&dono);
    dono.show();
    dono.activateWindow();
    // Lets the activation of dono take effect before the ownerless box opens, since the box counts
    // as the module's by being opened while the module is in front.
    QApplication::processEvents();
    // A box without an owner, opened by the module (as the message windows are).
    QDialog mensagem;
    auto* campoDaMensagem = new QLineEdit(&mensagem);
    mensagem.show();
    QApplication::processEvents();
    // param tells whether the event counts as activity and is expected to stop the timer.
    struct Caso {
        const char* name;
        QWidget* alvo;
        QEvent::Type tipo;
        bool param;
    };
    const Caso casos[] = {
        {"tecla no modulo", campoDoModulo, QEvent::KeyPress, true},
        {"mensagem 1025 no modulo", campoDoModulo, TF_ControleParadaProducao::EventoAtividade, true},
        {"tecla numa mensagem do modulo", campoDaMensagem, QEvent::KeyPress, true},
        {"tecla fora do modulo", &campoDeFora, QEvent::KeyPress, false},
        {"soltar tecla no modulo", campoDoModulo, QEvent::KeyRelease, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // Restarted for each case, because an earlier event may have stopped it.
        p->TimerOcioso->start();
        if (c.tipo == QEvent::KeyPress || c.tipo == QEvent::KeyRelease) {
            QKeyEvent e(c.tipo, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            // sendEvent delivers at once, without the event queue, so the timer can be checked
            // right after it. It also needs no keyboard focus, which lets the host's field receive
            // a key directly.
            QApplication::sendEvent(c.alvo, &e);
        } else {
            QEvent e(c.tipo);
            QApplication::sendEvent(c.alvo, &e);
        }
        EXPECT_EQ(p->TimerOcioso->isActive(), !c.param);
    }
    // The line change stops the timer as well.
    p->TimerOcioso->start();
    p->atualizaLinhaProducao(11);
    EXPECT_FALSE(p->TimerOcioso->isActive());
    EXPECT_EQ(p->vIdLinhaProducaoAtiva, 11);
}

// The idle time runs only while a window of the module is in use: not while the operator works
// in one of the host's windows (the list is not modal then).
TEST_F(ParadaTest, OciosidadeSoContaComOModuloEmUso)
{
    QWidget janelaDoHost;
    janelaDoHost.show();
    auto p = janela();
    p->gerenciarParada(TPrograma::EntradaProducao, 10);
    dono.show();
    QDialog mensagem; // opened by the module while the list is in front
    dono.activateWindow();
    QApplication::processEvents();
    mensagem.show();
    QApplication::processEvents();
    struct Caso {
        const char* name;
        QWidget* ativa;
        bool conta;
    } casos[] = {
        {"janela do host", &janelaDoHost, false},
        {"lista", &dono, true},
        {"mensagem do modulo", &mensagem, true},
        {"de volta ao host", &janelaDoHost, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        c.ativa->activateWindow();
        QApplication::processEvents();
        // Activation depends on the window system; without the expected window in front, the timer
        // checks below would say nothing.
        ASSERT_EQ(QApplication::activeWindow(), c.ativa);
        p->TimerOcioso->start();
        // The event loop runs out of work and is about to wait.
        emit QAbstractEventDispatcher::instance()->aboutToBlock();
        EXPECT_EQ(p->TimerOcioso->isActive(), c.conta);
        // The first signal met a running timer, the next meets a stopped one. With the list active
        // the timer must keep running and then be started again; with the host active it must be
        // stopped and then stay so.
        p->TimerOcioso->stop();
        emit QAbstractEventDispatcher::instance()->aboutToBlock();
        EXPECT_EQ(p->TimerOcioso->isActive(), c.conta);
    }
}

TEST_F(ParadaTest, ParadaAbertaEhRetomada)
{
    // A row without a final time is a stop still open. It began at 09:24:30, so at 09:30:00 the
    // stopwatch has to show 00:05:30.
    sql(QStringLiteral("INSERT INTO korvo_pcp.controle_parada_producao (id_controle_parada_producao,"
                       " id_linha_producao, id_tabela_pcp, estacao_trabalho, data_hora_inicio, operador, origem_parada)"
                       " VALUES (77, 10, 500, 'ESTACAO01', '2026-03-10 09:24:30', 'OUTRO', 0);"));
    auto p = janela();
    QString cronometro;
    QString operadorNaTela;
    // Queued before gerenciarParada, because here that call opens the stop window itself.
    recorder().answerWindow([&](QDialog& w) {
        auto& j = static_cast<TF_ControleParadaProducao&>(w);
        cronometro = j.lblCronometro->text();
        operadorNaTela = j.lblOperador->text();
        EXPECT_EQ(j.lblEstacaoTrabalho->text(), QStringLiteral("BALANCA 1"));
        EXPECT_EQ(j.lblLinhaProducao->text(), QStringLiteral("DESOSSA"));
        j.categoriaClick(0);
        j.motivoClick(0);
        j.B_VoltarClick();
        return j.result();
    });
    p->gerenciarParada(TPrograma::EntradaProducao, 10);
    EXPECT_EQ(cronometro, QStringLiteral("00:05:30"));
    EXPECT_EQ(operadorNaTela, QStringLiteral("POSTGRES"));
    db::Query q = paradas();
    // Still one row: the open stop was completed and its operator OUTRO replaced by the current
    // user, instead of a second stop being inserted.
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("OPERADOR")).asString(), QStringLiteral("POSTGRES"));
    EXPECT_EQ(q.field(QStringLiteral("DATA_HORA_FINAL")).asDateTime(), kAgora);
    EXPECT_EQ(q.field(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")).asInteger(), 21);
}

// "&Voltar" needs a category and a reason; scrolling the categories clears the category.
TEST_F(ParadaTest, VoltarExigeMotivo)
{
    auto p = janela();
    p->gerenciarParada(TPrograma::EntradaProducao, 10);
    const QString aviso = QStringLiteral("ATENÇÃO! É obrigatório informar o motivo da parada!");
    recorder().answerWindow([&](QDialog& w) {
        auto& j = static_cast<TF_ControleParadaProducao&>(w);
        j.B_VoltarClick(); // nothing chosen
        j.categoriaClick(1);
        j.motivoClick(0);
        // Two categories need no scrolling, so the range is widened first; otherwise the value
        // would be clamped and no scroll would be signalled.
        j.gridCategorias->verticalScrollBar()->setMaximum(10);
        j.gridCategorias->verticalScrollBar()->setValue(1); // redraw clears the category
        static_cast<QDialog&>(j).reject();                  // Esc runs the same check
        EXPECT_TRUE(j.isVisible());
        j.categoriaClick(1);
        j.motivoClick(0);
        j.B_VoltarClick();
        return j.result();
    });
    p->ativaParadaProducao();
    // One warning from the first B_VoltarClick and one from reject; the last attempt, with both
    // tiles chosen, adds none.
    EXPECT_EQ(mensagens(), (QStringList{aviso, aviso}));
    db::Query q = paradas();
    ASSERT_EQ(q.rowCount(), 1);
    // A manual stop begins at the current time and is not dated back as an idle one is.
    EXPECT_EQ(q.field(QStringLiteral("DATA_HORA_INICIO")).asDateTime(), kAgora);
    EXPECT_EQ(q.field(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")).asInteger(), 12);
}

// Without an active order a manual stop warns and an idle stop stays silent; a chosen order
// counts even when it was weighed on another day.
TEST_F(ParadaTest, OrdemAtiva)
{
    // Moves the weighing out of today, so no order is active until one is chosen.
    sql(QStringLiteral("UPDATE korvo_pec.pesagem_desossa SET data_movimento = current_date - 3;"));
    auto p = janela();
    p->gerenciarParada(TPrograma::EntradaProducao, 10);
    p->ativaParadaProducao();
    p->TimerOciosoTimer();
    // Two calls but one message: it comes from the manual stop, while the idle call returns
    // without a word.
    EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.")});
    EXPECT_EQ(paradas().rowCount(), 0);

    recorder().clear();
    // An order set explicitly is used without a weighing of today, so the same manual call now
    // records a stop.
    p->setIdTabelaPCP(500);
    escolheMotivo(0, 0);
    p->ativaParadaProducao();
    EXPECT_EQ(paradas().rowCount(), 1);
}

TEST_F(ParadaTest, LogoffEncerraProcessosDoHost)
{
    const QString host = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qint64 proprio = QCoreApplication::applicationPid();
    for (int resposta : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
        auto p = janela();
        std::vector<qint64> encerrados;
        // The replacement lists three processes: this one, another with the same executable name
        // in lower case, and an unrelated one. Terminating only records the id, so the test
        // process survives its own logoff.
        p->setControleProcessos({[&] {
                                     return std::vector<TF_ControleParadaProducao::Processo>{
                                         {proprio, host}, {4242, host.toLower()}, {4343, QStringLiteral("bash")}};
                                 },
                                 [&](qint64 pid) { encerrados.push_back(pid); }});
        recorder().clear();
        recorder().answerMessage(resposta);
        p->B_LogoffClick();
        EXPECT_EQ(recorder().texts(), QStringList{QStringLiteral("Confirma o Logoff da Aplicação?")});
        // 4242 is included because names are compared without regard to case, and 4343 is left
        // alone. The own process comes last; ended earlier, it could not end the others. Answering
        // No ends none.
        const std::vector<qint64> esperados =
            resposta == QMessageBox::Yes ? std::vector<qint64>{4242, proprio} : std::vector<qint64>{};
        EXPECT_EQ(encerrados, esperados);
    }
}

// The real process list finds this test process under its own executable name.
TEST_F(ParadaTest, ListaDeProcessosDoSistema)
{
    // Only the listing half of the real process control is used, so nothing is terminated.
    const auto lista = TF_ControleParadaProducao::controleProcessosDoSistema().listar();
    const qint64 proprio = QCoreApplication::applicationPid();
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const auto& p) { return p.pid == proprio; });
    // Asserted so that the iterator is not dereferenced when the process was not found.
    ASSERT_NE(it, lista.end());
    EXPECT_EQ(it->executavel, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}
