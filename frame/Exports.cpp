// The plug-in's three entry points, with C linkage. No exception crosses into the host:
// what escapes goes to the module's error handler.
#include "frame/Guard.h"
#include "frame/Library.h"

#include <libpq-fe.h>

#define DESOSSA_EXPORT extern "C" __attribute__((visibility("default")))

DESOSSA_EXPORT void DBSync(void* /*unused*/, PGconn* handle, void* /*unused*/)
{
    desossa::guarded(nullptr, [&] { desossa::Library::instance().DBSync(handle); });
}

DESOSSA_EXPORT void Ex_F_PesagemDesossa(void* /*unused*/, bool modal)
{
    desossa::guarded(nullptr, [&] { desossa::Library::instance().Ex_F_PesagemDesossa(modal); });
}

DESOSSA_EXPORT void LibExit()
{
    desossa::guarded(nullptr, [] { desossa::Library::destroy(); });
}
