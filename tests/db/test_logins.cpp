/*
 * Checks against a PostgreSQL server which logins openCheckedLogin accepts and what a second
 * connection takes over from the live one. The first test tries each input twice, through a plain
 * open and through the checked login, so that the effect of the check itself is visible. The
 * second compares the options libpq reports for the live connection with those of connections made
 * from it. Both rely on the roles that LoginTest creates in SetUp, and Environment keeps one
 * case's variables from reaching the next.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/support/DbFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <functional>
#include <map>
#include <optional>

using testsupport::PgCluster;

namespace {

// Environment variables set for the life of the object, restored afterwards.
class Environment {
public:
    ~Environment()
    {
        // Undone in reverse, so a variable set twice ends with its first value: with "o" changed
        // to "a" and then "b", the saved values are "o", "a", and "o" is written last. An empty
        // optional means the variable did not exist, so it is removed instead of being set to an
        // empty string.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }
    void set(const char* name, const QByteArray& value)
    {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }

private:
    // The names are kept as bare pointers, so set() needs strings that outlive the object, as
    // literals do.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// A password file (mode 0600, as libpq requires) with an entry for operador.
QString writePassFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the password file");
    // The wildcards match any host, port and database, so the entry applies wherever the test
    // cluster listens; its password is the one SetUp gives the role.
    f.write("*:*:*:operador:segredo\n");
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The file is closed, and so flushed, when f goes out of scope, before the caller can use the
    // path.
    return path;
}

// Asks libpq for the options in effect on the connection, instead of trusting what was passed to
// it. Options without a value are left out, so at() on one of them throws and fails the test. The
// strings are copied into the map before the array is freed.
std::map<QByteArray, QByteArray> connectionOptions(const db::Connection& conn)
{
    std::map<QByteArray, QByteArray> out;
    PQconninfoOption* info = PQconninfo(conn.handle());
    for (PQconninfoOption* o = info; o && o->keyword; ++o) {
        if (o->val)
            out[o->keyword] = o->val;
    }
    PQconninfoFree(info);
    return out;
}

class LoginTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Roles belong to the whole cluster, not to one database, so they can still be there from
        // an earlier test, and CREATE ROLE has no "if not exists" form. The single arg() fills
        // both places marked %1.
        sql(QStringLiteral("DO $$ BEGIN"
                           " IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'operador') THEN"
                           "  CREATE ROLE operador LOGIN PASSWORD 'segredo'; END IF;"
                           " IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN"
                           "  CREATE ROLE %1 LOGIN PASSWORD 'segredo'; END IF; END $$")
                .arg(QLatin1String(PgCluster::kTrustedUser)));
    }
};

} // namespace

// A person's login is proved only by a password the server checked: libpq fills an empty user
// or password from the environment or a password file, and a trust rule lets any password in.
TEST_F(LoginTest, CheckedLoginAcceptsOnlyAPasswordTheServerChecked)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Two files with the same entry: this one is reached through PGPASSFILE, the other by its
    // standard name in the directory that HOME points to.
    const QString passFile = writePassFile(home.filePath(QStringLiteral("senhas")));
    writePassFile(home.filePath(QStringLiteral(".pgpass")));
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        std::function<void(Environment&)> environment;
        bool accepted;
        // An open without the check, with the same input, gets in (what the check prevents).
        bool uncheckedGetsIn;
    };
    // Where the two flags differ, the server or libpq would let the input in and the check alone
    // refuses it. Where both are false, the plain open already fails.
    const Case cases[] = {
        {"right password", "operador", "segredo", nullptr, true, true},
        {"wrong password", "operador", "errada", nullptr, false, false},
        {"empty password, PGPASSWORD set", "operador", "",
         [](Environment& e) { e.set("PGPASSWORD", "segredo"); }, false, true},
        {"empty password, entry in PGPASSFILE", "operador", "",
         [&](Environment& e) { e.set("PGPASSFILE", passFile.toLocal8Bit()); }, false, true},
        {"empty password, entry in ~/.pgpass", "operador", "",
         [&](Environment& e) { e.set("HOME", home.path().toLocal8Bit()); }, false, true},
        {"empty user, PGUSER set", "", "segredo", [](Environment& e) { e.set("PGUSER", "operador"); }, false, true},
        {"login under a trust rule", PgCluster::kTrustedUser, "qualquer", nullptr, false, true},
        {"user name carrying options", "operador' host=evil", "segredo", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and filled before either attempt, because libpq reads these
        // variables while connecting. Its destructor restores them before the next case starts.
        Environment env;
        if (c.environment)
            c.environment(env);
        const QString user = QString::fromLatin1(c.user), password = QString::fromLatin1(c.password);
        bool uncheckedGotIn = true;
        try {
            db::Connection::open(params(user, password));
        } catch (const db::DbError&) {
            uncheckedGotIn = false;
        }
        EXPECT_EQ(uncheckedGotIn, c.uncheckedGetsIn);

        // A refusal may come as an exception or as a null pointer; both leave login null.
        std::shared_ptr<db::Connection> login;
        try {
            login = db::registry::get()->openCheckedLogin(user, password);
        } catch (const db::DbError&) {
        }
        ASSERT_EQ(login != nullptr, c.accepted);
        if (login) {
            // session_user is the role that logged in, so this shows the connection belongs to the
            // person and not to the user of the shared connection.
            db::Query q(login, QStringLiteral("select session_user"));
            q.open();
            EXPECT_EQ(q.field(0).asString(), user);
        }
    }
}

// Second connections (a person's login, the label job's session) are made like the live one:
// TLS mode and files, keepalives, server options and the rest, but never carry its password.
TEST_F(LoginTest, SecondConnectionsKeepEveryOptionOfTheLiveConnection)
{
    // None of these values is libpq's default, so an option lost on the way to the second
    // connection shows up as a difference.
    const std::vector<std::pair<QByteArray, QByteArray>> options = {
        {"sslmode", "verify-full"},
        {"sslrootcert", "/etc/desossa/tls/raiz.crt"},
        {"sslcert", "/etc/desossa/tls/estacao.crt"},
        {"sslkey", "/etc/desossa/tls/estacao.key"},
        {"sslcrl", "/etc/desossa/tls/revogados.crl"},
        {"connect_timeout", "7"},
        {"keepalives_idle", "17"},
        {"target_session_attrs", "read-write"},
        {"options", "-c DateStyle=SQL,DMY"},
    };
    db::ConnectParams liveParams = params(QString::fromLatin1(PgCluster::kPlantUser),
                                          QString::fromLatin1(PgCluster::kPlantUser));
    liveParams.options = options;
    const auto live = db::Connection::open(liveParams);

    const db::ConnectParams copied = live->params();
    // The password could travel in its own field or as an entry among the options, so both places
    // are checked.
    EXPECT_TRUE(copied.password.isEmpty());
    for (const auto& [keyword, value] : copied.options)
        EXPECT_NE(keyword, QByteArray("password"));

    const struct {
        const char* name;
        std::function<std::shared_ptr<db::Connection>()> open;
    } seconds[] = {
        {"checked login", [&] { return live->openCheckedLogin(QStringLiteral("operador"), QStringLiteral("segredo")); }},
        {"same login",
         [&] {
             // The copied parameters carry no password, so even the same user has to supply it
             // again.
             db::ConnectParams p = live->params();
             p.password = QString::fromLatin1(PgCluster::kPlantUser);
             return db::Connection::open(p);
         }},
    };
    const auto liveOptions = connectionOptions(*live);
    for (const auto& second : seconds) {
        SCOPED_TRACE(second.name);
        const auto conn = second.open();
        const auto got = connectionOptions(*conn);
        // These three are not in the list above, so they are compared with what the live
        // connection reports.
        for (const char* keyword : {"host", "port", "dbname"})
            EXPECT_EQ(got.at(keyword), liveOptions.at(keyword)) << keyword;
        for (const auto& [keyword, value] : options)
            EXPECT_EQ(got.at(keyword), value) << keyword.constData();
        // Asks the server itself, which proves that the "options" string took effect there and was
        // not just kept by the client. The server writes the setting back with a space after the
        // comma.
        db::Query q(conn, QStringLiteral("show DateStyle"));
        q.open();
        EXPECT_EQ(q.field(0).asString(), QStringLiteral("SQL, DMY"));
    }
}
