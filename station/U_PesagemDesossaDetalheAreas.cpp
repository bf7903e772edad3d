// The station window's calls into the units of its other areas.
#include "station/U_PesagemDesossaDetalhe.h"

#include "devices/ComPort.h"
#include "devices/ConexaoBalanca.h"
#include "framework/NumEdit.h"
#include "labels/U_PortaImpressao.h"
#include "returns/U_PesagemDesossaRetorno.h"

#include <QScopeGuard>
#include <QTcpSocket>
#include <QToolButton>

using namespace desossa::station;
namespace dev = desossa::devices;

// Each hook calls its unit once that unit is wired here.

void TF_PesagemDesossaDetalhe::SpeedButton11Click()
{
    // Estorno: "F10-&Ultima".
}

void TF_PesagemDesossaDetalhe::btnEstornarEtiquetasClick()
{
    // Estorno: "Alt+F10-Et&iq.".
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
