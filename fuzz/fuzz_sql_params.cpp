// Named parameters of a statement, and the identifier check that guards names put into SQL text.
//
// Input: the statement as UTF-8.
#include "Entrada.h"

#include "db/SqlParams.h"

using desossa::fuzz::Entrada;

namespace {

bool asciiDeIdentificador(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
           c == QLatin1Char('$') || c == QLatin1Char('.');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    Entrada e(dados, tamanho);
    const QString sql = QString::fromUtf8(e.resto());

    const db::ParsedSql p = db::parseNamedParameters(sql);
    VERIFICA(p.names.size() <= sql.count(QLatin1Char(':')));
    if (!sql.contains(QLatin1Char(':')))
        VERIFICA(p.text == sql);
    for (qsizetype i = 0; i < p.names.size(); ++i) {
        const QString& nome = p.names[i];
        // Upper case (some letters upper-case to a letter and a combining mark), declared once, and
        // its placeholder is in the text.
        VERIFICA(!nome.isEmpty() && nome == nome.toUpper());
        VERIFICA(p.names.indexOf(nome) == i);
        VERIFICA(p.text.contains(QLatin1Char('$') + QString::number(i + 1)));
    }

    // An identifier accepted for SQL text holds nothing that could end it: no quote, blank,
    // semicolon, comment or operator.
    if (db::isSafeIdentifier(sql)) {
        VERIFICA(!sql.isEmpty() && sql.size() <= 127);
        for (QChar c : sql)
            VERIFICA(asciiDeIdentificador(c));
    }
    return 0;
}
