#pragma once

class QWidget;

namespace nuvela {

namespace platform {
class Prompts;
}

// What a person is told when a save did not reach the disk: the same box wherever it happens, so
// that nobody believes a profile or a setting kept when it was not.
void reportProfileNotSaved(platform::Prompts& prompts, QWidget* parent);
void reportSettingsNotSaved(platform::Prompts& prompts, QWidget* parent);

} // namespace nuvela
