#pragma once

#include "KeysymInputService.h"

#include "KwinSeatConnection.h"

#include <memory>
#include <optional>

namespace nuvela::platform {

// The route to the windows of KWin (KDE Plasma) through its fake input: the keys are pressed into
// KWin's seat as if on the person's own keyboard, so they are read with the person's layout and go
// where KWin sends the keyboard. The target is the window Plasma's window list calls active when the
// target is taken: keys go only while it is the active one, an unwatched call makes it active again
// first, and a watch follows it. The fake input cannot give the seat a keymap of its own, so a text
// with a character that no key of the layout types is refused before its first key. Escape cannot
// be seen by a client without the keyboard, so a watch ends only when the window stops being active.
class FakeInputService final : public KeysymInputService {
    Q_OBJECT
public:
    explicit FakeInputService(QObject* parent = nullptr);
    ~FakeInputService() override;

    // Whether the session's compositor offers its fake input to this program (asked once; a refused
    // connection is asked again at the next call).
    bool offered();
    // Why it is not offered, for the standard error: on KWin, what its desktop file must say.
    QString whyNotOffered() const;

    void takeTarget(Completion done) override;
    void watchTarget(Completion done) override;
    void releaseModifiers(Completion done) override;
    void finish() override;

private:
    std::optional<Result> refusalBeforeKeys() override;
    std::optional<Result> refusalToType(const QList<uint32_t>& keysyms) override;
    Result sendKeys(const QList<uint32_t>& modifiers, const QList<uint32_t>& keysyms) override;
    // The keys for the keysyms in the layout in use now, or the refusal that names the first missing.
    std::optional<Result> keysFor(const QList<uint32_t>& keysyms, QList<SeatKeymap::Key>& keys);
    void targetChanged();

    std::unique_ptr<KwinSeatConnection> kwin_;
    std::optional<KwinSeatConnection::WindowId> target_;
};

} // namespace nuvela::platform
