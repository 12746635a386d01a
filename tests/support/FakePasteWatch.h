#pragma once

#include "PasteWatch.h"

#include <QTimer>

#include <functional>

namespace nuvela::test {

// The program in front as the clipboard sees it: it fetches each pasted text at once, unless the
// test says that paste n (from 1) is never taken, or hands it something else to do then.
class FakePasteWatch final : public platform::PasteWatch {
    Q_OBJECT
public:
    bool watchProgramInFront() override
    {
        watching = true;
        return canWatch;
    }

    bool watchCompositorBridge() override
    {
        watching = true;
        return canWatchBridge;
    }

    bool programTakesPastesLate() const override { return takesPastesLate; }

    void expectPaste() override
    {
        ++expected;
        if (expected == untakenPaste)
            return;
        if (expected == pasteWithEvent && onPaste) {
            QTimer::singleShot(0, this, onPaste);
            return;
        }
        QTimer::singleShot(0, this, &PasteWatch::served);
    }

    void stop() override { watching = false; }

    bool canWatch = true;
    bool canWatchBridge = false;
    bool takesPastesLate = false;
    bool watching = false;
    int expected = 0;
    int untakenPaste = 0;
    int pasteWithEvent = 0;
    std::function<void()> onPaste;
};

} // namespace nuvela::test
