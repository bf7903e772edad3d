#pragma once

#include <QString>
#include <QVariant>

namespace desossa {

// Deployment settings of the workstation. Read from the environment variable
// DESOSSA_<KEY> (key upper-cased, '/' and '.' as '_') first, then from the INI file named by
// DESOSSA_CONFIG (default: $XDG_CONFIG_HOME/desossa/desossa.ini), then the default.
// Keys are documented in the README.
QVariant setting(const QString& key, const QVariant& defaultValue = QVariant());
QString settingsFile();

// Folder of the operator sounds (ok.wav, Erro.wav); setting "sound_dir".
QString soundDir();
// Full path of a sound file in that folder.
QString soundFile(const QString& name);

} // namespace desossa
