#pragma once

#include <QString>
#include <optional>

namespace nuvela {

// The numeric switches ("Tsk", "Ichi", "JOne", "NOne") are stored as text. A text that is no
// whole number (only a hand edit can make one) has no value.
std::optional<int> toWholeNumber(const QString& text);

} // namespace nuvela
