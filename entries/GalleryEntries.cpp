// The production-entry windows in the window gallery (demo data when connected).
#include "db/Connection.h"
#include "entries/U_ControleParadaProducao.h"
#include "entries/U_LoginLiberacaoPesagemDessosa.h"
#include "entries/U_MensagensPesagemDesossa.h"
#include "entries/U_PesagemDesossa.h"
#include "entries/U_PesagemDesossaImpressao.h"
#include "framework/Gallery.h"

#include <QDateTime>

namespace {

// The test is whether the registry holds an entry under the kDataBase name.
bool conectado()
{
    return db::registry::has(QString::fromLatin1(db::registry::kDataBase));
}

} // namespace

DESOSSA_GALLERY_WINDOW("TF_PesagemDesossa", [] {
    auto* w = new TF_PesagemDesossa();
    // FormShow runs only when that connection is registered; otherwise the window is returned as
    // constructed.
    if (conectado())
        w->FormShow();
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_LoginLiberacaoPesagemDesossa", [] { return new TF_LoginLiberacaoPesagemDesossa(); })

DESOSSA_GALLERY_WINDOW("TF_MensagensPesagemDesossa", [] {
    auto* w = new TF_MensagensPesagemDesossa({});
    w->setMensagem(QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: 900008 NÚMERO: 12 PESO: 0.250 "), 16);
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_ControleParadaProducao", [] {
    auto* w = new TF_ControleParadaProducao();
    // Going back 754 seconds puts the start 12 minutes 34 seconds before now, so the window has an
    // elapsed time to show.
    w->dataInicial = QDateTime::currentDateTime().addSecs(-754);
    // The window gets a function, not a fixed time. It reads this machine's clock, as dataInicial
    // above does, so both times share one basis.
    w->setRelogioServidor([] { return QDateTime::currentDateTime(); });
    w->resize(1024, 700);
    return w;
})

DESOSSA_GALLERY_WINDOW("TF_PesagemDesossaImpressao", [] {
    return new TF_PesagemDesossaImpressao({1, QDate::currentDate(), 5003});
})
