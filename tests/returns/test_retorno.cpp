// The return weighing: label reading, the confirmation's checks, recording the new box with
// the scale simulator on a pseudo-terminal, and the label printed by the background job.
#include "tests/returns/RetornoFixture.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "frame/DbHelpers.h"
#include "framework/NumEdit.h"
#include "framework/U_VerificaSenha.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_Impressao2Via.h"
#include "returns/Retorno.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QToolButton>

using namespace retornotest;
using namespace desossa::returns;
using testsupport::recorder;

namespace {

// The scale simulator on a pseudo-terminal linked in a temporary folder.
struct Simulador {
    // Declared before link, whose initialiser needs the folder, and destroyed after sim, so the
    // folder outlives the process that puts its link there.
    QTemporaryDir pasta;
    QString link = pasta.filePath(QStringLiteral("balanca"));
    QProcess sim;

    bool iniciar()
    {
        sim.start(QStringLiteral(DESOSSA_SCALE_SIM), {QStringLiteral("--pty"), QStringLiteral("--link"), link,
                                                      QStringLiteral("--interval"), QStringLiteral("30")});
        // A started process is not enough: the link appears a little later, and a window opened
        // before that would have no port to connect to.
        return sim.waitForStarted(5000) && esperarAte([&] { return QFile::exists(link); });
    }
    // Only queues the commands and returns at once, so callers must wait until the window shows
    // that the new weight arrived.
    void peso(const char* kg) { sim.write(QByteArray("w ") + kg + "\nm 0\n"); }
    ~Simulador()
    {
        // Asks the simulator to quit and kills it only if it is still running after three seconds,
        // so no process is left behind for the next test.
        sim.write("q\n");
        if (!sim.waitForFinished(3000))
            sim.kill();
    }
};

class RetornoJanelaTest : public RetornoTest {
  protected:
    // Reads the label and waits until the scale, back at zero, allows a new weighing.
    void lerEtiqueta(TF_PesagemDesossaRetorno& w, const QString& etiqueta)
    {
        // Setting the text does not move the focus, so the exit handler that looks up the label is
        // called by hand. Nothing is waited for here; the wait for the empty scale is in pesar().
        w.edtEtiqueta->setText(etiqueta);
        w.edtEtiquetaExit();
    }
    // Needs a label already read. Returns false as soon as one of the two waits runs out, so a
    // test can tell a weighing that never became ready from a refused confirmation.
    bool pesar(TF_PesagemDesossaRetorno& w, Simulador& s, const char* kg)
    {
        s.peso("0");
        // The zero has to be seen by the window before the weight is sent. If both were sent
        // together, the window could miss the empty scale and would not take the weight as a new
        // weighing.
        if (!esperarAte([&] { return w.estado.Nova_Pesagem; }))
            return false;
        s.peso(kg);
        return esperarAte([&] { return w.B_Confirma->isEnabled(); });
    }
};

} // namespace

TEST_F(RetornoTest, TypedLabelsArePaddedTo16UnlessTheirLengthIsALabelNumber)
{
    struct Caso {
        const char* digitado;
        bool etiquetaMarcada;
        const char* normalizado;
    };
    // A typed label is filled with zeros between its letter and its digits up to 16 characters,
    // with R when it has no letter: 12345 becomes R, ten zeros and 12345, while A1234 becomes A,
    // eleven zeros and 1234.
    const Caso casos[] = {
        {"12345", true, "R000000000012345"}, // no barcode parameters for 5 digits
        {"A1234", true, "A000000000001234"}, // keeps its letter
        {"R77", true, "R000000000000077"},
        {"00007001", true, "00007001"}, // 8 digits are a label number
        {"PA123", true, "PA123"},       // pallet
        {"12345", false, "12345"},      // read, not typed
        {"1234567890123456", true, "1234567890123456"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(normalizarEtiqueta(QString::fromLatin1(c.digitado), c.etiquetaMarcada),
                  QString::fromLatin1(c.normalizado));
    }
}

TEST_F(RetornoTest, ConfirmationChecksInOrderWithTheWeightAlreadyReturnedInThousandths)
{
    EtiquetaLida caixa;
    // The limit in all cases: what was already returned plus the net weight may reach 10.000 but
    // not pass it.
    caixa.pesoDesossa = 10.0;
    struct Caso {
        const char* nome;
        double tara;
        const char* etiqueta;
        const char* produto;
        double liquido;
        double jaRetornado;
        QString recusa; // empty: accepted
        bool focarEtiqueta;
    };
    // The case adds the total that would have been returned, not the net weight of this weighing:
    // 7.500 + 2.501 gives 10.001.
    const QString excede =
        QStringLiteral("Atenção! O Peso da Etiqueta Lida: 10.000 é Menor que o Peso de Retorno: ");
    // In thousandths, 2500 + 7500 = 10000 is accepted and 2501 + 7500 = 10001 is refused. A label
    // of one blank counts as no label. Zero net weight is the only refusal that leaves the focus
    // away from the label field.
    const Caso casos[] = {
        {"negative tare", -0.5, "E", "P", 1, 0,
         QStringLiteral("Valor Tara (-0.50) não pode ser menor que zero!"), true},
        {"no label", 0, " ", "P", 1, 0, QStringLiteral("É necessário informar o Código de Barras!"), true},
        {"no product", 0, "E", "", 1, 0, QStringLiteral("É necessário informar o Código do Produto!"), true},
        {"zero net", 0, "E", "P", 0, 0, QStringLiteral("Peso Zerado(0)!\nPeso Inválido!!"), false},
        {"what is left of the box", 0, "E", "P", 2.5, 7.5, QString(), false},
        {"a gram more", 0, "E", "P", 2.501, 7.5, excede + QStringLiteral("10.001 ! "), true},
        {"sums that binary fractions would push over", 0, "E", "P", 0.3, 9.7, QString(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = verificarConfirmacao(c.tara, QString::fromUtf8(c.etiqueta),
                                            QString::fromUtf8(c.produto), c.liquido, &caixa, c.jaRetornado);
        // No refusal is compared as an empty text, so accepted cases go through the same check.
        // Their focus flag has no meaning and is not looked at.
        EXPECT_EQ(r ? r->texto : QString(), c.recusa);
        if (r) {
            EXPECT_EQ(r->focarEtiqueta, c.focarEtiqueta);
        }
    }
}

TEST_F(RetornoTest, LabelReadingRefusals)
{
    semBalanca();
    const QString invalida = QStringLiteral("\nEtiqueta inválida, ou não Efetuada a Entrada na Desossa!|16");
    const QString semOrdem =
        QStringLiteral("\nNão foi encontrada a Ordem de Produção para a Etiqueta Lida!|16");
    struct Caso {
        const char* nome;
        // The database is not reset between cases, so what one case prepares stays for those after
        // it.
        const char* preparo;
        const char* etiqueta;
        QStringList mostrados;
        bool pesando;
    };
    // The order matters: the last case stops order 500, which would spoil any case placed after
    // it. Box 7002 was taken in, but under item 1002, and is refused with the same two messages as
    // a label nobody knows.
    const QList<Caso> casos = {
        {"box taken in", "", "00007001", {}, true},
        {"unknown label", "", "00009999", {invalida, semOrdem}, false},
        {"box of another order item",
         "INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, "
         "codigo_empresa, data,"
         " situacao, sequencial_produto) VALUES (1002, 500, 1, 1, current_date, 'P', 100);"
         "INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto) VALUES "
         "(7002, '00007002', 100);"
         "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, "
         "id_lote_entrada)"
         " VALUES (2, 1002, 5, 7002)",
         "00007002",
         {invalida, semOrdem},
         false},
        {"order no longer running",
         "INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (500, 'D')",
         "00007001",
         {QStringLiteral("Atenção! \nA Ordem de Produção 500 Linha: DESOSSA Data: ") +
          QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
          QStringLiteral("\n , não esta ativa no Controle de Produção!|24")},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.preparo)
            sql(QString::fromUtf8(c.preparo));
        TF_PesagemDesossaRetorno& w = abrirRetorno();
        w.SpeedButton1Click();
        // Cleared after the weighing is opened, so that only messages caused by reading the label
        // are compared.
        recorder().clear();
        w.edtEtiqueta->setText(QString::fromLatin1(c.etiqueta));
        w.edtEtiquetaExit();
        EXPECT_EQ(mostrados(), c.mostrados);
        EXPECT_EQ(w.estado.Pesando, c.pesando);
        // The weight of the box read is shown only when the label was accepted; after a refusal
        // the field must be empty, not left with an older weight.
        EXPECT_EQ(w.lblPesoEtiqueta->text(), c.pesando ? QStringLiteral("10.000") : QString());
    }
}

TEST_F(RetornoJanelaTest, ReturnRecordedWithItsNewBoxAndLabel)
{
    Simulador s;
    ASSERT_TRUE(s.iniciar());
    // Set before the window opens, so that the window finds the simulator as its scale.
    balancaSerial(s.link);
    TF_PesagemDesossaRetorno& w = abrirRetorno();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pesagem Retorno de Matéria-Prima"));
    EXPECT_EQ(w.SpeedButton1->text(), QStringLiteral("F1-&Abrir Pesagem"));
    EXPECT_TRUE(w.lblPesagemDesativada->isVisibleTo(&w));

    w.SpeedButton1Click();
    EXPECT_EQ(w.SpeedButton1->text(), QStringLiteral("F1-E&ncerrar Pesagem"));
    EXPECT_EQ(w.edtProduto->text(), QStringLiteral("100"));
    EXPECT_EQ(w.lblDescricaoProduto->text(), QStringLiteral("PICANHA"));
    w.edtTara->setValue(0.5);
    w.spnPecas->setValue(3);
    lerEtiqueta(w, QStringLiteral("00007001"));
    ASSERT_TRUE(w.estado.Pesando);
    // Gross 3.250 less the tare of 0.500 leaves 2.750. This net weight, not the gross one, must
    // turn up in the message, the new box, the return and the printed label.
    ASSERT_TRUE(pesar(w, s, "3.25"));
    EXPECT_EQ(w.lblPesoBruto->text(), QStringLiteral("3.250"));
    EXPECT_EQ(w.lblTara->text(), QStringLiteral("-0.500"));
    EXPECT_EQ(w.lblLiquido->text(), QStringLiteral("2.750"));

    recorder().clear();
    w.B_ConfirmaClick();
    // The label is printed in the background. Without this wait the port file could be read before
    // it was written.
    desossa::labels::TGeraEtiquetaTesteira::aguardarTodas();
    EXPECT_EQ(mostrados(), QStringList());
    EXPECT_EQ(w.lblMensagem->text(),
              QStringLiteral("Etiqueta : 00007001. Peso Liquido: 2.75, Gravada com Sucesso"));
    EXPECT_TRUE(w.edtEtiqueta->text().isEmpty());
    // Both flags are down after a recording: the next one needs a label read again and a scale
    // that was empty again.
    EXPECT_FALSE(w.estado.Pesando);
    EXPECT_FALSE(w.estado.Nova_Pesagem);

    // The new box: label number of the company's picture with the factory code, the read box's
    // data, the line's movement and warehouse.
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT concat_ws('|', numero_caixa, peso, quantidade, tara_total, "
                                  "tara_embalagem, tara_caixa,"
                                  " tipo_movimento, especie_movimento, codigo_almoxarifado, "
                                  "id_endereco_almoxarifado, nome_terminal,"
                                  " id_tabela_pcp, sequencial_produto, data_producao = current_date - 1,"
                                  " data_validade = current_date + 30, tipo_embalagem, origem, codigo_sif, "
                                  "id_item_recepcao_produto,"
                                  " data_impressa = current_date - 1, reimpressao, producao, "
                                  "reprocessamento, quarteio, desossa,"
                                  " data_etiqueta IS NOT NULL, coalesce(expedido, 0), coalesce(cancelado, 0))"
                                  "  FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 8001"))
            .asString(),
        QStringLiteral("00000042007|2.750|3.000|0.500|0.000|0.000|30|RET|1|12|ESTACAO01|500|100|t|t|CX|D|99|"
                       "55|t|0|1|0|1|1|t|0|0"));
    // Aggregates the whole table, so a second return recorded by mistake would fail here as well.
    // concat_ws leaves out nulls, so a column without a value would shorten the text and also be
    // caught.
    EXPECT_EQ(
        adminValue(
            QStringLiteral(
                "SELECT string_agg(concat_ws('|', id_ordem_producao, id_lote_entrada_lido, peso_retorno,"
                " qtde_pecas_retorno, id_lote_entrada_retorno, id_item_recepcao_produto), ',')"
                "  FROM korvo_pec.entrada_desossa_retorno"))
            .asString(),
        QStringLiteral("1001|7001|2.750|3|8001|55"));
    // The grid must show the new return without the window being opened again.
    EXPECT_EQ(w.Q_Retornos->rowCount(), 1);
    EXPECT_EQ(w.Q_Retornos->value(0, QStringLiteral("NUMERO_CAIXA")).asString(),
              QStringLiteral("00000042007"));

    // The label of the new box, printed by the background job on the file port.
    QFile porta(pastaImpressao.filePath(QStringLiteral("porta")));
    ASSERT_TRUE(porta.open(QIODevice::ReadOnly));
    // The whole content of the port is compared, so a label printed twice would fail too.
    EXPECT_EQ(porta.readAll(), QByteArray("00000042007;2.750;2\r\n"));
}

TEST_F(RetornoJanelaTest, ReturnHeavierThanWhatWasTakenInIsRefusedUntilItFits)
{
    // Leaves 10.0 - 7.5 = 2.5 kg of box 7001 that can still be returned.
    retornoGravado(1, 7500, QStringLiteral("00007500"), 7.5);
    Simulador s;
    ASSERT_TRUE(s.iniciar());
    balancaSerial(s.link);
    TF_PesagemDesossaRetorno& w = abrirRetorno();
    w.SpeedButton1Click();
    struct Caso {
        const char* peso;
        QStringList mostrados;
        const char* retornos; // return weights afterwards, newest first
        double retornado;     // weight returned from the box afterwards
    };
    // The cases build on each other. 2.501 would make 10.001 and changes nothing; 2.5 fills the
    // box to exactly 10.000; after that even one gram is too much.
    const Caso casos[] = {
        {"2.501",
         {QStringLiteral(
             "Atenção! O Peso da Etiqueta Lida: 10.000 é Menor que o Peso de Retorno: 10.001 !|24")},
         "7.500",
         7.5},
        {"2.5", {}, "2.500,7.500", 10.0},
        {"0.001",
         {QStringLiteral(
             "Atenção! O Peso da Etiqueta Lida: 10.000 é Menor que o Peso de Retorno: 10.001 !|24")},
         "2.500,7.500",
         10.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.peso);
        // The label is read again for each weighing, because a recorded return ends the weighing
        // state.
        lerEtiqueta(w, QStringLiteral("00007001"));
        ASSERT_TRUE(w.estado.Pesando);
        ASSERT_TRUE(pesar(w, s, c.peso));
        recorder().clear();
        w.B_ConfirmaClick();
        // Also harmless after a refusal, when no label was sent to print.
        desossa::labels::TGeraEtiquetaTesteira::aguardarTodas();
        EXPECT_EQ(mostrados(), c.mostrados);
        EXPECT_EQ(adminValue(QStringLiteral(
                                 "SELECT string_agg(peso_retorno::text, ',' ORDER BY "
                                 "id_entrada_desossa_retorno DESC) FROM korvo_pec.entrada_desossa_retorno"))
                      .asString(),
                  QString::fromLatin1(c.retornos));
        EXPECT_DOUBLE_EQ(pesoRetornado(7001), c.retornado);
    }
}

TEST_F(RetornoTest, AProductThatPrintsNoLabelsIsRecordedWithoutOne)
{
    // Has no WHERE, so it covers every product, and runs before the box is looked up so that the
    // lookup and the print job both find the flag already off.
    sql(QStringLiteral("UPDATE korvo_ven.produto SET imprimir_etiqueta_producao = 0"));
    ContextoRetorno ctx;
    ctx.idOrdemProducao = 1001;
    ctx.codigoEmpresa = 1;
    ctx.codigoFabrica = 7;
    const std::optional<EtiquetaLida> lida = buscarEtiqueta(QStringLiteral("00007001"), 1001);
    ASSERT_TRUE(lida);
    const RetornoGravado g = gravarRetorno(ctx, *lida, 1.2, 1, 0, QStringLiteral("ESTACAO01"));
    const QString porta = pastaImpressao.filePath(QStringLiteral("porta"));
    // The job is handed over just as for a product with labels; that nothing comes out must follow
    // from the product's setting, not from the caller.
    desossa::labels::TGeraEtiquetaTesteira::CriarEtq(
        etiquetaRetorno(*lida, g, 1, porta, QStringLiteral("ESTACAO01")));
    // The wait comes before the check that no file exists; otherwise the check could pass only
    // because the job had not run yet.
    desossa::labels::TGeraEtiquetaTesteira::aguardarTodas();
    EXPECT_FALSE(QFile::exists(porta));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.entrada_desossa_retorno")), 1);
}

TEST_F(RetornoTest, AFailedRecordingLeavesNothingBehind)
{
    ContextoRetorno ctx;
    ctx.idOrdemProducao = 1001;
    ctx.codigoEmpresa = 1;
    std::optional<EtiquetaLida> lida = buscarEtiqueta(QStringLiteral("00007001"), 1001);
    // Stops here if the box was not found, since the value is changed and used below.
    ASSERT_TRUE(lida);
    // The box read disappeared meanwhile: the server refuses, the transaction rolls back.
    lida->idLoteEntrada = 99999;
    // The lookup succeeded with the real box, so the failure comes from the recording itself.
    EXPECT_THROW(gravarRetorno(ctx, *lida, 1.0, 1, 0, QStringLiteral("ESTACAO01")), std::exception);
    // A transaction left open would take in whatever is run next on this shared connection.
    EXPECT_FALSE(db::registry::get()->inTransaction());
    // The one box is 7001 from the fixture: the new box must not survive when its return could not
    // be recorded.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM korvo_pec.entrada_desossa_retorno")), 0);
}

TEST_F(RetornoTest, SecondCopyOnlyForAUserAllowedToIssueThem)
{
    semBalanca();
    // PostgreSQL roles belong to the whole server and outlive a test database, hence the checks
    // before creating them. The role names are lower case, while the employee rows and the names
    // typed below are upper case.
    sql(QStringLiteral("DO $$ BEGIN"
                       " IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'supervisor') THEN"
                       "  CREATE ROLE supervisor LOGIN PASSWORD 'segredo' IN ROLE korvo_user; END IF;"
                       " IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'operador') THEN"
                       "  CREATE ROLE operador LOGIN PASSWORD 'segredo' IN ROLE korvo_user; END IF; END $$;"
                       "INSERT INTO korvo_rh.funcionario (username, permite_impressao_2_via) VALUES"
                       " ('SUPERVISOR', 1), ('OPERADOR', 0);"
                       "INSERT INTO korvo_pcp.motivo_segunda_via VALUES (3, 'Rasgada')"));
    retornoGravado(1, 7500, QStringLiteral("00007500"), 2.5);
    struct Caso {
        const char* usuario;
        QStringList mostrados;
        QByteArray impresso;
        int segundasVias; // rows of the second-copy log afterwards
    };
    // The refused user comes first: the port file and the second-copy log must still be empty
    // then, which would not hold after the supervisor's copy.
    const Caso casos[] = {
        {"OPERADOR",
         {QStringLiteral(
             "Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no "
             "cadastro de funcionário!|27")},
         QByteArray(),
         0},
        {"SUPERVISOR", {}, "00007500;2.500;2\r\n", 1},
    };
    const QString porta = pastaImpressao.filePath(QStringLiteral("porta"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        TF_PesagemDesossaRetorno& w = abrirRetorno();
        recorder().clear();
        // The supervisor's login, then the second-copy dialog with reason 3 (other windows close).
        recorder().answerWindow([&](QDialog& janela) {
            // The answer is given whatever window comes up. One of another type makes the cast
            // null and is closed with the result it already has.
            auto* login = dynamic_cast<desossa::TF_VerificaSenha*>(&janela);
            if (!login)
                return janela.result();
            login->Usuario->setText(QString::fromLatin1(c.usuario));
            login->Senha->setText(QStringLiteral("segredo"));
            // The click runs the real login, so the result handed back is the one the dialog set
            // itself, not one chosen by the test.
            login->SpeedButton2->click();
            return login->result();
        });
        recorder().answerWindow([&](QDialog& janela) {
            auto* dialogo = dynamic_cast<desossa::labels::TF_Impressao2Via*>(&janela);
            if (!dialogo)
                return janela.result();
            dialogo->show();
            // Lets the work started by showing the dialog finish before the reason is typed, so
            // that it cannot overwrite the field.
            QCoreApplication::processEvents();
            dialogo->edtMotivo->setText(QStringLiteral("3"));
            dialogo->SpeedButton2->click();
            return dialogo->result();
        });
        w.btnSegundaViaClick();
        desossa::labels::TGeraEtiquetaTesteira::aguardarTodas();
        QStringList vistos = mostrados();
        vistos.removeAll(QStringLiteral("|0")); // the login and second-copy windows show no text
        EXPECT_EQ(vistos, c.mostrados);
        QFile f(porta);
        // A file that cannot be opened counts as nothing printed, which is the expected state
        // after the refused user.
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), c.impresso);
        EXPECT_EQ(
            contar(QStringLiteral("SELECT count(*) FROM korvo_pcp.segunda_via WHERE id_lote_entrada = 7500 "
                                  "AND id_motivo_segunda_via = 3")),
            c.segundasVias);
        // The box carries its own number of second copies, which must agree with the rows in the
        // log: 0 after the refusal, 1 after the supervisor's copy.
        EXPECT_EQ(contar(QStringLiteral(
                      "SELECT segunda_via FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = 7500")),
                  c.segundasVias);
    }
}

TEST_F(RetornoJanelaTest, AutomaticWeighingConfirmsOncePerBoxAfterTheScaleWasEmpty)
{
    Simulador s;
    ASSERT_TRUE(s.iniciar());
    balancaSerial(s.link);
    TF_PesagemDesossaRetorno& w = abrirRetorno();
    w.SpeedButton1Click();
    ASSERT_TRUE(w.chkPesagemAutomatica->isEnabled());
    w.chkPesagemAutomatica->setChecked(true);
    // Counts in the database, because in automatic mode no button is pressed whose effect could be
    // checked directly.
    auto retornos = [&] {
        return contar(QStringLiteral("SELECT count(*) FROM korvo_pec.entrada_desossa_retorno"));
    };

    // A stable weight after the empty scale confirms by itself.
    lerEtiqueta(w, QStringLiteral("00007001"));
    s.peso("0");
    // As in pesar(), the window must have seen the empty scale before the weight is sent. The wait
    // afterwards is for the recorded return, not for the button, since the confirmation happens by
    // itself.
    ASSERT_TRUE(esperarAte([&] { return w.estado.Nova_Pesagem; }));
    s.peso("1.5");
    ASSERT_TRUE(esperarAte([&] { return retornos() == 1; }));

    // The next label with a box put on without the scale coming back: nothing is confirmed.
    lerEtiqueta(w, QStringLiteral("00007001"));
    ASSERT_TRUE(w.estado.Pesando);
    s.peso("2");
    // Makes sure the window has really read the 2 kg; otherwise the count below would stay at 1
    // only because the weight had not arrived.
    ASSERT_TRUE(esperarAte([&] { return w.lblPesoBruto->text() == QLatin1String("2.000"); }));
    // Counts the packets that arrive from now on. Eight readings with the weight at rest give an
    // automatic confirmation every chance to happen, so its absence means something.
    int quadros = 0;
    QObject::connect(w.balanca->conexao.ComDataPacketBalanca, &desossa::devices::TComDataPacket::Packet, &w,
                     [&] { ++quadros; });
    ASSERT_TRUE(esperarAte([&] { return quadros >= 8; })); // the box rests on the scale
    EXPECT_EQ(retornos(), 1);
    EXPECT_FALSE(w.B_Confirma->isEnabled());

    // Once the scale was empty the box is taken.
    s.peso("0");
    // The label read before is still waiting, so it is not read again; only the empty scale was
    // lacking.
    ASSERT_TRUE(esperarAte([&] { return w.estado.Nova_Pesagem; }));
    s.peso("2");
    ASSERT_TRUE(esperarAte([&] { return retornos() == 2; }));
    desossa::labels::TGeraEtiquetaTesteira::aguardarTodas();
    // The 2 kg were put on twice but recorded once, and the 1.5 kg of the first box were not taken
    // again for the second label.
    EXPECT_EQ(adminValue(QStringLiteral(
                             "SELECT string_agg(peso_retorno::text, ',' ORDER BY id_entrada_desossa_retorno)"
                             " FROM korvo_pec.entrada_desossa_retorno"))
                  .asString(),
              QStringLiteral("1.500,2.000"));
    // The recorder is not cleared in this test, so this covers all of it: the held-back weighing
    // must be silent, not refused with a message.
    EXPECT_EQ(mostrados(), QStringList());
}
