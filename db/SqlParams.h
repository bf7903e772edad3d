#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement with its ":NAME" parameters replaced by "$n" placeholders.
struct ParsedSql {
    QString text;        // statement text as sent to the server
    QStringList names;   // declared parameter names, upper case, in order of first use; $n = index + 1
};

// Finds ":NAME" parameters (letters, digits, '_'), skipping string literals, quoted
// identifiers, dollar-quoted bodies, comments and "::" casts. Names match without regard
// to case; a name used twice is one parameter.
ParsedSql parseNamedParameters(const QString& sql);

// True when text is a plain SQL identifier, optionally schema-qualified (a.b).
bool isSafeIdentifier(const QString& text);

} // namespace db
