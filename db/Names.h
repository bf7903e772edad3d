#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

namespace db {

// Column, parameter and connection names match without regard to case, as their upper-case
// forms (QString::toUpper) compare. ASCII names, the usual ones, are folded in place without
// building the upper-case text.
bool sameName(QStringView a, QStringView b);
// Hash of a name's upper-case form: names that sameName() matches hash alike.
size_t nameHash(QStringView name, size_t seed = 0);

// Key of a hash of names that match without regard to case; keeps the name as given.
struct NameKey {
    QString name;
    friend bool operator==(const NameKey& a, const NameKey& b) { return sameName(a.name, b.name); }
};
inline size_t qHash(const NameKey& key, size_t seed) { return nameHash(key.name, seed); }

} // namespace db
