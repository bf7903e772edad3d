#pragma once

#include <QString>

#include <stdexcept>

class QFile;

namespace desossa {

// A working folder or file that must not be used: the text says why and what to do.
class ErroPastaPrivada : public std::runtime_error {
public:
    explicit ErroPastaPrivada(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// The folder, absolute, for this user's working files. A missing folder is created with mode
// 0700 (its parents as usual). Refused with ErroPastaPrivada when it is not a folder, when it
// or a symlink naming it belongs to another user, or when group or others may write to it.
QString pastaPrivada(const QString& caminho);

// $XDG_STATE_HOME/desossa (default ~/.local/state/desossa): files kept between sessions.
QString pastaEstado();
// The workstation's working folder: the setting "work_dir", or pastaEstado(); private
// (pastaPrivada).
QString pastaTrabalho();
// $XDG_RUNTIME_DIR/desossa, or pastaEstado() without a runtime folder: files of one job.
QString pastaExecucao();

// Creates a new file (mode 0600) and opens it for writing without following a symlink.
// False when the name is taken by anything, a dangling symlink included; other failures
// raise ErroPastaPrivada.
bool criarArquivoNovo(QFile& arquivo, const QString& caminho);

} // namespace desossa
