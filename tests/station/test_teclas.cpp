// Every key of the station's key table, by its effect on the open station.
#include "station/abertura/Teclas.h"
#include "tests/devices/PtyPair.h"
#include "tests/station/EstacaoFixture.h"

#include "framework/NumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace estacaotest;
using desossa::station::AcaoTecla;
using desossa::station::FormaEntrada;
using testsupport::recorder;

namespace {

using W = TF_PesagemDesossaDetalhe;

// Counts the key presses of one key that reach a widget.
class ContaTecla : public QObject {
public:
    // The filter is a child of w but lives on the caller's stack. It is destroyed at the end of
    // the loop pass, before the next TearDown, and so leaves w's list of children in time.
    ContaTecla(QWidget* w, int tecla) : QObject(w), tecla_(tecla) { w->installEventFilter(this); }
    int vezes = 0;

protected:
    // Runs before the widget handles the event and returns false, so counting never changes what
    // the widget receives.
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The type test comes first because the cast is valid only for a key event. Releases are
        // left out, so one keyClick counts as one.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == tecla_)
            ++vezes;
        return false;
    }

private:
    int tecla_;
};

// The ASSERT returns from this helper only; after a failure the calling case still goes on to
// press its key.
void abrirPesagem(W& w)
{
    w.SpeedButton10->click();
    ASSERT_TRUE(w.estado.Pesando);
}

// "F2"-like keys: the scale switched off and F1 back to "F1-&Abrir", Pesando kept.
void desligouEFocou(W& w, QWidget* campo)
{
    EXPECT_FALSE(w.b_Liga->isChecked());
    EXPECT_EQ(w.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
    // F1 restores the same button text but also clears Pesando, so this flag is what tells F2 and
    // its like from a real close.
    EXPECT_TRUE(w.estado.Pesando);
    // The window's focusWidget() names the child that has, or would get, the focus, so the check
    // does not need an active window.
    EXPECT_EQ(w.focusWidget(), campo);
}

// The pseudo-terminal belongs to the fixture object and therefore survives the TearDown and SetUp
// calls made between the cases.
class TeclasTest : public EstacaoTest {
protected:
    void SetUp() override
    {
        EstacaoTest::SetUp();
        ASSERT_TRUE(pty.valido());
        balancaSerial(pty.slave);
        // Both options start switched on; the Ctrl+F2 case without lot and the Alt+F12 case
        // without the stop panel put one back to 0 through ajuste.
        sql(QStringLiteral("UPDATE korvo.config_korvo SET utiliza_rendimento = 1;"
                           "UPDATE korvo_pcp.parametros SET utiliza_controle_paradas = 1"));
    }
    PtyPair pty;
};

} // namespace

TEST_F(TeclasTest, CadaTeclaDaTabela)
{
    // Has to outlive the table, since the Alt+F12 case captures it by reference.
    const QString semOrdemAtiva = QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.");
    struct Caso {
        const char* nome;
        int tecla;
        Qt::KeyboardModifiers mods;
        const char* ajuste; // statement before the opening
        // Brings the open station to the state the key needs, or asserts the state it starts from;
        // empty when the freshly opened station will do.
        std::function<void(W&)> antes;
        std::function<void(W&)> efeito;
    };
    // In the last three rows situacao 'A' together with utiliza_controle_producao = 1 closes the
    // item: F1 no longer opens a weighing and F2 leaves the scale on, but Esc still closes the
    // window.
    const Caso casos[] = {
        {"F1 fecha a pesagem aberta", Qt::Key_F1, Qt::NoModifier, nullptr, abrirPesagem,
         [](W& w) {
             EXPECT_EQ(w.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
             EXPECT_FALSE(w.estado.Pesando);
             EXPECT_FALSE(w.b_Liga->isChecked());
         }},
        {"Shift+F1 abre", Qt::Key_F1, Qt::ShiftModifier, nullptr, nullptr,
         [](W& w) {
             EXPECT_EQ(w.SpeedButton10->text(), QStringLiteral("F1-E&ncerrar"));
             EXPECT_TRUE(w.estado.Pesando);
             EXPECT_TRUE(w.b_Liga->isChecked());
         }},
        {"F2 produto", Qt::Key_F2, Qt::NoModifier, nullptr, abrirPesagem,
         [](W& w) { desligouEFocou(w, w.Edit3); }},
        {"F3 espécie", Qt::Key_F3, Qt::NoModifier, nullptr, abrirPesagem,
         [](W& w) { desligouEFocou(w, w.DBLookupComboBox1); }},
        {"Ctrl+Alt+F4 tipificação", Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier, nullptr, abrirPesagem,
         [](W& w) { desligouEFocou(w, w.DBLookupComboBox2); }},
        {"F5 confirma com o botão desabilitado", Qt::Key_F5, Qt::NoModifier, nullptr,
         [](W& w) { ASSERT_FALSE(w.B_Confirma->isEnabled()); },
         [](W&) {
             // A click on a disabled button does nothing in Qt, so this message proves that F5
             // reaches the confirmation by another way than the button's click.
             EXPECT_EQ(mostrados(), QStringList{QStringLiteral("É necessário informar o produto!|27")});
         }},
        {"F6 qualidade", Qt::Key_F6, Qt::NoModifier, nullptr, abrirPesagem,
         [](W& w) { desligouEFocou(w, w.DBLookupComboBox3); }},
        {"F7 peso sem fechar a pesagem", Qt::Key_F7, Qt::NoModifier, nullptr, abrirPesagem,
         [](W& w) {
             EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.Edit2));
             // Unlike F2, F7 moves the focus and leaves the scale running.
             EXPECT_TRUE(w.b_Liga->isChecked());
         }},
        {"F11 lote", Qt::Key_F11, Qt::NoModifier, nullptr, abrirPesagem,
         [](W& w) { desligouEFocou(w, w.Edit4); }},
        {"F12 alterna o manual", Qt::Key_F12, Qt::NoModifier, nullptr,
         [](W& w) { ASSERT_FALSE(w.CheckBox2->isChecked()); },
         [](W& w) { EXPECT_TRUE(w.CheckBox2->isChecked()); }},
        {"Alt+F12 fecha a pesagem e para a produção", Qt::Key_F12, Qt::AltModifier, nullptr, abrirPesagem,
         [&](W& w) {
             EXPECT_EQ(w.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
             EXPECT_FALSE(w.estado.Pesando);
             EXPECT_EQ(mostrados(), QStringList{semOrdemAtiva});
             // Plain F12 would have ticked this box, so an unticked box shows that Alt+F12 did not
             // also act as F12.
             EXPECT_FALSE(w.CheckBox2->isChecked());
         }},
        {"Alt+F12 sem o painel de parada", Qt::Key_F12, Qt::AltModifier,
         "UPDATE korvo_pcp.parametros SET utiliza_controle_paradas = 0", abrirPesagem,
         [](W& w) {
             // With the option at 0, Alt+F12 must not even close the weighing, which it does in
             // the case above.
             EXPECT_TRUE(w.estado.Pesando);
             EXPECT_EQ(mostrados(), QStringList());
         }},
        {"Ctrl+F2 foca o lote", Qt::Key_F2, Qt::ControlModifier, nullptr, abrirPesagem,
         [](W& w) {
             EXPECT_EQ(w.focusWidget(), w.Edit4);
             // F11 goes to the same field but switches the scale off; Ctrl+F2 keeps it on.
             EXPECT_TRUE(w.b_Liga->isChecked());
         }},
        {"Ctrl+F2 sem lote age como F2", Qt::Key_F2, Qt::ControlModifier,
         "UPDATE korvo.config_korvo SET utiliza_rendimento = 0", abrirPesagem,
         [](W& w) { desligouEFocou(w, w.Edit3); }},
        {"Ctrl+Shift+F2 age como F2", Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier, nullptr,
         abrirPesagem, [](W& w) { desligouEFocou(w, w.Edit3); }},
        {"Ctrl+F3 foca o produto", Qt::Key_F3, Qt::ControlModifier, nullptr, abrirPesagem,
         [](W& w) { EXPECT_EQ(w.focusWidget(), w.Edit3); }},
        {"Alt+F3 age como F3", Qt::Key_F3, Qt::AltModifier, nullptr, abrirPesagem,
         [](W& w) { desligouEFocou(w, w.DBLookupComboBox1); }},
        {"Esc fecha", Qt::Key_Escape, Qt::NoModifier, nullptr, nullptr,
         [](W& w) { EXPECT_FALSE(w.isVisible()); }},
        {"Ctrl+Shift+E na Balança", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, nullptr, nullptr,
         [](W&) { EXPECT_EQ(mostrados(), QStringList()); }},
        {"Ctrl+Shift+E no Leitor", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier,
         "UPDATE korvo_pcp.linha_producao SET forma_entrada_padrao = 'L'",
         [](W& w) { ASSERT_EQ(w.formaEntrada(), FormaEntrada::Leitor); },
         [](W&) {
             const auto d = recorder().dialogs();
             // Guards the d[0] reads below, which need one entry.
             ASSERT_EQ(d.size(), 1u);
             EXPECT_EQ(d[0].kind, QStringLiteral("input"));
             EXPECT_EQ(d[0].caption, QStringLiteral("Entrada da Desossa - Código de Barras"));
             EXPECT_EQ(d[0].text, QStringLiteral("Código de Barras:"));
         }},
        {"F1 com o item encerrado", Qt::Key_F1, Qt::NoModifier,
         "UPDATE korvo_pcp.ordem_producao SET situacao = 'A';"
         "UPDATE korvo_pcp.parametros SET utiliza_controle_producao = 1",
         nullptr, [](W& w) { EXPECT_FALSE(w.estado.Pesando); }},
        {"F2 com o item encerrado", Qt::Key_F2, Qt::NoModifier,
         "UPDATE korvo_pcp.ordem_producao SET situacao = 'A';"
         "UPDATE korvo_pcp.parametros SET utiliza_controle_producao = 1",
         abrirPesagem, [](W& w) { EXPECT_TRUE(w.b_Liga->isChecked()); }},
        {"Esc com o item encerrado", Qt::Key_Escape, Qt::NoModifier,
         "UPDATE korvo_pcp.ordem_producao SET situacao = 'A';"
         "UPDATE korvo_pcp.parametros SET utiliza_controle_producao = 1",
         nullptr, [](W& w) { EXPECT_FALSE(w.isVisible()); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework has already run SetUp once, so each pass first undoes the previous one.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // The adjustment has to precede abrirEstacao(), so that the station opens with it in
        // place.
        if (c.ajuste)
            sql(QString::fromUtf8(c.ajuste));
        W& w = abrirEstacao();
        w.Edit1->setFocus();
        if (c.antes)
            c.antes(w);
        // Drops what the opening and antes recorded, leaving only the dialogs caused by the key.
        recorder().clear();
        ContaTecla conta(w.Edit1, c.tecla);
        // The key goes to the control that has the focus after antes, which need not be Edit1, or
        // to the window if there is none.
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key(c.tecla), c.mods);
        c.efeito(w);
        // Function keys also reach the control that had the focus, once.
        if (c.tecla != Qt::Key_Escape && c.tecla != Qt::Key_E && w.isVisible() && !c.antes) {
            // 0 would mean that the window swallowed the key, 2 that it was delivered twice.
            EXPECT_EQ(conta.vezes, 1);
        }
    }
}

// Calls the key mapping directly, without a window or database. Alt changes F10 and F12 only when
// it is the sole modifier: Alt+Shift+F10 is EstornarUltima again. Ctrl+Shift+E tolerates an extra
// Alt but needs a form with a reader.
TEST(TeclasModificadores, SoOsModificadoresDaTabelaMudamATecla)
{
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers mods;
        bool encerrada;
        FormaEntrada forma;
        AcaoTecla acao;
        // True here only for CodigoBarras and Sair; the function keys stay unconsumed, which
        // agrees with the single key press counted in the test above.
        bool consumida;
    };
    const auto nenhum = Qt::NoModifier;
    const auto alt = Qt::AltModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    const auto balanca = FormaEntrada::Balanca;
    const Caso casos[] = {
        {Qt::Key_F10, nenhum, false, balanca, AcaoTecla::EstornarUltima, false},
        {Qt::Key_F10, alt, false, balanca, AcaoTecla::EstornarEtiqueta, false},
        {Qt::Key_F10, alt | shift, false, balanca, AcaoTecla::EstornarUltima, false},
        {Qt::Key_F10, alt | ctrl, false, balanca, AcaoTecla::EstornarUltima, false},
        {Qt::Key_F12, alt | shift, false, balanca, AcaoTecla::Manual, false},
        {Qt::Key_F8, ctrl | shift, false, balanca, AcaoTecla::Gancheira, false},
        {Qt::Key_F9, alt, false, balanca, AcaoTecla::Tara, false},
        {Qt::Key_E, ctrl | shift | alt, false, FormaEntrada::LeitorBalanca, AcaoTecla::CodigoBarras, true},
        {Qt::Key_E, ctrl, false, FormaEntrada::Leitor, AcaoTecla::Nenhuma, false},
        {Qt::Key_E, ctrl | shift, false, FormaEntrada::Manual, AcaoTecla::Nenhuma, false},
        {Qt::Key_F10, alt, true, balanca, AcaoTecla::Nenhuma, false},
        {Qt::Key_E, ctrl | shift, true, FormaEntrada::Leitor, AcaoTecla::Nenhuma, false},
        {Qt::Key_Escape, nenhum, true, balanca, AcaoTecla::Sair, true},
    };
    for (const Caso& c : casos) {
        // Key and modifiers are printed in hexadecimal: F10 with Alt begins "1000039 8000000".
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.tecla, 0, 16)
                         .arg(int(c.mods), 0, 16)
                         .arg(c.encerrada)
                         .toStdString());
        // KeypadModifier is added to each case to prove that it has no influence on the result.
        const desossa::station::Tecla t = desossa::station::acaoDaTecla(c.tecla, c.mods | Qt::KeypadModifier,
                                                                        c.encerrada, c.forma, true, true);
        EXPECT_EQ(t.acao, c.acao);
        EXPECT_EQ(t.consumida, c.consumida);
    }
}
