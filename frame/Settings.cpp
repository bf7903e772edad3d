/*
 * Looks up deployment settings, with the environment ahead of the INI file and the caller's
 * default last. The sound folder goes through the same lookup, so it can be moved in the same way.
 */
#include "frame/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace desossa {

QString settingsFile()
{
    const QString env = qEnvironmentVariable("DESOSSA_CONFIG");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/desossa/desossa.ini");
}

QVariant setting(const QString& key, const QVariant& defaultValue)
{
    // For example, the key "db/server" is looked up as DESOSSA_DB_SERVER.
    QString envName = QStringLiteral("DESOSSA_") + key.toUpper();
    envName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QByteArray env = qgetenv(envName.toLatin1().constData());
    // The test is for null, not for empty: a variable that is set to nothing still overrides the
    // INI file.
    if (!env.isNull())
        return QString::fromLocal8Bit(env);
    QSettings ini(settingsFile(), QSettings::IniFormat);
    return ini.value(key, defaultValue);
}

QString soundDir()
{
    return setting(QStringLiteral("sound_dir"),
                   QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       QStringLiteral("/desossa/sounds"))
        .toString();
}

QString soundFile(const QString& name)
{
    return QDir(soundDir()).filePath(name);
}

} // namespace desossa
