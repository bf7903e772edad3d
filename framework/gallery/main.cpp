// desossa-gallery OUTDIR: writes <name>.png of every registered window into OUTDIR.
#include "db/Connection.h"
#include "db/DbError.h"
#include "frame/ModalSeam.h"
#include "framework/Gallery.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <memory>

namespace {

// Nothing modal may block the gallery: every dialog is answered at once, sounds are silent.
class SilentSeam : public desossa::ModalSeam {
public:
    int messageBox(desossa::MessageIcon, const QString&, const QString&, int, int defaultButton) override
    {
        // The caller carries on as if the default button had been pressed.
        return defaultButton;
    }
    // False reads as a cancelled input, and the caller's text is left untouched.
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    int execWindow(QDialog&) override { return QDialog::Rejected; }
    void playSound(const QString&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin on construction; with no
    // display set, offscreen still lets windows render.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication has removed Qt's own options from argc, so "-platform offscreen
    // OUTDIR" still counts as one argument.
    if (argc != 2) {
        std::fprintf(stderr, "usage: desossa-gallery OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Installed before any factory runs, so a dialog raised while a window is being built is
    // answered too.
    desossa::installSeam(std::make_unique<SilentSeam>());
    try {
        db::registry::set(QString::fromLatin1(db::registry::kDataBase), db::Connection::open(db::ConnectParams{}));
        std::printf("database: connected, windows show demo data\n");
    } catch (const db::DbError& e) {
        // Not fatal: the run goes on, and factories that return null are skipped without counting
        // as failures.
        std::printf("database: not reachable (%s), windows are empty\n",
                    qPrintable(e.message().simplified()));
    }
    int failures = 0;
    for (const desossa::GalleryWindow& g : desossa::galleryWindows()) {
        // Declared inside the loop, so each window is destroyed before the next one is built.
        std::unique_ptr<QWidget> w;
        try {
            w.reset(g.factory());
            if (!w)
                continue; // a window that needs the database, which is not reachable
            w->show();
            // Lets pending show, layout and paint events run before the window is grabbed.
            QApplication::processEvents();
            const QString file = out.filePath(g.name + QStringLiteral(".png"));
            // save reports failure only by its result; throwing sends it through the same
            // per-window handler as a factory error.
            if (!w->grab().save(file))
                throw std::runtime_error("cannot write " + file.toStdString());
            std::printf("%s\n", qPrintable(file));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(g.name), e.what());
            ++failures;
        }
    }
    // Three failed windows still give 1; a wrong argument count gives 2.
    return failures ? 1 : 0;
}
