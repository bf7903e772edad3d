// The station window reading tracked labels for a multi-piece hook, with the "Etiquetas Lidas"
// window, on the real database.
#include "station/janela/U_PesagemDesossaLeituraEtiqueta.h"
#include "tests/station/EstacaoFixture.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using estacaotest::EstacaoTest;
using testsupport::recorder;

namespace {

class JanelaLeituraTest : public EstacaoTest {
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        // Mode "Leitor e Balança" with the keyboard reader; the item is produced, not reprocessed;
        // tracked quarter labels of two slaughter records in stock.
        sql(QStringLiteral(R"(
UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = 'A';
UPDATE korvo_pcp.parametro_balanca SET terminal_sem_porta_serial = 1;
UPDATE korvo_pcp.tabela_pcp SET operacao = 'C';
INSERT INTO korvo_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'CAMARA');
INSERT INTO korvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, data_abate, id_especie, id_tipificacao,
                                      id_qualidade)
VALUES (1, 501, current_date - 2, 1, 1, 1), (2, 502, current_date - 2, 1, 1, 1);
INSERT INTO korvo_pec.quarteio (id_quarteio, id_registro_abate, id_carcaca_pesagem, banda, tipo_peca)
VALUES (1, 1, 501, 1, 1), (2, 1, 501, 1, 2), (3, 1, 501, 2, 1), (4, 2, 502, 2, 3);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,
                                    codigo_almoxarifado, data_validade, id_quarteio)
VALUES (9101, 'R000000000000111', 100, 1, 20, 1, current_date + 30, 1),
       (9102, 'R000000000000112', 100, 1, 21, 1, current_date + 30, 2),
       (9103, 'R000000000000121', 100, 1, 22, 1, current_date + 30, 3),
       (9104, 'R000000000000223', 100, 1, 19, 1, current_date + 30, 4);
)"));
    }

    // A code typed in the "Etiquetas Lidas" window when it is open, else read by the station.
    void ler(const QString& codigo)
    {
        if (F_PesagemDesossaLeituraEtiqueta && F_PesagemDesossaLeituraEtiqueta->isVisible()) {
            QLineEdit* campo = F_PesagemDesossaLeituraEtiqueta->edtCodBarManual;
            F_PesagemDesossaLeituraEtiqueta->cbCodBarManual->setChecked(true);
            F_PesagemDesossaLeituraEtiqueta->cbCodBarManualClick();
            campo->setText(codigo);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(campo, &enter);
        } else {
            estacao->LerCodigoBarraAcumulado(codigo);
        }
    }
};

} // namespace

TEST_F(JanelaLeituraTest, GancheiraDeTresPecasAceitaExatamenteTresEtiquetasDiferentes)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_EQ(w.formaEntrada(), desossa::station::FormaEntrada::LeitorBalanca) << mostrados().join('\n').toStdString();
    w.Edit3->setText(QStringLiteral("100")); // the raw material chosen by the operator
    w.cbGancheira->click();
    w.SpinGancheira->setValue(3);
    recorder().clear();

    ler(QStringLiteral("R000000000000111"));
    ASSERT_TRUE(F_PesagemDesossaLeituraEtiqueta) << mostrados().join('\n').toStdString();
    TF_PesagemDesossaLeituraEtiqueta& janela = *F_PesagemDesossaLeituraEtiqueta;
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.lblGancheira->text() + janela.lblLidas->text() + janela.lblRestantes->text(),
              QStringLiteral("003001002"));

    // The same label again: refused, the list unchanged, the code stays in the field.
    ler(QStringLiteral("R000000000000111"));
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Etiqueta já Lida!|30")});
    EXPECT_EQ(janela.qEtq.lidas(), 1);
    EXPECT_EQ(janela.edtCodBarManual->text(), QStringLiteral("R000000000000111"));
    recorder().clear();

    ler(QStringLiteral("R0000000000001A2"));
    EXPECT_EQ(janela.lblLidas->text(), QStringLiteral("002")) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(janela.edtCodBarManual->text().isEmpty());
    EXPECT_FALSE(w.SpeedButton10->isEnabled()); // the weighing waits for the last piece

    ler(QStringLiteral("R000000000000121"));
    EXPECT_TRUE(mostrados().isEmpty()) << mostrados().join('\n').toStdString();
    EXPECT_EQ(janela.lblRestantes->text(), QStringLiteral("000"));
    EXPECT_TRUE(janela.isHidden());
    EXPECT_TRUE(w.SpeedButton10->isEnabled()); // the weighing is open
    EXPECT_FALSE(w.legendaAbrir());
    ASSERT_EQ(janela.qEtq.lidas(), 3);
    EXPECT_EQ(janela.qEtq.peca(2)->CODBAR_ETIQUETA, QStringLiteral("R000000000000112"));
    EXPECT_EQ(janela.qEtq.peca(3)->BANDA, 2);

    // A fourth label: the list is full.
    ler(QStringLiteral("R000000000000223"));
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Já foram lidas todas as 3 etiquetas informadas na Gancheira!\n"
                                                      "Pese o Produto ou aumente a quantidade de Peças da Gancheira.|20")});
    EXPECT_EQ(janela.qEtq.lidas(), 3);
}

TEST_F(JanelaLeituraTest, JanelaSoFechaPorOkOuCancela)
{
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    w.Edit3->setText(QStringLiteral("100"));
    w.cbGancheira->click();
    w.SpinGancheira->setValue(3);
    ler(QStringLiteral("R000000000000111"));
    ler(QStringLiteral("R000000000000112"));
    ASSERT_TRUE(F_PesagemDesossaLeituraEtiqueta);
    TF_PesagemDesossaLeituraEtiqueta& janela = *F_PesagemDesossaLeituraEtiqueta;
    recorder().clear();

    janela.close();
    janela.SpeedButton2Click();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(mostrados(),
              (QStringList{QStringLiteral("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão "
                                          "\"Cancela\" para sair desse tela!|20"),
                           QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\n"
                                          "Cancele a operação ou complete a leitura!|20")}));

    // Lowering the piece count below the labels read is refused; raising it is taken.
    recorder().clear();
    w.SpinGancheira->setValue(1);
    EXPECT_EQ(w.SpinGancheira->value(), 3);
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("Existem 2 Etiquetas da Rastreabilidade lidas!\nA quantidade "
                                                      "mínima deve ser 2!|25")});
    w.SpinGancheira->setValue(4);
    EXPECT_EQ(janela.lblGancheira->text() + janela.lblRestantes->text(), QStringLiteral("004002"));

    // Cancel hides it; the next reading discards it and starts an empty list.
    janela.SpeedButton1Click();
    EXPECT_TRUE(janela.isHidden());
    ler(QStringLiteral("R000000000000121"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(F_PesagemDesossaLeituraEtiqueta);
    EXPECT_EQ(F_PesagemDesossaLeituraEtiqueta->qEtq.lidas(), 1);
}
