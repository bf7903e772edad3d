#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
class QDialog;

namespace desossa {

class TF_Erro;
class TDataModule_Library;

// The library's global objects and the work behind its three entry points.
class Library {
public:
    // Window factories the plug-in supplies (the list lives in a library above this one).
    using WindowFactory = std::function<QDialog*(QWidget* owner)>;
    using GlobalFactory = std::function<QObject*(QWidget* owner)>;

    // Global windows created at load before F_Erro, in registration order.
    static void registerGlobal(const QString& name, GlobalFactory factory);
    static void setListWindowFactory(WindowFactory factory);

    // Creates the global objects on first use (library load).
    static Library& instance();
    static bool exists();
    // LibExit: releases the globals in creation order.
    static void destroy();

    void DBSync(PGconn* handle);
    void Ex_F_PesagemDesossa(bool modal);

    TF_Erro* F_Erro() const { return fErro_; }
    TDataModule_Library* DataModule_Library() const { return dataModule_.get(); }
    // Owner of every window of the module ("the library's application object").
    QWidget* owner() const { return owner_.get(); }
    QObject* global(const QString& name) const;

    // The local clock of the clock check (replaceable for tests).
    void setLocalClock(std::function<QDateTime()> clock) { localClock_ = std::move(clock); }
    // Non-modal list windows opened so far and still alive.
    std::vector<QDialog*> openLists() const;

private:
    Library();
    ~Library();
    // The global windows and F_Erro, in creation order; destroyed in the same order.
    void createGlobals();
    void destroyGlobals();

    std::unique_ptr<QWidget> owner_;
    std::vector<std::pair<QString, QPointer<QObject>>> globals_;
    TF_Erro* fErro_ = nullptr;
    std::unique_ptr<TDataModule_Library> dataModule_;
    std::function<QDateTime()> localClock_;
    std::vector<QPointer<QDialog>> lists_;
};

} // namespace desossa
