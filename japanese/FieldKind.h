#pragma once

#include "Conversion.h"

#include <span>

namespace nuvela::japanese {

// What a field holds decides which conversions make sense for it.
enum class FieldKind {
    NameOrReading, // surname, given name and their readings
    Number,        // postal codes and telephone numbers
    Other,         // addresses, e-mail, workplace name and the rest
};

// In the order a menu offers them.
std::span<const Conversion> conversionsFor(FieldKind kind);
bool offers(FieldKind kind, Conversion conversion);

} // namespace nuvela::japanese
