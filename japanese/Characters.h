#pragma once

#include <QList>
#include <QStringView>

namespace nuvela::japanese {

// A text's characters one by one: one beyond the first plane (𠮷) is two UTF-16 units, kept together.
// The views are into text.
QList<QStringView> charactersOf(QStringView text);

} // namespace nuvela::japanese
