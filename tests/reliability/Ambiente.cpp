#include "tests/reliability/Ambiente.h"

#include "db/DbError.h"
#include "tests/reliability/Pesagem.h"

namespace confiabilidade {

Ambiente::Ambiente(int caixasCruas, bool comProxy)
{
    banco_ = cluster().createDatabase();
    admin_ = cluster().connect(banco_);
    // A killed server keeps what it acknowledged only with synchronous commits.
    admin_->execute(QStringLiteral("alter database %1 set synchronous_commit = on").arg(banco_));
    admin_->execute(QStringLiteral("set synchronous_commit = on"));
    criarDados(*admin_, kOrdem, caixasCruas);
    if (comProxy)
        proxy_ = std::make_unique<testsupport::ProxyTcp>(cluster().socketDir() + QStringLiteral("/.s.PGSQL.") +
                                                         cluster().port());
    host_ = db::Connection::open(parametros());
    db::registry::set(QString::fromLatin1(db::registry::kDataBase), db::Connection::adopt(host_->handle()));
}

Ambiente::~Ambiente()
{
    db::setStatementObserver(nullptr);
    db::registry::remove(QString::fromLatin1(db::registry::kDataBase));
    host_.reset();
    proxy_.reset();
    admin_.reset();
    try {
        cluster().dropDatabase(banco_);
    } catch (const std::exception&) {
        // The cluster goes with the process.
    }
}

db::ConnectParams Ambiente::parametros() const
{
    const QString admin = QString::fromLatin1(testsupport::PgCluster::kAdminUser);
    db::ConnectParams p = testsupport::PgCluster::instance().params(banco_, admin, admin);
    if (proxy_) {
        p.host = QStringLiteral("127.0.0.1");
        p.port = QString::number(proxy_->port());
    }
    return p;
}

} // namespace confiabilidade
