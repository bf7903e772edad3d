#include "db/Names.h"

#include <algorithm>

namespace db {

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

// FNV-1a over the characters with ASCII letters in upper case, its high half folded into the low
// bits the hash's buckets use.
constexpr quint64 kHashBasis = 14695981039346656037ULL;
quint64 hashStep(quint64 h, char16_t c)
{
    return (h ^ foldAscii(c)) * 1099511628211ULL;
}
size_t hashEnd(quint64 h)
{
    return size_t(h ^ (h >> 32));
}

} // namespace

bool sameName(QStringView a, QStringView b)
{
    // Upper case maps each character on its own, to at least one character: up to the first one
    // beyond ASCII, an ASCII difference or a longer name is a different name.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.toString().toUpper() == b.toString().toUpper();
        if (foldAscii(x) != foldAscii(y))
            return false;
    }
    return a.size() == b.size();
}

size_t nameHash(QStringView name, size_t seed)
{
    quint64 h = kHashBasis ^ seed;
    for (QChar c : name) {
        if (c.unicode() >= 0x80) {
            h = kHashBasis ^ seed;
            for (QChar u : name.toString().toUpper())
                h = hashStep(h, u.unicode());
            return hashEnd(h);
        }
        h = hashStep(h, c.unicode());
    }
    return hashEnd(h);
}

} // namespace db
