#pragma once

#include "DesktopOpener.h"

#include <QList>
#include <QUrl>

namespace nuvela::test {

class FakeDesktopOpener final : public platform::DesktopOpener {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return succeeds;
    }

    QList<QUrl> opened;
    bool succeeds = true;
};

} // namespace nuvela::test
