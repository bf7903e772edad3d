/*
 * Prepares and takes down the database a reliability run works on. The admin connection sets the
 * database up first, then the optional proxy starts, and the host session opens last because
 * parametros() points it at the proxy when there is one. The destructor undoes this in reverse, so
 * nothing in the registry still uses the host's handle when it is closed.
 */
#include "tests/reliability/Ambiente.h"

#include "db/Query.h"
#include "tests/reliability/Estacao.h"

namespace confiabilidade {

Ambiente::Ambiente(int caixas, bool comProxy) {
    db::Connection& a = admin();
    nomeBanco_ = db::selectValue(QStringLiteral("SELECT current_database()")).asString();
    // A killed server keeps what it acknowledged only with synchronous commits.
    a.execute(QStringLiteral("ALTER DATABASE %1 SET synchronous_commit = on").arg(nomeBanco_));
    // ALTER DATABASE reaches only sessions that start later, so the admin session, already open,
    // is set by itself.
    a.execute(QStringLiteral("SET synchronous_commit = on"));
    bancada::carregarDemo(pasta());
    criarCaixas(a, caixas);
    if (comProxy)
        proxy_ = std::make_unique<testsupport::ProxyTcp>(cluster().socketDir() +
                                                         QStringLiteral("/.s.PGSQL.") + cluster().port());
    host_ = db::Connection::open(parametros());
    // The registry's connection shares the handle host_ owns, so host_ has to outlive it.
    db::registry::set(QString::fromLatin1(db::registry::kDataBase), db::Connection::adopt(host_->handle()));
}

Ambiente::~Ambiente() {
    db::setStatementObserver(nullptr);
    db::registry::set(QString::fromLatin1(db::registry::kDataBase), testsupport::benchConnection());
    host_.reset();
    proxy_.reset();
}

db::ConnectParams Ambiente::parametros() const {
    const QString admin = QString::fromLatin1(testsupport::PgCluster::kAdminUser);
    db::ConnectParams p = testsupport::PgCluster::instance().params(nomeBanco_, admin, admin);
    if (proxy_) {
        p.host = QStringLiteral("127.0.0.1");
        p.port = QString::number(proxy_->port());
    }
    return p;
}

} // namespace confiabilidade
