// The station window as the view of the station object: the steps of other areas that the
// object's operations run on the window's controls.
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include "frame/Guard.h"
#include "frame/ModalSeam.h"
#include "frame/U_Mensagem.h"
#include "framework/NumEdit.h"
#include "framework/QueryTableModel.h"
#include "station/janela/U_PesagemDesossaLeituraEtiqueta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace desossa::station;

// The returned closure holds its own copy of acao and can be called repeatedly; each call goes
// through estacao.iniciar under the guard. It captures this, so it must not outlive the window.
std::function<void()> TF_PesagemDesossaDetalhe::pelaEstacao(std::function<void()> acao)
{
    return [this, acao = std::move(acao)] { desossa::guarded(this, [&] { estacao.iniciar(acao); }); };
}

void TF_PesagemDesossaDetalhe::pintar()
{
    // repaint() paints at once, where update() would wait for the event loop, so a change shows
    // even while an operation is still running.
    repaint();
    if (F_PesagemDesossaLeituraEtiqueta && F_PesagemDesossaLeituraEtiqueta->isVisible())
        F_PesagemDesossaLeituraEtiqueta->repaint();
}

bool TF_PesagemDesossaDetalhe::selecionarOrdemProducao(const db::Value& idOrdemProducao)
{
    // The row number of Q_OrdemProducao doubles as the index in cmbOrdemProducao, so both must
    // list the same orders in the same sequence.
    for (int i = 0; i < Q_OrdemProducao.rowCount(); ++i) {
        Q_OrdemProducao.setRow(i);
        if (Q_OrdemProducao.field(QStringLiteral("ID_ORDEM_PRODUCAO")).asInteger() == idOrdemProducao.asInteger()) {
            // With signals blocked, setting the index triggers no connected slot, and the click
            // handler runs once, by the explicit call.
            const QSignalBlocker b(cmbOrdemProducao);
            cmbOrdemProducao->setCurrentIndex(i);
            cmbOrdemProducaoClick(i);
            return true;
        }
    }
    // The search has left the query on its last row, so it goes back to the row the combo shows.
    // An index of -1 (nothing selected) becomes row 0.
    Q_OrdemProducao.setRow(qMax(0, cmbOrdemProducao->currentIndex()));
    return false;
}

void TF_PesagemDesossaDetalhe::abrirPesagem(bool mostrarAbrir)
{
    SpeedButton10->setEnabled(true);
    if (mostrarAbrir)
        legendaF1(true);
    if (legendaAbrir())
        SpeedButton10Click();
}

void TF_PesagemDesossaDetalhe::mostrarPainelLeitura(bool visivel)
{
    pnlMensagem->setVisible(visivel);
}

void TF_PesagemDesossaDetalhe::ajustarFormaEntrada(FormaEntrada forma, bool botaoLeitor, const QString& textoPainel)
{
    B_ConfLeitor->setVisible(botaoLeitor);
    selecionarFormaEntrada(forma);
    cxRadioGroup1Click();
    // Written after cxRadioGroup1Click, so textoPainel is the text that remains whatever the
    // handler does.
    lblMensagem->setText(textoPainel);
    const bool captura = parametroPeriferico().protocoloBalancaPrix == 1;
    // isVisibleTo(this) looks at the box's own visibility, even while the window is hidden.
    // LeitorBalanca frees the box and keeps its tick. Without captura, the other forms tick it,
    // and Leitor also locks it. With captura they leave it as it was.
    if (CheckBox1->isVisibleTo(this)) {
        if (forma == FormaEntrada::LeitorBalanca) {
            CheckBox1->setEnabled(true);
        } else if (!captura) {
            CheckBox1->setChecked(true);
            CheckBox1->setEnabled(forma != FormaEntrada::Leitor);
        }
    }
}

void TF_PesagemDesossaDetalhe::descartarResumoCancelado()
{
    if (F_PesagemDesossaLeituraEtiqueta && F_PesagemDesossaLeituraEtiqueta->modalResult == desossa::mrCancel) {
        // deleteLater() lets code still on the stack finish with the window. The global is cleared
        // at once, so the next request with criar builds a new window with an empty list.
        F_PesagemDesossaLeituraEtiqueta->deleteLater();
        F_PesagemDesossaLeituraEtiqueta = nullptr;
    }
}

EtiquetasRastreadas* TF_PesagemDesossaDetalhe::etiquetasRastreadas(bool criar, bool manualForcado)
{
    if (!F_PesagemDesossaLeituraEtiqueta && !criar)
        return nullptr;
    if (!F_PesagemDesossaLeituraEtiqueta) {
        // The constructor stores the new window in the global, which is read again below. The
        // station is its parent and owns it.
        auto* janela = new TF_PesagemDesossaLeituraEtiqueta(this);
        janela->LerCodigoBarraAcumulado = [this](const QString& codigo) { LerCodigoBarraAcumulado(codigo); };
    }
    TF_PesagemDesossaLeituraEtiqueta* janela = F_PesagemDesossaLeituraEtiqueta;
    if (criar) {
        // Set before show(), because showEvent runs FormShow, which reads this flag.
        janela->manualForcado = manualForcado;
        if (janela->isHidden())
            janela->show();
    }
    // The pointer leads into the window itself and is valid only while that window exists.
    return &janela->qEtq;
}

void TF_PesagemDesossaDetalhe::lido(FocoAposLeitura foco)
{
    if (F_PesagemDesossaLeituraEtiqueta)
        F_PesagemDesossaLeituraEtiqueta->AtualizaResumoEtiquetas();
    if (foco == FocoAposLeitura::ProximoControle)
        focusNextChild();
    else if (foco == FocoAposLeitura::Peso && Edit2->isEnabled() && Edit2->isVisible())
        Edit2->setFocus();
}

ControlesPallet TF_PesagemDesossaDetalhe::controlesPallet() const
{
    return {db::Value::fromVariant(DBLookupComboBox4->currentData()), NumEdit1->Value()};
}

// The progress panel pnlProgresso, made on first use, centred over the weighings grid.
void TF_PesagemDesossaDetalhe::progresso(int atual, int total)
{
    // The panel is found by object name among the children, so no member holds it. A total of zero
    // or less hides it and never creates one.
    auto* painel = findChild<QFrame*>(QStringLiteral("pnlProgresso"));
    if (total <= 0) {
        if (painel)
            painel->hide();
        return;
    }
    if (!painel) {
        painel = new QFrame(this);
        painel->setObjectName(QStringLiteral("pnlProgresso"));
        painel->setFrameShape(QFrame::Panel);
        painel->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(painel);
        layout->addWidget(new QLabel(tr(".. Aguarde executando validações"), painel));
        layout->addWidget(new QProgressBar(painel));
        painel->resize(360, 80);
    }
    auto* barra = painel->findChild<QProgressBar*>();
    barra->setRange(1, total);
    // QProgressBar ignores a value outside its range, so the value is clamped: with total 20,
    // atual 0 gives 1 and atual 25 gives 20. The early return keeps total at 1 or more, as qBound
    // needs.
    barra->setValue(qBound(1, atual, total));
    // The grid's rectangle is mapped to window coordinates because the panel is a child of the
    // window. It is computed on each call, so the panel follows a grid that was moved or resized.
    const QRect grade(DBGrid1->mapTo(this, QPoint(0, 0)), DBGrid1->size());
    painel->move(grade.center() - painel->rect().center());
    painel->show();
    painel->raise();
}

void TF_PesagemDesossaDetalhe::habilitarConfirma(bool habilitado)
{
    B_Confirma->setEnabled(habilitado);
}

void TF_PesagemDesossaDetalhe::zerarTaras()
{
    // Starts from the current tares, so any other field of the structure keeps its value when it
    // is applied again.
    ControlesTara tara = controlesTara();
    tara.carretilha = 0;
    tara.gancheira = 0;
    aplicarTaras(tara);
    if (NumEdit1->isVisible() || edtTaraGancheira->isVisible()) {
        TelaTara tela;
        tela.tara = taras::textoTara(estado, tara);
        tela.liquido = taras::textoLiquido(estado, tara, pesoBruto());
        exibirTara(tela);
    }
}

bool TF_PesagemDesossaDetalhe::perguntar(const QString& pergunta)
{
    return desossa::askYesNo(pergunta);
}

void TF_PesagemDesossaDetalhe::aplicarProduto(const QString& codigoProduto)
{
    // setText() does not emit editingFinished, so the exit handler is called directly to process
    // the code as if it had been typed.
    Edit3->setText(codigoProduto);
    Edit3Exit();
}

void TF_PesagemDesossaDetalhe::recarregarPesagens()
{
    DS_Principal->recarregar();
}
