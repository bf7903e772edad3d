// The station window's calls into the units of its other areas.
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "frame/ModalSeam.h"
#include "framework/NumEdit.h"
#include "labels/U_PortaImpressao.h"
#include "returns/U_PesagemDesossaRetorno.h"
#include "station/estorno/Estorno.h"
#include "station/estorno/U_PesagemDesossaDetalheEstorno.h"

#include <QScopeGuard>
#include <QLineEdit>
#include <QTcpSocket>
#include <QToolButton>

using namespace desossa::station;
namespace dev = desossa::devices;

void TF_PesagemDesossaDetalhe::SpeedButton11Click()
{
    // The weighing is closed first, whatever the answer.
    ligarBalanca(false);
    legendaF1(false);
    SpeedButton10Click();
    if (estacao.estornarUltimaPesagem())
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
    {
        TF_PesagemDesossaDetalheEstorno janela(estado.Etiqueta, lista, dados, estacao.acoesEstorno(), this);
        desossa::seam().execWindow(janela);
    }
    estacao.estornarEtiquetas();
}

void TF_PesagemDesossaDetalhe::btnRetornarMateriaPrimaClick()
{
    if (!btnRetornarMateriaPrima->isEnabled())
        return;
    desossa::returns::EstacaoRetorno retorno;
    retorno.taraCarrinho = NumEdit1->Value();
    retorno.portaImpressora = F_PesagemQuarteioImpressora->porta();
    retorno.parametroPeriferico = parametroPeriferico();
    if (!qryBalanca.eof())
        retorno.idItemBalanca = qryBalanca.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger();
    // The return window's input runs one operation at a time as the station's does.
    retorno.iniciar = [this](const std::function<void()>& f) { return estacao.iniciar(f); };
    retorno.aguardar = [this](std::function<void()> f) { estacao.aguardar(std::move(f)); };
    retorno.ocupada = [this] { return estacao.emOperacao(); };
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
    estacao.emJanela([&] { desossa::returns::abrirRetornoMateriaPrima(lista_, retorno, this); });
}
