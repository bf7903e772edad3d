/*
 * Tests the window that lists production order items for deboning weighing, against a real
 * database. Each test writes its rows with sql(), then opens a TF_PesagemDesossa, because the list
 * is read when the window opens. It then drives the controls or handlers and checks three things:
 * the item ids from listados(), the query and grid contents, and the messages or dialogs held by
 * the shared recorder. The recorder keeps its entries until it is cleared, so tests clear it
 * before an action whose messages they count. Tests that change data case by case run the
 * fixture's TearDown and SetUp again inside the loop.
 */
#include "tests/entries/EntriesFixture.h"

#include "entries/GroupedGrid.h"
#include "frame/DbHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <functional>

using entriestest::EntriesTest;
using testsupport::recorder;

namespace {

// One row of the list test. The name goes into the failure trace, and the setup text may hold
// several SQL statements separated by semicolons.
struct ListaCase {
    const char* name;
    const char* setup;                               // statements run before the window opens
    std::function<void(TF_PesagemDesossa&)> ajuste; // filter changes after opening (then reload)
    // Item ids from top to bottom. QList equality compares positions, so a case checks the sort
    // order as well as which items are present.
    QList<qint64> esperados;
};

} // namespace

// Which order items the list shows for the filters that matter.
TEST_F(EntriesTest, ListaFiltraItens)
{
    const ListaCase casos[] = {
        {"linha T lista so operacao R",
         "UPDATE korvo_pcp.linha_producao SET tipo_processo = 'T';"
         "INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao,"
         " descricao, situacao, operacao, prioridade) VALUES (501, 1, 10, current_date, 'OP C', 'I', 'C', 2);"
         "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa,"
         " data, situacao) VALUES (1002, 501, 1, 1, current_date, 'P');",
         {}, {1001}},
        {"linha M lista operacao C",
         "UPDATE korvo_pcp.linha_producao SET tipo_processo = 'M';"
         "INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao,"
         " descricao, situacao, operacao, prioridade) VALUES (501, 1, 10, current_date, 'OP C', 'I', 'C', 2);"
         "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa,"
         " data, situacao) VALUES (1002, 501, 1, 1, current_date, 'P');",
         {}, {1001, 1002}},
        {"controle de terminal 1: item de outra estacao nao aparece",
         "UPDATE korvo_pcp.parametros SET controla_producao_terminal = 1;"
         "INSERT INTO korvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, nome_alias)"
         " VALUES (7, 1, 'OUTRA', 'BALANCA 2'), (8, 1, 'ESTACAO01', 'BALANCA 1');"
         "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa,"
         " data, situacao, sequencial_produto) VALUES (1002, 500, 1, 1, current_date, 'P', 200);"
         "INSERT INTO korvo_pcp.ordem_producao_terminal VALUES (1001, 7), (1002, 8);",
         {}, {1002}},
        {"controle de terminal 0: sem restricao",
         "INSERT INTO korvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) VALUES (7, 1, 'OUTRA');"
         "INSERT INTO korvo_pcp.ordem_producao_terminal VALUES (1001, 7);",
         {}, {1001}},
        {"local de producao: pesagens so de outro local escondem o item",
         "UPDATE korvo_pcp.parametros SET producao_por_local = 1;"
         "INSERT INTO korvo_pcp.local_producao VALUES (3, 'SALA 3'), (4, 'SALA 4');"
         "INSERT INTO korvo_pcp.local_producao_usuario VALUES (1, 'POSTGRES', 3);"
         "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa,"
         " data, situacao, sequencial_produto) VALUES (1002, 500, 1, 1, current_date, 'P', 200);"
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, id_local_producao)"
         " VALUES (1, 1001, 5, 4);",
         {}, {1002}},
        {"linha I sem nenhuma situacao marcada fica vazia",
         "UPDATE korvo_pcp.linha_producao SET tipo_processo = 'I';",
         [](TF_PesagemDesossa& w) {
             // Unchecking these two leaves no situation selected, and on an 'I' line that means an
             // empty list, not an unfiltered one. The next case keeps the boxes as the window
             // opens them and finds 1001.
             w.chkIniciado->setChecked(false);
             w.chkEncerrada->setChecked(false);
         },
         {}},
        {"linha I com Ativa marcada",
         "UPDATE korvo_pcp.linha_producao SET tipo_processo = 'I';", {}, {1001}},
        {"ordem de outra data nao aparece",
         "UPDATE korvo_pcp.tabela_pcp SET data_programacao = current_date - 1;", {}, {}},
        {"ordem com turno fora de hora nao aparece",
         "INSERT INTO korvo_pcp.turno_linha_producao VALUES (10, localtime(0) + interval '2 hours',"
         " localtime(0) + interval '3 hours');",
         {}, {}},
        {"ordem por prioridade, depois O. P., depois codigo numerico",
         "UPDATE korvo_pcp.tabela_pcp SET prioridade = 2;"
         "INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao,"
         " descricao, situacao, operacao, prioridade) VALUES (499, 1, 10, current_date, 'OP B', 'I', 'R', 1);"
         "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa,"
         " data, situacao, sequencial_produto) VALUES (1003, 500, 2, 1, current_date, 'P', 200),"
         " (1004, 499, 2, 1, current_date, 'P', 100);",
         {}, {1004, 1003, 1001}},
    };
    for (const ListaCase& c : casos) {
        SCOPED_TRACE(c.name);
        // The fixture is torn down and set up by hand for each case, because cases insert the same
        // keys, such as 1002, and update whole tables. Without this, one case would see the rows
        // of the case before it. The calls stay balanced with the SetUp and TearDown that
        // GoogleTest runs around the test body.
        TearDown();
        SetUp();
        sql(QString::fromUtf8(c.setup));
        // Declared inside the loop and after the setup SQL, so it loads the rows of this case and
        // is destroyed before the next TearDown.
        TF_PesagemDesossa w;
        w.FormShow();
        // An empty std::function, written {} in the table, tests false, so those cases are checked
        // on the first load alone. The others change the filters and need an explicit reload to
        // apply them.
        if (c.ajuste) {
            c.ajuste(w);
            w.B_LocalizaClick();
        }
        // In the last case 1004 comes first because its order 499 has priority 1. Items 1003 and
        // 1001 share order 500 with priority 2, so the later sort keys place 1003 before 1001.
        EXPECT_EQ(listados(w), c.esperados);
        // The start button follows the list: an empty result must leave it disabled.
        EXPECT_EQ(w.btnIniciar->isEnabled(), !c.esperados.isEmpty());
        // An empty list is a normal result here, so no case may raise a message. On failure the
        // recorded texts are printed, joined by bars.
        EXPECT_TRUE(recorder().texts().isEmpty()) << recorder().texts().join(QStringLiteral(" | ")).toStdString();
    }
}

// "Realizada": sum of the weights for items in kilograms, number of weighings otherwise.
TEST_F(EntriesTest, RealizadaSomaQuiloOuContaPesagens)
{
    struct Caso {
        // SQL text put into the statement as it stands, with its own quotes, so that the last case
        // can pass a bare NULL.
        const char* unidade;
        const char* programada;
        // Text as the grid shows it, without decimals: 10.5 + 12 = 22.5 appears as 23. For 'UN'
        // and for a missing unit it is the number of weighings, 2.
        const char* realizada;
    } casos[] = {{"'KG'", "100", "23"}, {"'UN'", "100", "2"}, {"NULL", "100", "2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unidade);
        TearDown();
        SetUp();
        sql(QStringLiteral("UPDATE korvo_pcp.ordem_producao SET codigo_unidade_medida = %1;"
                           "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso)"
                           " VALUES (1, 1001, 10.5), (2, 1001, 12);")
                .arg(QString::fromLatin1(c.unidade)));
        TF_PesagemDesossa w;
        w.FormShow();
        ASSERT_EQ(listados(w), QList<qint64>{1001});
        // The comparison includes the SQL quotes because unidade carries them. This is the
        // unrounded value of the query field, while the grid checks below use the rounded text.
        const double esperado = QString::fromLatin1(c.unidade) == QLatin1String("'KG'") ? 22.5 : 2;
        EXPECT_DOUBLE_EQ(w.Q_PesagemDesossa.field(QStringLiteral("PESADAS")).asFloat(), esperado);
        EXPECT_EQ(w.cxGrid->cellText(0, TF_PesagemDesossa::colRealizada), QString::fromLatin1(c.realizada));
        // With a single item listed, the footer total must equal the cell above it.
        EXPECT_EQ(w.cxGrid->footerText(TF_PesagemDesossa::colRealizada), QString::fromLatin1(c.realizada));
        EXPECT_EQ(w.cxGrid->footerText(TF_PesagemDesossa::colProgramada), QString::fromLatin1(c.programada));
    }
}

// Counterpart of the location case in the list test: an item is hidden when its weighings all
// belong to another place, but one with no weighings must still be offered, with zero done, or
// nobody could start weighing it.
TEST_F(EntriesTest, ItemSemPesagensNoLocalApareceComZero)
{
    // Both halves are needed: the parameter turns on production by location, and the user row
    // links POSTGRES to place 3, which the window must then pick up as LocalProducao.
    sql(QStringLiteral("UPDATE korvo_pcp.parametros SET producao_por_local = 1;"
                       "INSERT INTO korvo_pcp.local_producao VALUES (3, 'SALA 3');"
                       "INSERT INTO korvo_pcp.local_producao_usuario VALUES (1, 'POSTGRES', 3);"));
    TF_PesagemDesossa w;
    w.FormShow();
    EXPECT_TRUE(w.UsandoLocalProducao);
    EXPECT_EQ(w.LocalProducao, 3);
    ASSERT_EQ(listados(w), QList<qint64>{1001});
    EXPECT_EQ(w.cxGrid->cellText(0, TF_PesagemDesossa::colRealizada), QStringLiteral("0"));
    // With production by location on, this column shows the user's place as code and name, built
    // from the row inserted above.
    EXPECT_EQ(w.cxGrid->cellText(0, TF_PesagemDesossa::colProcedencia), QStringLiteral("3 - SALA 3"));
}

// Production by location is on but the user has no place assigned. LocalProducao becomes -1, the
// list stays empty even though item 1001 exists, and exactly one message explains why. The start
// button stays disabled, so the station cannot be reached from there.
TEST_F(EntriesTest, SemLocalDoUsuarioRecusaListaEEstacao)
{
    sql(QStringLiteral("UPDATE korvo_pcp.parametros SET producao_por_local = 1;"));
    TF_PesagemDesossa w;
    w.FormShow();
    EXPECT_EQ(w.LocalProducao, -1);
    EXPECT_TRUE(listados(w).isEmpty());
    ASSERT_EQ(recorder().texts().size(), 1);
    EXPECT_EQ(recorder().texts().front(),
              QStringLiteral("Nenhum \"Local de Produção\" cadastrado para o usuário POSTGRES.\n Informe o Local de "
                             "Produção nos Parâmetros para continuar !"));
    EXPECT_FALSE(w.btnIniciar->isEnabled());
}

// The situation shown: a started order whose entry is not running shows as programmed, and
// the station refuses to open for it.
TEST_F(EntriesTest, SituacaoDaOrdemEEstacao)
{
    // Each row pairs the order's own situation with its history entry and gives the two texts
    // expected. History 'A' or 'E' on a started order reads as Ativa and keeps it Iniciada.
    // History 'S' or 'D' reads as Desativada and turns even a started order into Programada. With
    // no history, both texts simply follow the order. The station opens exactly in the rows whose
    // order text is Iniciada.
    struct Caso {
        const char* situacao;
        const char* historico; // NULL: no history row
        const char* situacaoTabela;
        const char* situacaoOP;
        bool estacaoAbre;
    } casos[] = {
        {"I", "A", "Iniciada", "Ativa", true},       {"I", "E", "Iniciada", "Ativa", true},
        {"I", "S", "Programada", "Desativada", false}, {"I", "D", "Programada", "Desativada", false},
        {"P", nullptr, "Programada", "Programada", false}, {"P", "S", "Programada", "Desativada", false},
        {"I", nullptr, "Iniciada", "Iniciada", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + "/" + (c.historico ? c.historico : "null"));
        TearDown();
        SetUp();
        // The fixture's own history is deleted first, so that the row inserted below, or its
        // absence, is the only thing deciding the situation.
        sql(QStringLiteral("UPDATE korvo_pcp.tabela_pcp SET situacao = '%1';"
                           "DELETE FROM korvo_pcp.historico_horas_tabela_pcp;")
                .arg(QString::fromLatin1(c.situacao)));
        if (c.historico)
            sql(QStringLiteral("INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (500, '%1')")
                    .arg(QString::fromLatin1(c.historico)));
        int criadas = 0;
        // Replaces the real station with a plain titled dialog and counts how often one is
        // requested. The factory is static, so it outlives the window, and the lambda holds a
        // reference to the local counter; the empty factory set at the end of the iteration
        // removes it again.
        TF_PesagemDesossa::setStationFactory([&](QWidget* owner) {
            ++criadas;
            auto station = std::make_unique<QDialog>(owner);
            station->setWindowTitle(QStringLiteral("Detalhes Entrada Produção"));
            return station;
        });
        TF_PesagemDesossa w;
        w.FormShow();
        ASSERT_EQ(listados(w), QList<qint64>{1001});
        EXPECT_EQ(w.Q_PesagemDesossa.field(QStringLiteral("SITUACAO_TABELA_PCP")).asString(),
                  QString::fromLatin1(c.situacaoTabela));
        EXPECT_EQ(w.Q_PesagemDesossa.field(QStringLiteral("SITUACAO_OP")).asString(), QString::fromLatin1(c.situacaoOP));
        // Drops what opening the window recorded, so the single dialog expected below can only
        // come from the click.
        recorder().clear();
        w.btnIniciarClick();
        // The count is one in the refused cases too: the station is created before the situation
        // is checked, and a refusal only keeps it from being shown.
        EXPECT_EQ(criadas, 1);
        const auto shown = recorder().dialogs();
        // One dialog in either outcome: the station window itself, or the refusal message in its
        // place. ASSERT is used because the lines below read element 0.
        ASSERT_EQ(shown.size(), 1u);
        if (c.estacaoAbre) {
            EXPECT_EQ(shown[0].kind, QStringLiteral("window"));
        } else {
            EXPECT_EQ(shown[0].text, QStringLiteral("Operação não permitida! Esta Ordem de Produção não foi iniciada "
                                                    "pelo Controle da Produção. "));
        }
        EXPECT_EQ(listados(w), QList<qint64>{1001}); // reloaded
        TF_PesagemDesossa::setStationFactory({});
    }
}

// Today's date loads without complaint, while tomorrow's is refused both when the date changes and
// when the field is left.
TEST_F(EntriesTest, DataDoServidorAceitaEDiaSeguinteRecusa)
{
    TF_PesagemDesossa w;
    w.FormShow();
    // The reference day comes from the database server, the same source the window's initial date
    // is checked against, so the test does not depend on the local clock.
    const QDate hoje = desossa::DataServidor().date();
    ASSERT_EQ(w.dataDesossa(), hoje);
    ASSERT_EQ(listados(w), QList<qint64>{1001});
    EXPECT_TRUE(recorder().texts().isEmpty());

    const QString recusa = QStringLiteral("Data ordem não pode ser maior que a atual !");
    // Leaving the field with tomorrow refuses; the reload that the change starts refuses too
    // and the list keeps what it showed.
    w.AdrockDateTimeEdit1->setDate(hoje.addDays(1));
    EXPECT_EQ(recorder().texts(), QStringList{recusa});
    EXPECT_EQ(listados(w), QList<qint64>{1001});
    // The exit handler checks the date on its own, so the same refusal is recorded a second time.
    w.AdrockDateTimeEdit1Exit();
    EXPECT_EQ(recorder().texts(), (QStringList{recusa, recusa}));

    // Going back to today must work without reopening the window: the earlier refusals leave
    // nothing behind that blocks the reload.
    recorder().clear();
    w.AdrockDateTimeEdit1->setDate(hoje);
    w.AdrockDateTimeEdit1Exit();
    EXPECT_TRUE(recorder().texts().isEmpty());
    EXPECT_EQ(listados(w), QList<qint64>{1001});
}

// A date typed digit by digit counts once it is complete (Enter or leaving the field): no
// reload and no refusal for the half-typed dates on the way.
TEST_F(EntriesTest, DataDigitadaSoValeCompleta)
{
    // Yesterday gets its own order 501 with item 1003, so the list tells which date was loaded:
    // 1003 for yesterday, 1001 for today.
    sql(QStringLiteral("INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao,"
                       " data_programacao, descricao, situacao, operacao, prioridade)"
                       " VALUES (501, 1, 10, current_date - 1, 'OP ONTEM', 'I', 'R', 1);"
                       "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp,"
                       " id_procedencia, codigo_empresa, data, situacao, quantidade, codigo_unidade_medida,"
                       " sequencial_produto)"
                       " VALUES (1003, 501, 1, 1, current_date - 1, 'P', 10, 'KG', 100);"));
    const QDate hoje = desossa::DataServidor().date();
    const QString recusa = QStringLiteral("Data ordem não pode ser maior que a atual !");
    // For tomorrow, Enter gives one refusal and the list stays on today's item, even though the
    // field itself keeps the typed date.
    struct Caso {
        const char* name;
        QDate data;
        Qt::Key fim; // Enter, or Tab to leave the field
        QStringList mensagens;
        QList<qint64> lista;
    } casos[] = {
        {"ontem com Enter", hoje.addDays(-1), Qt::Key_Return, {}, {1003}},
        {"ontem saindo do campo", hoje.addDays(-1), Qt::Key_Tab, {}, {1003}},
        {"amanha com Enter", hoje.addDays(1), Qt::Key_Return, {recusa}, {1001}},
    };
    // The fixture is not rebuilt here: the cases only change the date filter of a new window, so
    // the rows inserted once serve all three.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        recorder().clear();
        TF_PesagemDesossa w;
        // Shown for real, instead of calling FormShow() directly, because typing and leaving the
        // field depend on keyboard focus, which needs an active window. Showing it also loads the
        // list, as the check below confirms.
        w.show();
        w.activateWindow();
        // Lets the pending show and activation events be handled before the focus is set.
        QApplication::processEvents();
        ASSERT_EQ(listados(w), QList<qint64>{1001});
        QDateEdit* campo = w.AdrockDateTimeEdit1;
        campo->setFocus(Qt::TabFocusReason);
        // Typing has to start at the day, since the digits are sent in the order day, month, year.
        // Qt moves on to the next section once the current one is full, so no separators are
        // typed.
        campo->setSelectedSection(QDateTimeEdit::DaySection);
        // Eight key presses per date; 15 March 2024 would be sent as 1, 5, 0, 3, 2, 0, 2, 4. After
        // each one, the last included, the list must still be today's and no message may have
        // appeared, because a complete date still waits for Enter or Tab.
        for (const QChar digito : c.data.toString(QStringLiteral("ddMMyyyy"))) {
            QTest::keyClick(campo, digito.toLatin1());
            EXPECT_TRUE(recorder().texts().isEmpty()) << "after " << digito.toLatin1();
            EXPECT_EQ(listados(w), QList<qint64>{1001}) << "after " << digito.toLatin1();
        }
        // Only this key commits the date: Return confirms it in place, while Tab moves the focus
        // away and so goes through leaving the field.
        QTest::keyClick(campo, c.fim);
        EXPECT_EQ(campo->date(), c.data);
        EXPECT_EQ(recorder().texts(), c.mensagens);
        EXPECT_EQ(listados(w), c.lista);
    }
}

// The grid follows the line type: grouping by order on 'I', columns and "Finalizar".
TEST_F(EntriesTest, GradeSegueTipoDaLinha)
{
    // 'D' shows the Placa and DataAbate columns, 'I' groups the rows by order and offers the
    // situation filter and the finish button, and 'M' does neither.
    struct Caso {
        const char* tipo;
        bool agrupa;
        bool placa;
    } casos[] = {{"D", false, true}, {"I", true, false}, {"M", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        TearDown();
        SetUp();
        // Adds a second item to order 500, with situation 'A', which the grid treats as closed.
        // Its large quantity also tests the thousands separators in the footer.
        sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET tipo_processo = '%1';"
                           "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia,"
                           " codigo_empresa, data, situacao, quantidade)"
                           " VALUES (1002, 500, 2, 1, current_date, 'A', 1234567);")
                .arg(QString::fromLatin1(c.tipo)));
        TF_PesagemDesossa w;
        w.FormShow();
        auto* g = w.cxGrid;
        // The group caption joins the order's id and description, which is why the two columns
        // with the same data are hidden while grouping is on.
        EXPECT_EQ(g->groupCaptions(), c.agrupa ? QStringList{QStringLiteral("500 - OP DESOSSA")} : QStringList());
        EXPECT_TRUE(g->allGroupsExpanded());
        EXPECT_EQ(g->isColumnVisible(TF_PesagemDesossa::colOP), !c.agrupa);
        EXPECT_EQ(g->isColumnVisible(TF_PesagemDesossa::colDescricaoOP), !c.agrupa);
        EXPECT_EQ(g->isColumnVisible(TF_PesagemDesossa::colSituacaoOP), c.agrupa);
        // isVisibleTo() asks whether the button would be visible if the window were. FormShow()
        // was called without showing the window, so isVisible() would be false in every case.
        EXPECT_EQ(w.B_EncerrarOP->isVisibleTo(&w), c.agrupa);
        EXPECT_EQ(g->isColumnVisible(TF_PesagemDesossa::colPlaca), c.placa);
        EXPECT_EQ(g->isColumnVisible(TF_PesagemDesossa::colDataAbate), c.placa);
        EXPECT_EQ(w.pnlFiltraSituacao->isVisibleTo(&w), c.agrupa);
        EXPECT_EQ(g->headerBand(TF_PesagemDesossa::colProgramada), QStringLiteral("Quantidade"));
        EXPECT_EQ(g->headerBand(TF_PesagemDesossa::colRealizada), QStringLiteral("Quantidade"));
        // The sum of both items: 100 + 1234567 = 1234667.
        EXPECT_EQ(g->footerText(TF_PesagemDesossa::colProgramada), QStringLiteral("1,234,667"));
        // Row colours: closed item grey, item in production black (yield control off).
        EXPECT_EQ(g->rowTextColour(0), QColor(Qt::black));
        EXPECT_EQ(g->rowTextColour(1), QColor(Qt::gray));
        // Printing only for closed items; the memo shows the current item's observation.
        g->setCurrentRow(0);
        EXPECT_FALSE(w.b_imprime->isEnabled());
        EXPECT_EQ(w.DBMemo1->toPlainText(), QStringLiteral("PRIMEIRA OBSERVACAO"));
        g->setCurrentRow(1);
        EXPECT_TRUE(w.b_imprime->isEnabled());
        // Moving the grid's row must also move the query's current record, since actions on the
        // selected item read their values from the query.
        EXPECT_EQ(w.Q_PesagemDesossa.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger(), 1002);
    }
}

// With yield control on, the colour follows the order's situation, not the item's: 1002 and 1003
// are both inserted with item situation 'P' yet get different results, because their orders are
// 'P' and 'E'.
TEST_F(EntriesTest, CoresComControleDeRendimento)
{
    sql(QStringLiteral("UPDATE korvo.config_korvo SET utiliza_rendimento = 1;"
                       "INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao,"
                       " data_programacao, descricao, situacao, operacao, prioridade)"
                       " VALUES (501, 1, 10, current_date, 'OP P', 'P', 'R', 2), (502, 1, 10, current_date, 'OP E', 'E', 'R', 3);"
                       "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia,"
                       " codigo_empresa, data, situacao) VALUES (1002, 501, 1, 1, current_date, 'P'),"
                       " (1003, 502, 1, 1, current_date, 'P');"));
    TF_PesagemDesossa w;
    w.FormShow();
    ASSERT_EQ(listados(w), (QList<qint64>{1001, 1002, 1003}));
    EXPECT_EQ(w.cxGrid->rowTextColour(0), QColor(0, 128, 0)); // Iniciada
    EXPECT_EQ(w.cxGrid->rowTextColour(1), QColor(Qt::black)); // Programada
    // An invalid QColor means the grid sets no colour of its own for the row.
    EXPECT_FALSE(w.cxGrid->rowTextColour(2).isValid());        // Encerrada: default
    EXPECT_FALSE(w.B_Encerra->isVisibleTo(&w));
    EXPECT_TRUE(w.cxGrid->isColumnVisible(TF_PesagemDesossa::colSituacaoTabela));
}

// "Finalizar" re-checks the situation on the server, then ends the entry and commits.
TEST_F(EntriesTest, FinalizarEntradaDaOrdem)
{
    // resposta is the button given to the confirmation question, mudancaAposAbrir is SQL run once
    // the list is loaded, and historicosD is the number of finishing rows expected in the history.
    // In the third case the user confirms, but the order is already suspended on the server, so
    // two more texts follow the question and no row is written.
    struct Caso {
        const char* name;
        int resposta;
        const char* mudancaAposAbrir;
        QStringList mensagens;
        int historicosD;
    } casos[] = {
        {"confirma", QMessageBox::Yes, "", {QStringLiteral("Deseja desativar a Entrada da Produção da O.P. 500 ? ")}, 1},
        {"nao confirma", QMessageBox::No, "", {QStringLiteral("Deseja desativar a Entrada da Produção da O.P. 500 ? ")}, 0},
        {"alterada por outro programa", QMessageBox::Yes,
         "INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (500, 'S');",
         {QStringLiteral("Deseja desativar a Entrada da Produção da O.P. 500 ? "), QStringLiteral("Atenção!"),
          QStringLiteral("A OP 500 pode ter sido alterada por outro programa e não está com a situação correta! "
                         "Para prosseguir é necessário atualizar a tela.")},
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET tipo_processo = 'I';"));
        TF_PesagemDesossa w;
        w.FormShow();
        ASSERT_EQ(listados(w), QList<qint64>{1001});
        // Runs after the list was loaded, so the window still holds the old situation. This is how
        // a change made by another program is imitated, and only a fresh look at the server can
        // notice it.
        sql(QString::fromUtf8(c.mudancaAposAbrir));
        recorder().clear();
        // The answer is queued before the click, because the handler asks its question and needs
        // the reply before it returns.
        recorder().answerMessage(c.resposta);
        w.B_EncerrarOPClick();
        EXPECT_EQ(recorder().texts(), c.mensagens);
        // Committed by the server block: visible from another session.
        auto outra = testsupport::PgCluster::instance().connect(dbName);
        // Filtering on type and reason counts only rows written by finishing, so the 'S' row
        // inserted by the third case does not disturb the expected zero.
        db::Query q(outra, QStringLiteral("SELECT count(*) FROM korvo_pcp.historico_horas_tabela_pcp "
                                          "WHERE tipo = 'D' AND motivo = 'Produção Finalizada'"));
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), c.historicosD);
        if (c.historicosD) { // reloaded: the order now shows as deactivated
            EXPECT_EQ(w.Q_PesagemDesossa.field(QStringLiteral("SITUACAO_OP")).asString(), QStringLiteral("Desativada"));
        }
    }
}

// An order that was never started cannot be finished, even when the user confirms: a message names
// the order and the history table stays empty.
TEST_F(EntriesTest, FinalizarRecusaOrdemNaoIniciada)
{
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET tipo_processo = 'I';"
                       "UPDATE korvo_pcp.tabela_pcp SET situacao = 'P';"
                       "DELETE FROM korvo_pcp.historico_horas_tabela_pcp;"));
    TF_PesagemDesossa w;
    // On an 'I' line the list is filtered by situation, so a programmed order needs this box
    // checked to appear. It is set before FormShow() so that the first load already uses it.
    w.chkProgramada->setChecked(true);
    w.FormShow();
    ASSERT_EQ(listados(w), QList<qint64>{1001});
    recorder().answerMessage(QMessageBox::Yes);
    w.B_EncerrarOPClick();
    // Only the last text is compared, which leaves room for a confirmation question recorded
    // before the refusal.
    EXPECT_EQ(recorder().texts().last(), QStringLiteral("Atenção! A O. P. 500 não esta iniciada. Por favor, verifique!"));
    // The setup emptied this table, so a single row here would mean the refused order was finished
    // anyway.
    EXPECT_EQ(db::selectValue(QStringLiteral("SELECT count(*) FROM korvo_pcp.historico_horas_tabela_pcp")).asInteger(), 0);
}
