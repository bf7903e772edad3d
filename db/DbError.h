#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// Every failure of the database layer: the server's message text, its SQLSTATE, the
// statement that failed and whether the connection is gone.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sqlState = QString(), const QString& statement = QString(),
            bool connectionBroken = false)
        : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState),
          statement_(statement), connectionBroken_(connectionBroken)
    {
    }

    const QString& message() const { return message_; }
    const QString& sqlState() const { return sqlState_; }
    const QString& statement() const { return statement_; }
    bool connectionBroken() const { return connectionBroken_; }
    // The connection was lost while the server committed and the layer could not learn whether
    // the transaction landed: check for its rows before doing the work again.
    bool commitOutcomeUnknown() const { return sqlState_ == QLatin1String("08007"); }

private:
    QString message_;
    QString sqlState_;
    QString statement_;
    bool connectionBroken_;
};

} // namespace db
