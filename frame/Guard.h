#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QObject;

namespace desossa {

// Receives every error that no code of the module handled (the error window's Translate
// once DBSync installed it). text is the exception's text.
using ErrorHandler = std::function<void(QObject* sender, const QString& text)>;
void setErrorHandler(ErrorHandler handler);
// Hands an escaped error to the handler; without one, shows it in a plain error box.
void handleError(QObject* sender, const QString& text);
QString exceptionText(const std::exception& e);

// Runs a slot body so that no exception leaves it: whatever escapes goes to handleError.
template <class F> void guarded(QObject* sender, F&& body)
{
    try {
        std::forward<F>(body)();
    } catch (const std::exception& e) {
        handleError(sender, exceptionText(e));
    } catch (...) {
        handleError(sender, QStringLiteral("Erro desconhecido."));
    }
}

// A slot functor that runs obj->method() through the guard, ignoring the signal's arguments:
//   connect(button, &QPushButton::clicked, this, guardedSlot(this, &TF_X::B_OkClick));
template <class T, class M> auto guardedSlot(T* obj, M method)
{
    return [obj, method](auto&&...) { guarded(obj, [&] { (obj->*method)(); }); };
}

} // namespace desossa
