#include "ActivationToken.h"

#include "DisplayKind.h"

#include <QtGlobal>

namespace nuvela::platform {

namespace {

constexpr char TokenVariable[] = "XDG_ACTIVATION_TOKEN";

} // namespace

QString launcherActivationToken()
{
    return qEnvironmentVariable(TokenVariable);
}

void offerActivationToken(const QString& token)
{
    if (!token.isEmpty() && displayKindNow() == DisplayKind::Wayland)
        qputenv(TokenVariable, token.toUtf8());
}

} // namespace nuvela::platform
