#include "db/Names.h"

#include <QHashFunctions>
#include <QVarLengthArray>

namespace db {

namespace {

bool isAscii(QStringView s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

bool sameName(QStringView a, QStringView b)
{
    if (!isAscii(a) || !isAscii(b))
        return a.toString().toUpper() == b.toString().toUpper();
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode()))
            return false;
    }
    return true;
}

size_t nameHash(QStringView name, size_t seed)
{
    if (!isAscii(name))
        return qHash(name.toString().toUpper(), seed);
    QVarLengthArray<char16_t, 64> folded(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        folded[i] = foldAscii(name[i].unicode());
    return qHash(QStringView(folded.constData(), folded.size()), seed);
}

} // namespace db
