#pragma once

#include <QString>

namespace nuvela::bench {

// Counts the file status checks (stat, statx) that this process makes on one file, so that a
// benchmark can report how many a handler makes per call.
void watchFileStatus(const QString& path);
long fileStatusChecks();

} // namespace nuvela::bench
