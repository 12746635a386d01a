#include "FormFill.h"

#include "Clipboard.h"
#include "DisplayKind.h"
#include "FillStepNames.h"
#include "PasteWatch.h"
#include "StepText.h"

#include <QMimeData>

namespace nuvela {

namespace {

using platform::InputService;
using Refusal = InputService::Refusal;

QString whyNothingFilled(const InputService::Result& result)
{
    const bool nativeWayland = platform::isWaylandSession(platform::displayKindNow());
    switch (*result.refusal) {
    case Refusal::OwnWindow:
        return QStringLiteral("手前のウィンドウが Nuvela 自身のため、何も入力しませんでした。");
    case Refusal::NoTarget:
        if (nativeWayland)
            return QStringLiteral("手前のウィンドウが Wayland のウィンドウか、手前にウィンドウがないため、"
                                  "何も入力しませんでした (Wayland のウィンドウへはまだ入力できません)。");
        return QStringLiteral("手前にウィンドウがないため、何も入力しませんでした。");
    case Refusal::NoRoute:
        return QStringLiteral("手前のウィンドウへ入力する手段がないため、何も入力しませんでした (%1)。")
            .arg(result.detail);
    default:
        return QStringLiteral("手前のウィンドウへ入力できないため、何も入力しませんでした (%1)。").arg(result.detail);
    }
}

QString whyStopped(const InputService::Result& result)
{
    switch (*result.refusal) {
    case Refusal::TargetLeft:
        return QStringLiteral("手前のウィンドウが変わりました。");
    case Refusal::TargetGone:
        return QStringLiteral("手前のウィンドウが閉じられました。");
    case Refusal::CannotSend:
        return QStringLiteral("キーを送れませんでした (%1)。").arg(result.detail);
    case Refusal::Declined:
        return QStringLiteral("デスクトップでの入力が許可されませんでした。Nuvela を起動し直すまで、許可はもう求めません。");
    case Refusal::NoAnswer:
        return QStringLiteral("デスクトップの入力の仕組み (RemoteDesktop ポータル) が 5 秒以内に応答しませんでした。");
    default:
        return QStringLiteral("入力できなくなりました (%1)。").arg(result.detail);
    }
}

QString typedCharacters(const fill::FillSequence& sequence, const QList<fill::Piece>& pieces)
{
    QString characters;
    for (int i = 0; i < sequence.steps.size(); ++i) {
        if (sequence.steps[i].entry == fill::Entry::Type && pieces[i].fits())
            characters += pieces[i].text;
    }
    return characters;
}

// A program that takes its pastes too late for a fill gets every step typed.
void typeEveryStep(fill::FillSequence& sequence)
{
    for (fill::FillStep& step : sequence.steps)
        step.entry = fill::Entry::Type;
}

} // namespace

FormFill::FormFill(platform::InputService& input, platform::Clipboard& clipboard, platform::PasteWatch* watch,
                   Store& store, QObject* parent)
    : QObject(parent)
    , input_(input)
    , clipboard_(clipboard)
    , watch_(watch)
    , store_(store)
{
    pasteTimer_.setSingleShot(true);
    pasteTimer_.setInterval(PasteWait);
    connect(&pasteTimer_, &QTimer::timeout, this,
            [this] {
                stopAtStep(QStringLiteral("貼り付けが%1秒以内に受け付けられませんでした。")
                               .arg(std::chrono::duration<double>(PasteWait).count()));
            });
    connect(&input_, &InputService::interrupted, this, &FormFill::interrupted);
    if (watch_)
        connect(watch_, &platform::PasteWatch::served, this, &FormFill::pasteServed);
}

FormFill::~FormFill() = default;

InputService::Completion FormFill::then(std::function<void(const InputService::Result&)> next)
{
    return [this, run = run_, next = std::move(next)](const InputService::Result& result) {
        if (run == run_ && busy_)
            next(result);
    };
}

void FormFill::begin(Ready ready)
{
    busy_ = true;
    ++run_;
    phase_ = Phase::Targeting;
    targetRefusal_.clear();
    input_.takeTarget(then([this, ready = std::move(ready)](const InputService::Result& result) {
        if (!result.done())
            targetRefusal_ = whyNothingFilled(result);
        // The paste's requests are known by the program of the window that is the target now; where
        // they cannot be seen (a native Wayland window, reached by another route) every step is typed,
        // and a text the route has no keys for is pasted where the compositor's bridge shows its fetch.
        const bool seen = result.done() && watch_ && watch_->watchProgramInFront();
        typeEverything_ = result.done() && (!seen || watch_->programTakesPastesLate());
        throughBridge_ = result.done() && !seen && watch_ && watch_->watchCompositorBridge();
        phase_ = Phase::Ready;
        ready(targetRefusal_);
    }));
}

void FormFill::abandon()
{
    if (!busy_)
        return;
    input_.finish();
    if (watch_)
        watch_->stop();
    busy_ = false;
    phase_ = Phase::Idle;
    ++run_;
}

void FormFill::run(const fill::FillSequence& sequence, const Profile& profile, const platform::PasteKeys& keys,
                   Finished done)
{
    done_ = std::move(done);
    if (!busy_ || phase_ != Phase::Ready) {
        end(false, QStringLiteral("ほかの一括入力の途中のため、入力しませんでした。"));
        return;
    }
    if (!targetRefusal_.isEmpty()) {
        end(false, targetRefusal_);
        return;
    }
    if (sequence.isBroken()) {
        end(false, QStringLiteral("手順「%1」は壊れているため入力しません: %2").arg(sequence.name, sequence.problem));
        return;
    }
    sequence_ = sequence;
    if (typeEverything_)
        typeEveryStep(sequence_);
    keys_ = keys;
    pieces_.clear();
    for (const fill::FillStep& step : sequence.steps)
        pieces_.append(fill::textOf(step, profile));
    step_ = -1;
    saved_ = clipboard_.contents();

    phase_ = Phase::Watching;
    input_.watchTarget(then([this](const InputService::Result& watched) {
        if (!watched.done())
            return stop(whyStopped(watched));
        phase_ = Phase::Releasing;
        input_.releaseModifiers(then([this](const InputService::Result& released) {
            if (!released.done())
                return stop(whyStopped(released));
            const QString characters = typedCharacters(sequence_, pieces_);
            if (characters.isEmpty())
                return nextStep();
            phase_ = Phase::Preparing;
            input_.prepareTyping(characters, then([this](const InputService::Result& prepared) {
                // Each step then finds out for itself whether it is typed or pasted.
                if (!prepared.done() && !(prepared.refusal == Refusal::CannotSend && throughBridge_))
                    return stop(whyStopped(prepared));
                nextStep();
            }));
        }));
    }));
}

void FormFill::nextStep()
{
    ++step_;
    if (step_ >= sequence_.steps.size()) {
        end(true, {});
        return;
    }
    const fill::Piece& piece = pieces_[step_];
    if (!piece.fits())
        return stopAtStep(piece.problem + QStringLiteral("。"));
    // An empty field puts nothing in; the form still moves on to its next box.
    if (piece.text.isEmpty())
        return sendKey();
    enterStep();
}

void FormFill::enterStep()
{
    const QString& text = pieces_[step_].text;
    if (sequence_.steps[step_].entry == fill::Entry::Type) {
        phase_ = Phase::Entering;
        input_.typeText(text, then([this](const InputService::Result& typed) {
            // Refused before its first key: the field goes in whole by the clipboard instead.
            if (typed.refusal == Refusal::CannotSend && throughBridge_)
                return pasteStep();
            if (!typed.done())
                return stopAtStep(whyStopped(typed));
            sendKey();
        }));
        return;
    }
    pasteStep();
}

void FormFill::pasteStep()
{
    using Claim = platform::Clipboard::Claim;
    if (!clipboard_.setTextToPaste(pieces_[step_].text, throughBridge_ ? Claim::New : Claim::Kept))
        return stopAtStep(QStringLiteral("クリップボードに入れられませんでした。"));
    phase_ = Phase::Pasting;
    pasteSent_ = false;
    pasteServed_ = false;
    watch_->expectPaste();
    input_.paste(keys_, then([this](const InputService::Result& pasted) {
        if (!pasted.done())
            return stopAtStep(whyStopped(pasted));
        pasteSent_ = true;
        // The wait counts from the keys: the desktop may first have asked the person's consent.
        if (pasteServed_)
            sendKey();
        else
            pasteTimer_.start();
    }));
}

void FormFill::pasteServed()
{
    if (!busy_ || phase_ != Phase::Pasting || pasteServed_)
        return;
    pasteServed_ = true;
    pasteTimer_.stop();
    if (pasteSent_)
        sendKey();
}

void FormFill::sendKey()
{
    const fill::KeyAfter key = sequence_.steps[step_].key;
    if (key == fill::KeyAfter::None)
        return nextStep();
    phase_ = Phase::Keying;
    input_.pressKey(key == fill::KeyAfter::Tab ? InputService::Key::Tab : InputService::Key::Enter,
                    then([this](const InputService::Result& pressed) {
                        if (!pressed.done())
                            return stopAtStep(whyStopped(pressed));
                        nextStep();
                    }));
}

void FormFill::interrupted(InputService::Interruption why)
{
    if (!busy_ || phase_ == Phase::Targeting || phase_ == Phase::Ready)
        return;
    stopAtStep(why == InputService::Interruption::EscapePressed ? QStringLiteral("Esc キーが押されました。")
                                                                : QStringLiteral("手前のウィンドウが変わりました。"));
}

void FormFill::stop(const QString& reason)
{
    end(false, QStringLiteral("入力を始める前に中止しました。") + reason);
}

void FormFill::stopAtStep(const QString& reason)
{
    if (step_ < 0)
        return stop(reason);
    const int index = std::min<int>(step_, sequence_.steps.size() - 1);
    end(false, stepPlace(index, sequence_.steps[index].field, store_) + QStringLiteral("で入力を中止しました。") +
                   reason);
}

void FormFill::end(bool filled, const QString& message)
{
    pasteTimer_.stop();
    const bool wasRunning = busy_ && phase_ != Phase::Targeting && phase_ != Phase::Ready && phase_ != Phase::Idle;
    if (busy_) {
        input_.finish();
        if (watch_)
            watch_->stop();
    }
    typeEverything_ = false;
    throughBridge_ = false;
    if (wasRunning && saved_)
        clipboard_.restore(std::move(saved_));
    saved_.reset();
    busy_ = false;
    phase_ = Phase::Idle;
    ++run_;
    if (Finished done = std::exchange(done_, nullptr))
        done(filled, message);
}

} // namespace nuvela
