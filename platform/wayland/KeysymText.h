#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

namespace nuvela::platform {

// The X keysyms that type a text, one for each character (Return for a line break, Tab for a tab);
// else the first character that has none, as U+XXXX.
std::variant<QList<uint32_t>, QString> keysymsOf(const QString& text);

} // namespace nuvela::platform
