// The weighing station in the window gallery, once per entry mode, on the demo database's
// first order item of the default line.
#include "db/Connection.h"
#include "db/Query.h"
#include "entries/U_PesagemDesossa.h"
#include "framework/Gallery.h"
#include "station/U_PesagemDesossaDetalhe.h"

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

} // namespace

DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_Balanca", [] { return estacao(FormaEntrada::Balanca); })
DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_Manual", [] { return estacao(FormaEntrada::Manual); })
DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_Leitor", [] { return estacao(FormaEntrada::Leitor); })
DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaDetalhe_LeitorBalanca",
                       [] { return estacao(FormaEntrada::LeitorBalanca); })
