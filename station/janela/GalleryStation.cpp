// The weighing station in the window gallery, once per entry mode, on the demo database's
// first order item of the default line.
#include "db/Connection.h"
#include "db/Query.h"
#include "entries/U_PesagemDesossa.h"
#include "framework/Gallery.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"
#include "station/estorno/U_PesagemDesossaDetalheEstorno.h"

#include <QRadioButton>

namespace {

using desossa::station::FormaEntrada;

QWidget* estacao(FormaEntrada forma)
{
    if (!db::registry::has(QString::fromLatin1(db::registry::kDataBase)))
        return nullptr;
    // The workstation the demo devices belong to, whatever this machine is called.
    if (qEnvironmentVariableIsEmpty("ClientName")) {
        const QString demo =
            db::selectValue(QStringLiteral("SELECT min(ESTACAO) FROM KORVO_PCP.PARAMETRO_BALANCA"))
                .asString();
        if (!demo.isEmpty())
            qputenv("ClientName", demo.toUtf8());
    }
    auto lista = std::make_unique<TF_PesagemDesossa>();
    lista->FormShow();
    if (!lista->hasCurrentItem())
        return nullptr;
    auto* w = new TF_PesagemDesossaDetalhe(*lista);
    // The list lives as long as the station that reads it.
    lista.release()->setParent(w, Qt::Window);
    w->show();
    if (w->formaEntrada() != forma)
        w->rbFormaEntrada[int(forma)]->click();
    // The line-side screen, whatever the screen of the picture is.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1024, 768);
    return w;
}

// The reversal window as the station opens it, for the demo's first order item; its record
// and the station's data live as long as the window.
QWidget* estorno()
{
    QWidget* w = estacao(FormaEntrada::Manual);
    if (!w)
        return nullptr;
    auto* station = static_cast<TF_PesagemDesossaDetalhe*>(w);
    struct SemAcoes : desossa::station::AcoesEstorno {
        bool confirmar(const QString&) override { return false; }
        void selecionarProduto(const QString&) override {}
        void atualizaGrids() override {}
    };
    static SemAcoes acoes;
    auto* janela = new TF_PesagemDesossaDetalheEstorno(station->estado.Etiqueta, station->lista, station->dados, acoes);
    QObject::connect(janela, &QObject::destroyed, station, &QObject::deleteLater);
    station->hide();
    janela->show();
    return janela;
}

} // namespace

DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_Balanca", [] { return estacao(FormaEntrada::Balanca); })
DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_Manual", [] { return estacao(FormaEntrada::Manual); })
DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_Leitor", [] { return estacao(FormaEntrada::Leitor); })
DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_LeitorBalanca",
                       [] { return estacao(FormaEntrada::LeitorBalanca); })
DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalheEstorno", [] { return estorno(); })
