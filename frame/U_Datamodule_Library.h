#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

namespace db {
class Connection;
}

namespace desossa {

// The shared data module: the connection "Data_Base", its parameter list and the language
// dispatcher. The grids have no built-in texts of their own (their captions are the windows'
// texts, translated with them), so no grid translation file is read.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    // Database1: attach to a host handle (not owned) / detach.
    void attach(std::shared_ptr<db::Connection> adopted);
    void closeDatabase();
    bool isAttached() const { return attached_; }

    // Parameter list of Database1 ("NAME=VALUE" lines).
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& params) { params_ = params; }
    QString param(const QString& name) const;

    // Logs in with the module's own parameters and runs Database1AfterConnect.
    std::shared_ptr<db::Connection> connectOwn();
    void Database1AfterConnect(const std::shared_ptr<db::Connection>& conn);

    void SetEmpresa(double codigoEmpresa);

    // Language dispatcher: 1 Portuguese, 2 Spanish, 3 English.
    void setActiveLanguage(int language);
    int activeLanguage() const { return language_; }

private:
    QStringList params_;
    bool attached_ = false;
    int language_ = 1;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QTranslator> qtTranslator_;
};

} // namespace desossa
