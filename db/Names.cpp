#include "db/Names.h"

#include <algorithm>
#include <cstring>

namespace db {

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

// Names are read four UTF-16 characters at a time, as one 64-bit word.
quint64 wordAt(const char16_t* p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Bits that some character of a word beyond ASCII sets.
constexpr quint64 kBeyondAscii = 0xFF80FF80FF80FF80ULL;

// A word of ASCII characters with its lower-case letters in upper case: a lane at or past 'a' and
// before '{' carries into its top bit, which becomes the 0x20 to take off.
quint64 foldWord(quint64 w)
{
    constexpr quint64 top = 0x8000800080008000ULL;
    const quint64 fromA = (w + 0x7F9F7F9F7F9F7F9FULL) & top;  // 0x61 + 0x7F9F = 0x8000
    const quint64 fromBrace = (w + 0x7F857F857F857F85ULL) & top; // 0x7B + 0x7F85 = 0x8000
    return w - ((fromA & ~fromBrace) >> 10);
}

// FNV-1a over the words of a name and then its last characters, its high half folded into the low
// bits the hash's buckets use.
constexpr quint64 kHashBasis = 14695981039346656037ULL;
constexpr quint64 kHashPrime = 1099511628211ULL;
size_t hashEnd(quint64 h)
{
    return size_t(h ^ (h >> 32));
}

// The hash of a name with its ASCII letters in upper case; false at a character beyond ASCII.
bool asciiHash(QStringView name, size_t seed, size_t& hash)
{
    const char16_t* p = name.utf16();
    const qsizetype n = name.size();
    quint64 h = kHashBasis ^ seed;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        const quint64 w = wordAt(p + i);
        if (w & kBeyondAscii)
            return false;
        h = (h ^ foldWord(w)) * kHashPrime;
    }
    for (; i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
        h = (h ^ foldAscii(p[i])) * kHashPrime;
    }
    hash = hashEnd(h);
    return true;
}

} // namespace

bool sameName(QStringView a, QStringView b)
{
    // Upper case maps each character on its own, to at least one character: up to the first one
    // beyond ASCII that differs, an ASCII difference or a longer name is a different name.
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        const quint64 x = wordAt(p + i);
        const quint64 y = wordAt(q + i);
        if (x == y)
            continue;
        if ((x | y) & kBeyondAscii)
            return a.toString().toUpper() == b.toString().toUpper();
        if (foldWord(x) != foldWord(y))
            return false;
    }
    for (; i < n; ++i) {
        const char16_t x = p[i];
        const char16_t y = q[i];
        if (x >= 0x80 || y >= 0x80)
            return a.toString().toUpper() == b.toString().toUpper();
        if (foldAscii(x) != foldAscii(y))
            return false;
    }
    return a.size() == b.size();
}

size_t nameHash(QStringView name, size_t seed)
{
    size_t hash = 0;
    if (asciiHash(name, seed, hash))
        return hash;
    // Beyond ASCII: the upper-case form, hashed as above when it is ASCII (so that it matches the
    // ASCII names of the same form), else character by character.
    const QString upper = name.toString().toUpper();
    if (asciiHash(upper, seed, hash))
        return hash;
    quint64 h = kHashBasis ^ seed;
    for (QChar c : upper)
        h = (h ^ c.unicode()) * kHashPrime;
    return hashEnd(h);
}

} // namespace db
