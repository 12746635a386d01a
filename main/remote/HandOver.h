#pragma once

#include "Request.h"

#include <QString>

#include <optional>

namespace nuvela::remote {

enum class HandOverResult { Done, Refused, NoRunningCopy, Lost };

// Gives the request to the running copy listening at path and waits for its answer, which comes
// once it has taken the request (after its start-up password, if it is still being asked).
HandOverResult handOver(const QString& path, const Request& request);

// Starts this program as the running copy, apart from the command so that it stays when the
// command ends (the clipboard needs an owner that stays): in the tray, or as a normal start.
std::optional<qint64> startDetachedCopy(bool inTray);

// How a copy started so knows what it is: read once at start-up, and gone from the environment
// afterwards, so that nothing the copy starts inherits it.
enum class DetachedStart { No, InTray, Normal };
DetachedStart takeDetachedStart();

// Waits until the copy started so listens at path. False when it ended before that, or took so long
// that it will not.
bool waitUntilListening(const QString& path, qint64 pid);

} // namespace nuvela::remote
