#pragma once

class QWidget;

namespace nuvela::platform {

class Prompts;

// What a person is told when a save did not reach the disk: the same box wherever it happens, so
// that nobody believes a profile or a setting kept when it was not.
void reportProfileNotSaved(Prompts& prompts, QWidget* parent);
void reportSettingsNotSaved(Prompts& prompts, QWidget* parent);

} // namespace nuvela::platform
