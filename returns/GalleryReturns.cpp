// The raw-material return windows in the window gallery (they need the database).
#include "db/Connection.h"
#include "entries/U_PesagemDesossa.h"
#include "framework/Gallery.h"
#include "returns/U_PesagemDesossaRetorno.h"
#include "returns/U_PesagemDesossaRetornoEstorno.h"

namespace {

// The return window for the demo list's current item; the list is owned by the window.
TF_PesagemDesossaRetorno* retornoDemo()
{
    if (!db::registry::has(QString::fromLatin1(db::registry::kDataBase)))
        return nullptr;
    auto* lista = new TF_PesagemDesossa();
    lista->FormShow();
    desossa::returns::EstacaoRetorno estacao;
    estacao.portaImpressora = QStringLiteral("PRN");
    auto* w = new TF_PesagemDesossaRetorno(*lista, estacao);
    lista->setParent(w, Qt::Window);
    return w;
}

} // namespace

DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaRetorno", [] { return retornoDemo(); })

DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaRetornoEstorno", []() -> QWidget* {
    TF_PesagemDesossaRetorno* retorno = retornoDemo();
    if (!retorno)
        return nullptr;
    // The reversal is what the gallery frees; it takes the return window with it.
    auto* w = new TF_PesagemDesossaRetornoEstorno(*retorno);
    w->setParent(nullptr, Qt::Dialog);
    retorno->setParent(w, Qt::Window);
    return w;
})
