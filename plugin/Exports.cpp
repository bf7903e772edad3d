// The plug-in's three entry points, with C linkage. No exception crosses into the host:
// what escapes goes to the module's error handler.
#include "entries/U_PesagemDesossa.h"
#include "frame/Guard.h"
#include "frame/Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "station/janela/InstalaEstacao.h"

#include <QApplication>

#include <libpq-fe.h>

#define DESOSSA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Hands the frame what lives in the libraries above it: the global windows (created first, at
// load), the list it opens and the station the list starts. Runs once, before the globals are
// created.
void wire()
{
    static bool wired = false;
    if (wired)
        return;
    wired = true;
    for (const desossa::GlobalWindow& g : desossa::globalWindows())
        desossa::Library::registerGlobal(g.name, g.create);
    desossa::Library::setListWindowFactory([](QWidget* owner) { return new TF_PesagemDesossa(owner); });
    desossa::station::instalarEstacao();
}

// Library load: the global objects are created as soon as the host has its application object.
__attribute__((constructor)) void onLoad()
{
    if (!QApplication::instance())
        return;
    wire();
    desossa::guarded(nullptr, [] { desossa::Library::instance(); });
}
} // namespace

DESOSSA_EXPORT void DBSync(void* /*unused*/, PGconn* handle, void* /*unused*/)
{
    desossa::guarded(nullptr, [&] {
        wire();
        desossa::Library::instance().DBSync(handle);
    });
}

DESOSSA_EXPORT void Ex_F_PesagemDesossa(void* /*unused*/, bool modal)
{
    desossa::guarded(nullptr, [&] {
        wire();
        desossa::Library::instance().Ex_F_PesagemDesossa(modal);
    });
}

DESOSSA_EXPORT void LibExit()
{
    desossa::guarded(nullptr, [] {
        // A label still printing finishes before its windows and connection go.
        desossa::labels::TGeraEtiquetaTesteira::aguardarTodas();
        desossa::Library::destroy();
    });
}
