#include "dbtool/SchemaChanges.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>

namespace dbtool {

namespace {

const QString kVersionTable = QStringLiteral("desossa_db.schema_version");

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Refused(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()).toStdString());
    return f.readAll();
}

bool versionTableExists(db::Connection& conn) {
    db::Query q(conn.shared_from_this(), QStringLiteral("SELECT to_regclass(:NAME) IS NOT NULL"));
    q.bind(QStringLiteral("NAME"), kVersionTable);
    q.open();
    return q.field(0).asBoolean();
}

// Applies one change and records it in one transaction. The table lock makes a concurrent run
// wait, and a change it applied meanwhile is skipped. Returns whether it was applied here.
bool apply(db::Connection& conn, const Change& change, const Progress& progress) {
    const QByteArray text = readFile(change.path);
    db::Transaction tx(conn);
    conn.execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(kVersionTable));
    db::Query recorded(conn.shared_from_this(),
                       QStringLiteral("SELECT 1 FROM %1 WHERE version = :VERSION").arg(kVersionTable));
    recorded.bind(QStringLiteral("VERSION"), change.version);
    recorded.open();
    if (!recorded.eof())
        return false;
    if (progress)
        progress(change);
    try {
        conn.execute(QString::fromUtf8(text));
    } catch (const db::DbError& e) {
        throw db::DbError(change.version + QStringLiteral(": ") + e.message(), e.sqlState(), e.statement(),
                          e.connectionBroken());
    }
    db::Query record(
        conn.shared_from_this(),
        QStringLiteral("INSERT INTO %1 (version, checksum) VALUES (:VERSION, :CHECKSUM)").arg(kVersionTable));
    record.bind(QStringLiteral("VERSION"), change.version);
    record.bind(QStringLiteral("CHECKSUM"), change.checksum);
    record.exec();
    tx.commit();
    return true;
}

int applyPending(db::Connection& conn, const QList<Change>& changes, const Progress& progress) {
    const QStringList pending = status(conn, changes).pending;
    int applied = 0;
    for (const Change& change : changes) {
        if (pending.contains(change.version) && apply(conn, change, progress))
            ++applied;
    }
    return applied;
}

} // namespace

QList<Change> changesIn(const QString& folder) {
    const QDir dir(folder);
    QList<Change> changes;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        Change c;
        c.version = name.chopped(4);
        c.path = dir.filePath(name);
        c.checksum = QString::fromLatin1(
            QCryptographicHash::hash(readFile(c.path), QCryptographicHash::Sha256).toHex());
        changes << c;
    }
    if (changes.isEmpty())
        throw Refused(QStringLiteral("no schema changes (*.sql) in %1").arg(folder).toStdString());
    return changes;
}

Status status(db::Connection& conn, const QList<Change>& changes) {
    Status s;
    QSet<QString> applied;
    if (versionTableExists(conn)) {
        db::Query q(conn.shared_from_this(),
                    QStringLiteral("SELECT version, checksum FROM %1 ORDER BY version COLLATE \"C\"")
                        .arg(kVersionTable));
        q.open();
        QHash<QString, QString> known;
        for (const Change& c : changes)
            known.insert(c.version, c.checksum);
        for (; !q.eof(); q.next()) {
            const QString version = q.field(0).asString();
            applied.insert(version);
            s.applied << version;
            if (!known.contains(version))
                s.unknown << version;
            else if (known.value(version) != q.field(1).asString())
                s.modified << version;
        }
        s.installed = !s.applied.isEmpty();
        if (s.installed)
            s.version = s.applied.last();
    }
    for (const Change& c : changes) {
        if (!applied.contains(c.version))
            s.pending << c.version;
    }
    return s;
}

int install(db::Connection& conn, const QList<Change>& changes, const Progress& progress) {
    const Status s = status(conn, changes);
    if (s.installed)
        throw Refused(
            QStringLiteral("the module is installed in this database already (version %1); use upgrade")
                .arg(s.version)
                .toStdString());
    conn.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS desossa_db;"
                                "CREATE TABLE IF NOT EXISTS %1 ("
                                " version text PRIMARY KEY,"
                                " checksum text NOT NULL,"
                                " applied_at timestamp(0) NOT NULL DEFAULT localtimestamp(0),"
                                " applied_by text NOT NULL DEFAULT session_user)")
                     .arg(kVersionTable));
    return applyPending(conn, changes, progress);
}

int upgrade(db::Connection& conn, const QList<Change>& changes, const Progress& progress) {
    const Status s = status(conn, changes);
    if (!s.installed)
        throw Refused("the module is not installed in this database; use install");
    if (!s.unknown.isEmpty())
        throw Refused(
            QStringLiteral("the database is newer than this program: it holds the changes %1, which this "
                           "program does not know; use the program of that release")
                .arg(s.unknown.join(QStringLiteral(", ")))
                .toStdString());
    return applyPending(conn, changes, progress);
}

} // namespace dbtool
