// "&Retornar Matéria-Prima" at the station: the return window opens modally on the station's
// item, tare and scale while the station lets the scale go, and the station gets it back.
#include "devices/ConexaoBalanca.h"
#include "framework/NumEdit.h"
#include "returns/U_PesagemDesossaRetorno.h"
#include "tests/devices/PtyPair.h"
#include "tests/station/EstacaoFixture.h"
#include "tests/support/Esperar.h"

#include <QDir>
#include <QDialog>
#include <QFileInfo>
#include <QToolButton>

using namespace estacaotest;
using testsupport::recorder;

namespace {

using testsupport::descritoresAbertos;

} // namespace

TEST_F(EstacaoTest, ReturnWindowOpensOnTheStationsItemTareAndScale)
{
    PtyPair pty;
    ASSERT_TRUE(pty.valido());
    balancaSerial(pty.slave);
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET utiliza_retorno_materia_prima = 1"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_TRUE(w.btnRetornarMateriaPrima->isEnabled());
    ASSERT_TRUE(w.balanca->serialConectada());
    w.NumEdit1->setValue(1.5);

    recorder().clear();
    qint64 ordem = 0;
    double tara = -1;
    int descritoresNoRetorno = -1;
    bool estacaoConectada = true, retornoConectado = false;
    recorder().answerWindow([&](QDialog& janela) {
        auto* r = dynamic_cast<TF_PesagemDesossaRetorno*>(&janela);
        if (!r)
            return janela.result();
        estacaoConectada = w.balanca->serialConectada();
        r->show();
        QCoreApplication::processEvents();
        ordem = r->contexto.idOrdemProducao.asInteger();
        tara = r->edtTara->Value();
        retornoConectado = r->balanca->serialConectada();
        descritoresNoRetorno = descritoresAbertos(pty.slave);
        r->close();
        return 0;
    });
    w.btnRetornarMateriaPrima->click();
    EXPECT_EQ(recorder().dialogs().front().className, QStringLiteral("TF_PesagemDesossaRetorno"));
    EXPECT_EQ(ordem, 1001);
    EXPECT_DOUBLE_EQ(tara, w.NumEdit1->Value());
    EXPECT_DOUBLE_EQ(tara, 1.5);
    EXPECT_FALSE(estacaoConectada);
    EXPECT_TRUE(retornoConectado);
    EXPECT_EQ(descritoresNoRetorno, 1); // only the return window holds the scale
    EXPECT_TRUE(w.balanca->serialConectada());
    EXPECT_EQ(descritoresAbertos(pty.slave), 1);
}

// "&Retornar Matéria-Prima" pressed while the station runs an operation (the message window of a
// refused confirmation is up) is refused with the error sound: no return window opens.
TEST_F(EstacaoTest, RetornoRecusadoDuranteOperacaoDaEstacao)
{
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET utiliza_retorno_materia_prima = 1"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    ASSERT_TRUE(w.btnRetornarMateriaPrima->isEnabled());
    w.Edit3->clear();
    recorder().clear();
    bool durante = false;
    QStringList sonsDaRecusa;
    recorder().answerWindow([&](QDialog& janela) {
        durante = w.estacao.emOperacao();
        const size_t antes = recorder().sounds.size();
        w.btnRetornarMateriaPrima->click();
        for (size_t i = antes; i < recorder().sounds.size(); ++i)
            sonsDaRecusa << QFileInfo(recorder().sounds[i]).fileName();
        return janela.result();
    });
    w.B_Confirma->setEnabled(true);
    w.B_Confirma->click();

    EXPECT_TRUE(durante);
    EXPECT_EQ(mostrados(), QStringList{QStringLiteral("É necessário informar o produto!|27")});
    EXPECT_EQ(sonsDaRecusa, QStringList{QStringLiteral("Erro.wav")});
}

// In the return window opened from the station, its confirmation pressed again while its own
// message window is up is refused with the error sound: the confirmation runs once.
TEST_F(EstacaoTest, RetornoUmaOperacaoPorVez)
{
    sql(QStringLiteral("UPDATE korvo_pcp.linha_producao SET utiliza_retorno_materia_prima = 1"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    recorder().clear();
    bool durante = false;
    size_t somRecusa = 0;
    recorder().answerWindow([&](QDialog& janela) {
        auto* r = dynamic_cast<TF_PesagemDesossaRetorno*>(&janela);
        if (!r)
            return janela.result();
        r->show();
        QCoreApplication::processEvents();
        recorder().answerWindow([&](QDialog& mensagem) {
            durante = w.estacao.emOperacao();
            const size_t sons = recorder().sounds.size();
            r->B_Confirma->setEnabled(true);
            r->B_Confirma->click();
            somRecusa = recorder().sounds.size() - sons;
            EXPECT_TRUE(somRecusa > 0 && recorder().sounds.back().endsWith(QStringLiteral("Erro.wav")));
            return mensagem.result();
        });
        r->B_Confirma->setEnabled(true);
        r->B_Confirma->click();
        r->close();
        return 0;
    });
    w.btnRetornarMateriaPrima->click();

    EXPECT_TRUE(durante);
    EXPECT_EQ(recorder().texts().filter(QStringLiteral("É necessário informar o Código de Barras!")).size(), 1)
        << recorder().texts().join(u'\n').toStdString();
    EXPECT_EQ(somRecusa, 1u);
}
