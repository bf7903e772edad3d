#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace desossa {

// Windows that the gallery program (desossa-gallery OUTDIR) pictures, one PNG each.
// A factory builds the window ready to be shown, filled with demo data when
// db::registry::has("Data_Base") (the gallery connects through the PG* environment
// variables when it can), empty otherwise, or null when it cannot exist without the
// database. The gallery owns and deletes what it returns.
using GalleryFactory = std::function<QWidget*()>;

struct GalleryWindow {
    QString name; // also the file name: <name>.png
    GalleryFactory factory;
};

void registerGalleryWindow(const QString& name, GalleryFactory factory);
// Every registered window, sorted by name.
std::vector<GalleryWindow> galleryWindows();

} // namespace desossa

#define DESOSSA_GALLERY_CONCAT2(a, b) a##b
#define DESOSSA_GALLERY_CONCAT(a, b) DESOSSA_GALLERY_CONCAT2(a, b)
// Registers a window at static initialisation, in any source file of an area library:
//   DESOSSA_GALLERY_WINDOW("TF_Mensagem", [] { return new TF_Mensagem(); });
#define DESOSSA_GALLERY_WINDOW(name, factory)                                                            \
    namespace {                                                                                          \
    const bool DESOSSA_GALLERY_CONCAT(galleryRegistration_, __LINE__) =                                 \
        (::desossa::registerGalleryWindow(QStringLiteral(name), factory), true);                        \
    }
