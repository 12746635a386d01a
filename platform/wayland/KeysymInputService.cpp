#include "KeysymInputService.h"

#include "KeysymText.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <QTimer>

#include <variant>

namespace nuvela::platform {

void KeysymInputService::paste(const PasteKeys& keys, Completion done)
{
    run(std::move(done), [this, keys] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        QList<uint32_t> modifiers;
        for (unsigned long modifier : keys.modifiers)
            modifiers.append(static_cast<uint32_t>(modifier));
        return sendKeys(modifiers, {static_cast<uint32_t>(keys.key)});
    });
}

void KeysymInputService::pressKey(Key key, Completion done)
{
    run(std::move(done), [this, key] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        return sendKeys({}, {key == Key::Tab ? uint32_t(XKB_KEY_Tab) : uint32_t(XKB_KEY_Return)});
    });
}

void KeysymInputService::prepareTyping(const QString& characters, Completion done)
{
    run(std::move(done), [this, characters] {
        if (!targetTaken_)
            return Result::refused(Refusal::NoTarget);
        const auto keysyms = keysymsOf(characters);
        if (const QString* missing = std::get_if<QString>(&keysyms))
            return Result::refused(Refusal::CannotSend, QStringLiteral("no key types %1").arg(*missing));
        return refusalToType(std::get<QList<uint32_t>>(keysyms)).value_or(Result::doneWith());
    });
}

void KeysymInputService::typeText(const QString& text, Completion done)
{
    run(std::move(done), [this, text] {
        if (const std::optional<Result> refusal = refusalBeforeKeys())
            return *refusal;
        const auto keysyms = keysymsOf(text);
        if (const QString* missing = std::get_if<QString>(&keysyms))
            return Result::refused(Refusal::CannotSend, QStringLiteral("no key types %1").arg(*missing));
        return sendKeys({}, std::get<QList<uint32_t>>(keysyms));
    });
}

void KeysymInputService::finish()
{
    targetTaken_ = false;
    watching_ = false;
    interrupted_ = false;
}

void KeysymInputService::interrupt(Interruption why)
{
    if (interrupted_)
        return;
    interrupted_ = true;
    QTimer::singleShot(0, this, [this, why] { emit interrupted(why); });
}

} // namespace nuvela::platform
