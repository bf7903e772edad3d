// The station window delivers input at the worst moments (a scan while a message window is up or
// inside a confirmation's transaction, the label field losing the focus during a reading, F5
// twice before the first one ended): each ends with the rows, label and messages of the same
// inputs delivered one after the other.
#include "devices/ComPort.h"
#include "framework/NumEdit.h"
#include "labels/U_PortaImpressao.h"
#include "tests/station/JanelaConfirmacaoFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using janelatest::ConfirmacaoJanelaTest;
using testsupport::recorder;
using desossa::station::FormaEntrada;

namespace {

const QString kEtiqueta = QStringLiteral("R000000000000111");

// What the station left behind.
struct Desfecho {
    QString pesagens;  // the weighings in piece order
    QString etiqueta;  // the box label at the printer port
    QStringList mensagens;
    QString campoEtiqueta; // Edit6
    bool pesagemAberta = false;
    bool operator==(const Desfecho&) const = default;
};

void PrintTo(const Desfecho& d, std::ostream* os) {
    *os << d.pesagens.toStdString() << " / " << d.etiqueta.toStdString() << " / "
        << d.mensagens.join(QLatin1Char('|')).toStdString() << " / " << d.campoEtiqueta.toStdString() << " / "
        << d.pesagemAberta;
}

class UmaOperacaoJanelaTest : public ConfirmacaoJanelaTest {
  protected:
    // The station open in "Leitor e Balança" with product 100, printing to a file.
    TF_PesagemDesossaDetalhe& abrir() {
        TF_PesagemDesossaDetalhe& w = abrirEstacao();
        EXPECT_EQ(w.formaEntrada(), FormaEntrada::LeitorBalanca);
        w.F_PesagemQuarteioImpressora->ComboBox1->addItem(arquivo());
        w.F_PesagemQuarteioImpressora->ComboBox1->setCurrentText(arquivo());
        w.Edit3->setText(QStringLiteral("100"));
        recorder().clear();
        return w;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("etiqueta.prn")); }

    // A code from the serial reader.
    static void ler(TF_PesagemDesossaDetalhe& w, const QString& codigo) { emit w.DataPacketLeitor->Packet(codigo); }

    // F5 with `peso` captured on the scale.
    static void confirmar(TF_PesagemDesossaDetalhe& w, double peso) {
        armar(w, peso);
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : static_cast<QWidget*>(&w), Qt::Key_F5);
    }
    // `peso` captured on the scale: a new weighing, "F5 - &Confirma" enabled.
    static void armar(TF_PesagemDesossaDetalhe& w, double peso) {
        w.B_Confirma->setEnabled(true);
        w.estado.Nova_Pesagem = true;
        w.estado.Peso_Gravar = peso;
    }

    Desfecho desfecho(TF_PesagemDesossaDetalhe& w) {
        QCoreApplication::processEvents();
        QFile f(arquivo());
        return {adminValue(QStringLiteral("SELECT string_agg(concat_ws(' ', numero, peso, forma_entrada, id_lote_entrada, "
                                          "etiqueta_rastreabilidade), ';' ORDER BY numero) "
                                          "FROM korvo_pec.pesagem_desossa"))
                    .asString(),
                f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString(), mostrados(),
                w.Edit6->text(), !w.legendaAbrir()};
    }

    // The station's outcome after `entradas`, on a fresh database.
    Desfecho executar(const std::function<void(TF_PesagemDesossaDetalhe&)>& entradas) {
        TearDown();
        SetUp();
        TF_PesagemDesossaDetalhe& w = abrir();
        entradas(w);
        return desfecho(w);
    }

    // A Tendal pallet of one 20 kg label loaded for weighing (as its reading leaves it).
    static void palletTendal(TF_PesagemDesossaDetalhe& w) {
        w.Edit6->setText(QStringLiteral("P7"));
        w.estado.vLendoPalletTendal = true;
        desossa::station::EstadoEstacao::LinhaPallet linha;
        linha.ID_ETIQUETA = 9101;
        linha.CODBAR_ETIQUETA = kEtiqueta;
        linha.CODIGO_PRODUTO = QStringLiteral("100");
        linha.PESO_LOTE_ENTRADA = linha.PESO_TOTAL = 20000;
        linha.ID_PALLET = 7;
        w.estado.cdsPalletTendal = {linha};
    }

    QTemporaryDir pasta;
};

} // namespace

// A label not in stock shows its message window; the reader delivers the next label while it
// is up. That label is read once the first reading has ended, and weighed.
TEST_F(UmaOperacaoJanelaTest, LeituraDuranteJanelaDeMensagem) {
    const QString ausente = QStringLiteral("R000000000000999");
    const Desfecho seguido = executar([&](TF_PesagemDesossaDetalhe& w) {
        ler(w, ausente);
        ler(w, kEtiqueta);
        confirmar(w, 10);
    });
    ASSERT_EQ(seguido.pesagens, QStringLiteral("1 10.000 A 9101 R000000000000111"))
        << seguido.mensagens.join(u'\n').toStdString();
    ASSERT_FALSE(seguido.mensagens.isEmpty());

    bool durante = false;
    const Desfecho pior = executar([&](TF_PesagemDesossaDetalhe& w) {
        recorder().answerWindow([&](QDialog&) {
            durante = w.estacao.emOperacao();
            ler(w, kEtiqueta);
            return 0;
        });
        ler(w, ausente);
        confirmar(w, 10);
    });
    EXPECT_TRUE(durante);
    EXPECT_EQ(pior, seguido);
}

// The label field holds the code and the focus when a reading starts (Ctrl+Shift+E); the
// reading moves the focus (the weighing opens on the weight field): the field's exit does not
// read the code a second time.
TEST_F(UmaOperacaoJanelaTest, FocoSaiDoCampoDuranteALeitura) {
    const auto entradas = [&](bool focoNaEtiqueta) {
        return [=](TF_PesagemDesossaDetalhe& w) {
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QWidget* campo = focoNaEtiqueta ? static_cast<QWidget*>(w.Edit6) : static_cast<QWidget*>(w.Edit3);
            w.Edit6->setEnabled(true);
            w.Edit6->setText(kEtiqueta);
            campo->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), campo);
            recorder().answerInput(kEtiqueta);
            QTest::keyClick(campo, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
            confirmar(w, 10);
        };
    };
    const Desfecho seguido = executar(entradas(false));
    ASSERT_EQ(seguido.pesagens, QStringLiteral("1 10.000 A 9101 R000000000000111"))
        << seguido.mensagens.join(u'\n').toStdString();
    EXPECT_EQ(executar(entradas(true)), seguido);
}

// F5 pressed twice before the first one is handled, on a Tendal pallet: the pallet is recorded
// once, the second F5 finds it consumed.
TEST_F(UmaOperacaoJanelaTest, F5DuasVezesSeguidas) {
    const auto f5 = [](TF_PesagemDesossaDetalhe& w) {
        QCoreApplication::postEvent(w.Edit2, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
    };
    const Desfecho seguido = executar([&](TF_PesagemDesossaDetalhe& w) {
        palletTendal(w);
        armar(w, 10);
        f5(w);
        QCoreApplication::processEvents();
        f5(w);
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(seguido.pesagens, QStringLiteral("1 10.000 A 9101 R000000000000111"))
        << seguido.mensagens.join(u'\n').toStdString();
    const Desfecho pior = executar([&](TF_PesagemDesossaDetalhe& w) {
        palletTendal(w);
        armar(w, 10);
        f5(w);
        f5(w);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(pior, seguido);
}

// The weight of a Tendal pallet is refused while its transaction is open; the reader delivers a
// label while the refusal window is up. The label is read after the confirmation, outside its
// transaction, and weighed.
TEST_F(UmaOperacaoJanelaTest, LeituraDuranteATransacaoDaConfirmacao) {
    const auto cancelar = [](QDialog& janela) {
        dynamic_cast<TF_MensagensPesagemDesossa&>(janela).B_Cancelar->click();
        return 0;
    };
    const Desfecho seguido = executar([&](TF_PesagemDesossaDetalhe& w) {
        palletTendal(w);
        recorder().answerWindow(cancelar);
        confirmar(w, 4.999);
        ler(w, kEtiqueta);
        confirmar(w, 10);
    });
    ASSERT_EQ(seguido.pesagens, QStringLiteral("1 10.000 A 9101 R000000000000111"))
        << seguido.mensagens.join(u'\n').toStdString();

    bool transacaoAberta = false;
    const Desfecho pior = executar([&](TF_PesagemDesossaDetalhe& w) {
        palletTendal(w);
        recorder().answerWindow([&](QDialog& janela) {
            transacaoAberta = db::registry::get()->inTransaction();
            ler(w, kEtiqueta);
            return cancelar(janela);
        });
        confirmar(w, 4.999);
        confirmar(w, 10);
    });
    EXPECT_TRUE(transacaoAberta);
    EXPECT_EQ(pior, seguido);
}

// A key pressed while a message window of a reading is up is refused with the error sound:
// F10 asks nothing and reverses nothing.
TEST_F(UmaOperacaoJanelaTest, TeclaDuranteJanelaDeMensagemRecusada) {
    const QString ausente = QStringLiteral("R000000000000999");
    const Desfecho sozinho = executar([&](TF_PesagemDesossaDetalhe& w) { ler(w, ausente); });
    const Desfecho pior = executar([&](TF_PesagemDesossaDetalhe& w) {
        recorder().answerWindow([&](QDialog&) {
            const size_t sons = recorder().sounds.size();
            QTest::keyClick(&w, Qt::Key_F10);
            EXPECT_EQ(recorder().sounds.size(), sons + 1);
            EXPECT_TRUE(recorder().sounds.back().endsWith(QStringLiteral("Erro.wav")));
            return 0;
        });
        ler(w, ausente);
    });
    EXPECT_EQ(pior, sozinho);
}
