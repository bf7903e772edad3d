/*
 * Works out which folders the program uses and creates files and folders meant for the current
 * user alone. pastaTrabalho takes its path from the settings and passes it through pastaPrivada,
 * which creates the folder if needed and checks it. pastaEstado and pastaExecucao just build a
 * path, so a caller that needs the folder created and checked has to call pastaPrivada on it.
 * Failures are thrown as ErroPastaPrivada with a translated text.
 */
#include "frame/PastaPrivada.h"

#include "frame/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desossa {

namespace {

// An unset or relative value comes back as an empty string, which the callers take as "use the
// default". The XDG specification asks for relative paths to be ignored.
QString baseXdg(const char* variavel)
{
    const QString valor = qEnvironmentVariable(variavel);
    return QDir::isAbsolutePath(valor) ? valor : QString();
}

} // namespace

QString pastaPrivada(const QString& caminho)
{
    // cleanPath also drops a trailing slash: "/a/b/" becomes "/a/b". With the slash kept, lstat
    // would follow a symlink, and the parent taken below would be the folder itself.
    const QString pasta = QDir::cleanPath(QDir(caminho).absolutePath());
    const QByteArray nome = QFile::encodeName(pasta);
    // A failure here is not tested, because the mkdir that follows then fails and reports it.
    QDir().mkpath(QFileInfo(pasta).path());
    if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        throw ErroPastaPrivada(QCoreApplication::translate("desossa::PastaPrivada",
                                                           "Não foi possível criar a pasta de trabalho %1: %2")
                                   .arg(pasta, qt_error_string(errno)));
    // lstat describes the name itself and stat what it leads to. For a plain folder both give the
    // same owner.
    struct stat link {};
    struct stat alvo {};
    if (::lstat(nome.constData(), &link) != 0 || ::stat(nome.constData(), &alvo) != 0 || !S_ISDIR(alvo.st_mode))
        throw ErroPastaPrivada(
            QCoreApplication::translate("desossa::PastaPrivada", "A pasta de trabalho %1 não é uma pasta.").arg(pasta));
    // The folder, and a symlink that names it, must be this user's; nobody else may add or replace files.
    const uid_t usuario = ::geteuid();
    // For example, mode 0755 passes, while 0775 carries S_IWGRP and is refused.
    if (link.st_uid != usuario || alvo.st_uid != usuario || (alvo.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw ErroPastaPrivada(
            QCoreApplication::translate("desossa::PastaPrivada",
                                        "A pasta de trabalho %1 pertence a outro usuário ou pode ser alterada por "
                                        "outros. Indique uma pasta só do usuário (permissão 0700).")
                .arg(pasta));
    return pasta;
}

QString pastaEstado()
{
    const QString base = baseXdg("XDG_STATE_HOME");
    return (base.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : base) + QStringLiteral("/desossa");
}

QString pastaTrabalho()
{
    return pastaPrivada(setting(QStringLiteral("work_dir"), pastaEstado()).toString());
}

QString pastaExecucao()
{
    const QString base = baseXdg("XDG_RUNTIME_DIR");
    return base.isEmpty() ? pastaEstado() : base + QStringLiteral("/desossa");
}

bool criarArquivoNovo(QFile& arquivo, const QString& caminho)
{
    // O_EXCL makes the test for an existing name and the creation one step, so two processes
    // cannot both create the file.
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST)
        return false;
    if (fd < 0 || !arquivo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        // The reason is read before close, which may change errno.
        const QString motivo = qt_error_string(errno);
        if (fd >= 0)
            ::close(fd);
        throw ErroPastaPrivada(
            QCoreApplication::translate("desossa::PastaPrivada", "Não foi possível criar o arquivo %1: %2")
                .arg(caminho, motivo));
    }
    return true;
}

} // namespace desossa
