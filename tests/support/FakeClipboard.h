#pragma once

#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace nuvela::test {

// Puts the text on Qt's clipboard as the real one does; whether it reaches other programs is set by the test.
class FakeClipboard final : public platform::Clipboard {
public:
    bool setText(const QString& text) override
    {
        QGuiApplication::clipboard()->setText(text);
        return reaches;
    }

    bool reaches = true;
};

} // namespace nuvela::test
