// The station window's calls into the units of its other areas.
#include "station/U_PesagemDesossaDetalhe.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "frame/ModalSeam.h"
#include "framework/NumEdit.h"
#include "labels/U_PortaImpressao.h"
#include "returns/U_PesagemDesossaRetorno.h"
#include "station/Estorno.h"
#include "station/U_PesagemDesossaDetalheEstorno.h"

#include <QScopeGuard>
#include <QLineEdit>
#include <QTcpSocket>
#include <QToolButton>

using namespace desossa::station;
namespace dev = desossa::devices;

// Each hook calls its unit once that unit is wired here.

// What a reversal asks of the station window.
class TF_PesagemDesossaDetalhe::AcoesEstornoJanela : public AcoesEstorno {
public:
    explicit AcoesEstornoJanela(TF_PesagemDesossaDetalhe& w) : w_(w) {}

    bool confirmar(const QString& pergunta) override { return desossa::askYesNo(pergunta); }
    void selecionarProduto(const QString& codigoProduto) override
    {
        w_.Edit3->setText(codigoProduto);
        w_.Edit3Exit();
    }
    void atualizaGrids() override
    {
        w_.DS_Principal->recarregar(); // weighings were removed: no new rows to add
        w_.AtualizaGrids();
    }

private:
    TF_PesagemDesossaDetalhe& w_;
};

void TF_PesagemDesossaDetalhe::SpeedButton11Click()
{
    // The weighing is closed first, whatever the answer.
    ligarBalanca(false);
    legendaF1(false);
    SpeedButton10Click();
    AcoesEstornoJanela acoes(*this);
    Estorno estorno(estado.Etiqueta, lista, dados, acoes);
    if (estorno.estornarUltimaPesagem())
        Edit1->setText(QString::number(AtualizaNumeroCarcaca()));
}

void TF_PesagemDesossaDetalhe::btnEstornarEtiquetasClick()
{
    const bool serial = parametroPeriferico().TipoLeitor == QLatin1String("S");
    if (serial)
        dev::fecharPorta(ComPortLeitor);
    // The reader comes back also when the reversal fails.
    auto reabrir = qScopeGuard([&] {
        if (serial)
            abrirLeitorSerial();
    });
    AcoesEstornoJanela acoes(*this);
    {
        TF_PesagemDesossaDetalheEstorno janela(estado.Etiqueta, lista, dados, acoes, this);
        desossa::seam().execWindow(janela);
    }
    Estorno(estado.Etiqueta, lista, dados, acoes).estornarEtiquetas();
}

void TF_PesagemDesossaDetalhe::btnRetornarMateriaPrimaClick()
{
    if (!btnRetornarMateriaPrima->isEnabled())
        return;
    desossa::returns::EstacaoRetorno estacao;
    estacao.taraCarrinho = NumEdit1->Value();
    estacao.portaImpressora = F_PesagemQuarteioImpressora->porta();
    estacao.parametroPeriferico = parametroPeriferico();
    if (!qryBalanca.eof())
        estacao.idItemBalanca = qryBalanca.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger();
    // The return window opens the same devices: the station lets them go meanwhile.
    if (parametroPeriferico().TipoLeitor == QLatin1String("S"))
        dev::fecharPorta(ComPortLeitor);
    balanca->desvincularPacote();
    balanca->fecharPortaBalanca();
    dev::fecharPorta(balanca->conexao.ssClientBalanca);
    auto reabrir = qScopeGuard([&] {
        abrirLeitorSerial();
        conectarBalanca(false);
    });
    desossa::returns::abrirRetornoMateriaPrima(lista_, estacao, this);
}
