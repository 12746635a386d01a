#pragma once

#include "HandOver.h"

// The program as the running copy on its store: the window, the tray and the requests of later
// starts. It lives in a module of its own that the program opens only for this, so that a command
// handed to a running copy never loads the widgets.
extern "C" {

// What the module's entry returns when another start became the running copy first: this start
// hands over to that one instead.
inline constexpr int NuvelaHandOverInstead = -1;

// socketPath: where to listen, or null without a runtime folder. Returns the program's exit
// status, or NuvelaHandOverInstead.
int nuvelaRunAsRunningCopy(int argc, char* argv[], const char* socketPath, nuvela::remote::DetachedStart detached);
using NuvelaRunAsRunningCopy = decltype(&nuvelaRunAsRunningCopy);
}
