#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "tests/support/PgCluster.h"
#include "tests/support/ProxyTcp.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace confiabilidade {

// A database of the throwaway cluster with the demo rows and `caixas` boxes in stock (see
// criarCaixas), a TCP proxy in front of the server and the host's session opened through it and
// adopted as "Data_Base", as the plug-in adopts the host's. The superuser's connection over the
// socket (the bench connection) checks what the database holds.
class Ambiente {
  public:
    explicit Ambiente(int caixas, bool comProxy = true);
    ~Ambiente();

    testsupport::PgCluster& cluster() { return testsupport::PgCluster::instance(); }
    db::Connection& admin() { return *testsupport::benchConnection(); }
    testsupport::ProxyTcp* proxy() { return proxy_.get(); }
    db::ConnectParams parametros() const; // the superuser through the proxy (or the socket)
    QString pasta() const { return pasta_.path(); }

    // Runs work on the admin connection, once more after a lost session.
    template <class F> auto comAdmin(F&& f) {
        try {
            return f(admin());
        } catch (const db::DbError& e) {
            if (!e.connectionBroken())
                throw;
            return f(admin());
        }
    }

  private:
    QTemporaryDir pasta_;
    testsupport::BenchDatabase banco_;
    QString nomeBanco_;
    std::unique_ptr<testsupport::ProxyTcp> proxy_;
    std::shared_ptr<db::Connection> host_; // the host's handle, closed by its owner
};

} // namespace confiabilidade
