#pragma once

#include "db/Connection.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

// Round trips a connection makes while `trabalho` runs: libpq's trace logs one ReadyForQuery
// from the server per statement round trip.
template <class F> int idasEVoltas(db::Connection& conexao, F&& trabalho)
{
    char* texto = nullptr;
    size_t tamanho = 0;
    FILE* trace = open_memstream(&texto, &tamanho);
    PQtrace(conexao.handle(), trace);
    trabalho();
    PQuntrace(conexao.handle());
    std::fclose(trace);
    const int n = int(QByteArray(texto, qsizetype(tamanho)).count("\tReadyForQuery\t"));
    std::free(texto);
    return n;
}

} // namespace testsupport
