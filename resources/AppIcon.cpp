#include "resources/AppIcon.h"

#include <QString>

#include <array>

// Q_INIT_RESOURCE declares a function of the global namespace, so it must be called outside ours.
// The resources live in a static library, whose resource table the linker would otherwise drop.
static void initNuvelaResources()
{
    Q_INIT_RESOURCE(nuvela);
}

namespace nuvela {

QIcon appIcon()
{
    [[maybe_unused]] static const bool resourcesReady = (initNuvelaResources(), true);

    constexpr std::array sizes{16, 22, 24, 32, 48, 64, 128, 256};
    QIcon icon;
    for (const int size : sizes)
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/nuvela.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace nuvela
