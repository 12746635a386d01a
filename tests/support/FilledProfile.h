#pragma once

#include "Profile.h"
#include "StoreKeys.h"
#include "TemporaryStore.h"

namespace nuvela::test {

// The text fillProfile writes into a field: a field shown in the wrong box shows at once.
inline QString filledText(const QString& tag, ProfileField field)
{
    return tag + storeKey(field).toString();
}

// Writes profile n straight into the file, a different text in every field.
inline void fillProfile(TemporaryStore& store, int n, const QString& tag)
{
    for (ProfileField field : profileFields())
        store.writeFile(keys::profileSection(n), storeKey(field).toString(), filledText(tag, field));
}

} // namespace nuvela::test
