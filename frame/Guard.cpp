#include "frame/Guard.h"

#include "db/DbError.h"
#include "frame/ModalSeam.h"

namespace desossa {

namespace {
ErrorHandler& handlerRef()
{
    static ErrorHandler h;
    return h;
}
} // namespace

void setErrorHandler(ErrorHandler handler)
{
    handlerRef() = std::move(handler);
}

QString exceptionText(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

void handleError(QObject* sender, const QString& text)
{
    if (handlerRef()) {
        // The handler talks to the database too; an error there must not escape either.
        try {
            handlerRef()(sender, text);
            return;
        } catch (const std::exception& e) {
            showError(text + QStringLiteral("\n\n") + exceptionText(e));
            return;
        } catch (...) {
        }
    }
    showError(text);
}

} // namespace desossa
