#pragma once

#include "StoreFile.h"

class QString;
class QWidget;

namespace nuvela {

namespace platform {
class Prompts;
}

// Said once as a program starts when its settings file is there but cannot be used or read: the
// program then runs on defaults and every save fails, so the person learns why, and where to look.
// A usable or missing file says nothing.
void reportUnusableStore(platform::Prompts& prompts, QWidget* parent, FileCondition condition, const QString& path);

} // namespace nuvela
