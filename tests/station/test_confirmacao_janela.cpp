// The station window confirming a weighing end to end: the list, "I&niciar", a tracked label
// from the serial reader on a pseudo-terminal, a weight from the scale simulator, the automatic
// confirmation, the recorded rows and the box label at the printer port.
#include "labels/U_PortaImpressao.h"
#include "station/janela/InstalaEstacao.h"
#include "tests/devices/PtyPair.h"
#include "tests/station/ConfirmacaoFixture.h"
#include "tests/station/JanelaConfirmacaoFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using janelatest::ConfirmacaoJanelaTest;
using testsupport::esperarAte;
using testsupport::recorder;

// Runs the whole path without touching the confirm button: the label written to the
// pseudo-terminal opens the weighing, the simulator's weight then confirms it, and the database,
// the printer file and the sounds are checked afterwards.
TEST_F(ConfirmacaoJanelaTest, EtiquetaLidaPesoDaBalancaConfirmadoGravadoEImpresso) {
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("balanca"));
    QProcess sim;
    ASSERT_TRUE(balancaSimulada(sim, link));
    PtyPair leitor;
    ASSERT_TRUE(leitor.valido());
    // Points the station's reader at the slave end of the pseudo-terminal. The end string is CR
    // LF, so the label written below must finish with \r\n to be recognised as complete. The row
    // is changed before the list opens.
    sql(QStringLiteral("UPDATE korvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = :P, "
                       "string_inicio_leitor = '', string_fim_leitor = chr(13) || chr(10)"),
        {{QStringLiteral("P"), leitor.slave}});

    // An ordinary file stands in for the printer port. It is chosen in the printer combo below and
    // its bytes are compared at the end.
    const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
    desossa::station::instalarEstacao();
    TF_PesagemDesossa& lista = abrirLista();
    bool gravou = false;
    QString liquido; // the weight less the tare the station shows
    // The handler is registered before btnIniciarClick, because the window opens during that
    // click. The cast is to a reference, so a different dialog raises std::bad_cast instead of
    // going on with a null pointer.
    recorder().answerWindow([&](QDialog& janela) {
        auto& w = dynamic_cast<TF_PesagemDesossaDetalhe&>(janela);
        EXPECT_EQ(w.formaEntrada(), desossa::station::FormaEntrada::LeitorBalanca);
        // The path is added as an item first, since setCurrentText on a combo that is not editable
        // selects nothing unless the text is already in its list.
        w.F_PesagemQuarteioImpressora->ComboBox1->addItem(arquivo);
        w.F_PesagemQuarteioImpressora->ComboBox1->setCurrentText(arquivo);
        w.Edit3->setText(QStringLiteral("100"));
        // The label from the reader opens the weighing; the box on the scale confirms it.
        leitor.escrever("R000000000000111\r\n");
        // Leaving early keeps gravou false, so the assertion after the click stops the test as
        // well.
        if (!esperarAte([&] { return !w.legendaAbrir(); })) {
            ADD_FAILURE() << "weighing not opened: " << mostrados().join(u'\n').toStdString();
            return 0;
        }
        // The tare label is added, so it has to hold a negative number: a shown -0.500 gives 10500
        // - 500 = 10000, hence "10.000". Whole thousandths keep the expected text free of
        // floating-point residue.
        liquido = QString::number((10500 + qRound(w.Label19->text().toDouble() * 1000)) / 1000.0, 'f', 3);
        sim.write("w 10.5\nm 0\n");
        // The confirmation comes from the scale's readings and not from a click, so the label is
        // polled until it appears.
        gravou = esperarAte([&] { return w.Label28->isVisible(); });
        EXPECT_TRUE(gravou) << mostrados().join(u'\n').toStdString();
        return 0;
    });
    lista.btnIniciarClick();
    ASSERT_TRUE(gravou);
    sim.write("q\n");
    sim.waitForFinished(5000);

    // Every row goes into one string, so a second recorded weighing would add a ";" part and fail
    // the comparison.
    EXPECT_EQ(adminValue(QStringLiteral(
                             "SELECT string_agg(concat_ws(' ', numero, peso, forma_entrada, id_lote_entrada, "
                             "etiqueta_rastreabilidade), ';') FROM korvo_pec.pesagem_desossa"))
                  .asString(),
              QStringLiteral("1 %1 A 9101 R000000000000111").arg(liquido));
    EXPECT_EQ(adminValue(QStringLiteral("SELECT concat_ws(' ', cancelado, data_cancelamento = current_date) "
                                        "FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 9101"))
                  .asString(),
              QStringLiteral("1 t"));
    // The whole file is compared, so an extra label or a different line ending fails too.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("1\r\n%1\r\n").arg(liquido).toLatin1());
    EXPECT_TRUE(recorder().sounds.size() > 0 && recorder().sounds.back().endsWith(QStringLiteral("ok.wav")));
}

// A weight below the minimum: the refusal window, its log row written when the operator cancels
// it, nothing recorded, no OK sound and no "Peso Confirmado!".
TEST_F(ConfirmacaoJanelaTest, PesoRecusadoDeixaSoORegistroDoLog) {
    // With no default entry form and this option off, the station opens in plain Balanca mode. The
    // settings must be in place before abrirEstacao, and the assertion below confirms the mode.
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = NULL, "
                       "localiza_op_said_prod_codbarra = 0"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_EQ(w.formaEntrada(), desossa::station::FormaEntrada::Balanca);
    w.Edit3->setText(QStringLiteral("100"));
    w.B_Confirma->setEnabled(true);
    // The state a reader and a scale would have produced is set by hand. 4.999 is one thousandth
    // under the minimum of 5.00, and the message rounds it to two decimals, which is why it reads
    // "5.00 abaixo do peso mínimo 5.00".
    w.estado.Nova_Pesagem = true;
    w.estado.Peso_Gravar = 4.999;
    // Armed before the click, because the refusal window opens while B_ConfirmaClick is running.
    cancelarRecusas();
    w.B_ConfirmaClick();

    EXPECT_TRUE(mostrados().contains(QStringLiteral("Peso Inválido !!! 5.00 abaixo do peso mínimo 5.00|16")))
        << mostrados().join(u'\n').toStdString();
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(), 0);
    // The log keeps the unrounded 4.999, unlike the message. The generated id is matched by % and
    // the whole LIKE result becomes the final "t".
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT concat_ws('|', id_pesagem_desossa, liberacao, id_ordem_producao, "
                                  "descricao LIKE 'PESO INVÁLIDO - ID_PESAGEM: % NÚMERO: 1 PESO: 4.999 ') "
                                  "FROM korvo_pec.pesagem_desossa_log"))
            .asString(),
        QStringLiteral("0|1|1001|t"));
    for (const QString& som : recorder().sounds)
        EXPECT_FALSE(som.endsWith(QStringLiteral("ok.wav")));
    EXPECT_FALSE(w.Label28->isVisible());
    EXPECT_TRUE(w.estado.v_erro);
}

// A Tendal pallet weighed below the minimum: the refusal window's log row, written while the
// pallet's transaction was open, outlives its rollback; nothing of the pallet is recorded.
TEST_F(ConfirmacaoJanelaTest, PalletTendalRecusadoGuardaORegistroDoLog) {
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_EQ(w.formaEntrada(), desossa::station::FormaEntrada::LeitorBalanca);
    w.Edit3->setText(QStringLiteral("100"));
    w.Edit6->setText(QStringLiteral("P7"));
    w.B_Confirma->setEnabled(true);
    w.estado.Nova_Pesagem = true;
    w.estado.Peso_Gravar = 4.999;
    // This flag and the list below make the confirmation treat the weighing as a pallet. The line
    // itself carries 20000, yet the refusal quotes 5.00, so the weight judged is Peso_Gravar and
    // not the pallet line's.
    w.estado.vLendoPalletTendal = true;
    desossa::station::EstadoEstacao::LinhaPallet linha;
    linha.ID_ETIQUETA = 9101;
    linha.CODBAR_ETIQUETA = QStringLiteral("R000000000000111");
    linha.CODIGO_PRODUTO = QStringLiteral("100");
    linha.PESO_LOTE_ENTRADA = linha.PESO_TOTAL = 20000;
    linha.ID_PALLET = 7;
    w.estado.cdsPalletTendal = {linha};
    cancelarRecusas();
    w.B_ConfirmaClick();

    EXPECT_TRUE(mostrados().contains(QStringLiteral("Peso Inválido !!! 5.00 abaixo do peso mínimo 5.00|16")))
        << mostrados().join(u'\n').toStdString();
    EXPECT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(), 0);
    EXPECT_EQ(adminValue(QStringLiteral("SELECT concat_ws('|', liberacao, id_ordem_producao, "
                                        "descricao LIKE 'PESO INVÁLIDO - ID_PESAGEM: % PESO: 4.999 ') "
                                        "FROM korvo_pec.pesagem_desossa_log"))
                  .asString(),
              QStringLiteral("1|1001|t"));
    // No log row may stay pending once it is in the table, and the pallet state is emptied so that
    // the next confirmation does not start with this pallet.
    EXPECT_TRUE(w.estado.logsPendentes.empty());
    EXPECT_FALSE(w.estado.vLendoPalletTendal);
    EXPECT_TRUE(w.estado.cdsPalletTendal.empty());
}
