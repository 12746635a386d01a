#pragma once

#include <QString>
#include <QStringList>

namespace nuvela::test {

// The 19 keys of a profile section, as the store file names them.
const QStringList& profileKeys();

// The text a saver puts into the field of `key` for one complete version of a profile. The
// versions differ in length, so a file cut short or a mix of two saves cannot pass for either.
QString versionValue(const QString& tag, const QString& key);

// Parses the store file at `path` as a separate program would and checks that each of the five
// profile sections is there and holds all 19 keys of one single version. Returns what is wrong, or
// the empty text.
QString checkCompleteVersions(const QString& path, const QStringList& tags);

} // namespace nuvela::test
