/*
 * Asks how to print the weighing report and then builds it on demand. The two buttons of the print
 * form run the same routine, which copies the filter received at construction, adds the choices on
 * screen and opens the report before anything is shown. A report that does not open ends in a
 * message; otherwise the sender decides between printing and previewing.
 */
#include "entries/U_PesagemDesossaImpressao.h"

#include "frame/DbHelpers.h"
#include "frame/ModalSeam.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using desossa::entries::RelatorioPesagemDesossa;

TF_PesagemDesossaImpressao::TF_PesagemDesossaImpressao(desossa::entries::FiltroRelatorio filtro, QWidget* parent)
    : TF_Print_Form5(parent), filtro_(std::move(filtro))
{
    setObjectName(QStringLiteral("F_PesagemDesossaImpressao"));
    setWindowTitle(tr("Impressão Pesagens Desossa"));
    RadioGroup1 = new QGroupBox(tr("Tipo de Impressão do Relatório"), this);
    auto* grupo = new QVBoxLayout(RadioGroup1);
    rbAnalitico = new QRadioButton(tr("&Analítico"), RadioGroup1);
    rbSintetico = new QRadioButton(tr("&Sintético (Resumo)"), RadioGroup1);
    rbAnalitico->setChecked(true);
    grupo->addWidget(rbAnalitico);
    grupo->addWidget(rbSintetico);
    chkQuebraQualidade = new QCheckBox(tr("Fazer Quebra Pela Qualidade da Carcaça"), this);
    chkQuebraQualidade->setChecked(true);
    ClientLayout->addWidget(RadioGroup1);
    ClientLayout->addWidget(chkQuebraQualidade);
    EventoVisualizaFilho = [this](QObject* sender) { executaRelatorio(sender); };
    EventoImprimeFilho = [this](QObject* sender) { executaRelatorio(sender); };
}

void TF_PesagemDesossaImpressao::executaRelatorio(QObject* sender)
{
    // Works on a copy, so the stored filter keeps its original values and each run takes the check
    // box as it stands now.
    desossa::entries::FiltroRelatorio filtro = filtro_;
    filtro.quebraQualidade = chkQuebraQualidade->isChecked();
    // The header picture gets the company logo once; a failure leaves it empty.
    if (!logotipoCarregado_) {
        logotipo_ = desossa::LogotipoEmpresa();
        // The flag records the attempt, because an empty logotipo_ can also be the result of a
        // failed load.
        logotipoCarregado_ = true;
    }
    RelatorioPesagemDesossa relatorio(rbAnalitico->isChecked() ? RelatorioPesagemDesossa::Tipo::Analitico
                                                               : RelatorioPesagemDesossa::Tipo::Sintetico,
                                      filtro, logotipo_);
    if (!relatorio.abre()) {
        desossa::showInformation(tr("Não há nada a ser impresso!!!"));
        return;
    }
    // Any sender other than B_Imprime leads to the preview.
    if (sender == B_Imprime)
        Imprime(relatorio);
    else
        Preview(sender, relatorio);
}
