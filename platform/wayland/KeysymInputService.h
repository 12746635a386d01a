#pragma once

#include "InputService.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace nuvela::platform {

// What the routes that press keysyms into native Wayland windows share: the paste, the keys and the
// typed text as keysyms, each call checked first against the target (refusalBeforeKeys()), and an
// interruption said once. Each route gives its own check and the keys of its own keyboard.
class KeysymInputService : public InputService {
    Q_OBJECT
public:
    using InputService::InputService;

    void paste(const PasteKeys& keys, Completion done) override;
    void pressKey(Key key, Completion done) override;
    void prepareTyping(const QString& characters, Completion done) override;
    void typeText(const QString& text, Completion done) override;
    void finish() override;

protected:
    // Why no key may go now, or none: the target as the compositor has it at this moment.
    virtual std::optional<Result> refusalBeforeKeys() = 0;
    // Why the route has no key for one of the keysyms, or none.
    virtual std::optional<Result> refusalToType(const QList<uint32_t>& keysyms) = 0;
    // Presses the keys one after another with the modifiers held around them all.
    virtual Result sendKeys(const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms) = 0;
    void interrupt(Interruption why);

    bool targetTaken_ = false;
    bool watching_ = false;
    bool interrupted_ = false;
};

} // namespace nuvela::platform
