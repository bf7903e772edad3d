#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace db {
class Connection;
}

// The module's server objects as numbered changes: each .sql file of the schema folder is one
// change, named by its file name without ".sql" and applied in name order. A database records
// each change it received in the version table, so an upgrade applies only the newer ones.
namespace dbtool {

// A refusal of the tool (not installed, already installed, a database newer than the program).
class Refused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Change {
    QString version; // file name without ".sql"
    QString path;
    QString checksum; // SHA-256 of the file, hex
};

// The changes of a schema folder in name order; throws Refused when it holds none.
QList<Change> changesIn(const QString& folder);

struct Status {
    bool installed = false; // the version table exists
    QString version;        // the last change applied, in name order
    QStringList applied;    // in name order
    QStringList pending;    // known to the program, not applied
    QStringList unknown;    // applied, not known to the program (a newer release)
    QStringList modified;   // applied from a file that has changed since
};
Status status(db::Connection& conn, const QList<Change>& changes);

// Called before each change is applied.
using Progress = std::function<void(const Change&)>;

// Puts every change into a database that has no version table yet (one holding plant tables
// already is fine: the changes create only what is missing). Refused when the module is
// installed. Returns the changes applied.
int install(db::Connection& conn, const QList<Change>& changes, const Progress& progress = {});
// Applies the changes not recorded yet, each in a transaction of its own with its record.
// Refused when the module is not installed or the database holds changes the program does not
// know. Returns the changes applied.
int upgrade(db::Connection& conn, const QList<Change>& changes, const Progress& progress = {});

} // namespace dbtool
