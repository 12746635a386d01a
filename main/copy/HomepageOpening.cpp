#include "main/copy/WebAddress.h"
#include "main/window/Form1.h"
#include "platform/DesktopOpener.h"
#include "platform/Prompts.h"

#include <QLineEdit>

namespace nuvela {

void Form1::Text15_DblClick()
{
    using namespace platform;
    if (services_.prompts.message(this, QStringLiteral("このURLに行きます。"), QStringLiteral("確認"),
                                  MessageIcon::None, MessageButtons::OkCancel, Answer::Ok) != Answer::Ok)
        return;
    const std::optional<QUrl> address = webAddressFrom(Text15->text());
    if (address && services_.opener.open(*address))
        return;
    services_.prompts.message(this, QStringLiteral("URLとして認識できませんでした。"), QStringLiteral("エラー"),
                              MessageIcon::Exclamation, MessageButtons::Ok, Answer::Ok);
}

} // namespace nuvela
