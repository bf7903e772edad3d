/*
 * Keeps one process-wide list of named window factories and hands out sorted copies of it.
 */
#include "framework/Gallery.h"

#include <algorithm>

namespace desossa {

namespace {
// The list is created on first use, so registrations during static initialisation work whatever
// order the source files are initialised in.
std::vector<GalleryWindow>& registry()
{
    static std::vector<GalleryWindow> windows;
    return windows;
}
} // namespace

void registerGalleryWindow(const QString& name, GalleryFactory factory)
{
    registry().push_back({name, std::move(factory)});
}

std::vector<GalleryWindow> galleryWindows()
{
    std::vector<GalleryWindow> out = registry();
    std::sort(out.begin(), out.end(), [](const GalleryWindow& a, const GalleryWindow& b) { return a.name < b.name; });
    return out;
}

} // namespace desossa
