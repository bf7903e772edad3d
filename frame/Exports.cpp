// The plug-in's three entry points, with C linkage.
#include "frame/Library.h"

#include <libpq-fe.h>

extern "C" {

__attribute__((visibility("default"))) void DBSync(void* /*unused*/, PGconn* handle, void* /*unused*/)
{
    desossa::Library::instance().DBSync(handle);
}

__attribute__((visibility("default"))) void Ex_F_PesagemDesossa(void* /*unused*/, bool modal)
{
    desossa::Library::instance().Ex_F_PesagemDesossa(modal);
}

__attribute__((visibility("default"))) void LibExit()
{
    desossa::Library::destroy();
}
}
