#pragma once

#include <QString>

namespace nuvela::platform {

// The token a Wayland launcher gave this program for bringing a window forward (xdg-activation:
// XDG_ACTIVATION_TOKEN); empty where it gave none.
QString launcherActivationToken();

// Where the program is a Wayland client, the next window of ours that asks to come forward does so
// with this token: Qt's Wayland plugin takes it from the environment then. A compositor honours a
// request to activate only with a token it gave out for a person's input; elsewhere tokens mean
// nothing and this does nothing.
void offerActivationToken(const QString& token);

} // namespace nuvela::platform
