/*
 * Builds a record by walking the query's columns by position; of two names differing only in case,
 * the later value stays.
 */
#include "station/Registro.h"

#include "db/Query.h"

namespace desossa::station {

Registro Registro::daLinhaAtual(const db::Query& query)
{
    Registro registro;
    if (query.eof())
        return registro;
    const QStringList colunas = query.columnNames();
    registro.valores_.reserve(colunas.size());
    for (int i = 0; i < colunas.size(); ++i)
        registro.definir(colunas.at(i), query.field(i));
    return registro;
}

} // namespace desossa::station
