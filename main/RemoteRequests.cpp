#include "RemoteRequests.h"

#include "DisplayKind.h"
#include "FieldCopier.h"
#include "FieldMenu.h"
#include "FillMenu.h"
#include "FormFill.h"
#include "InputService.h"
#include "MainWindow.h"
#include "PasteKeys.h"
#include "PickerProgram.h"
#include "Profile.h"
#include "Prompts.h"
#include "WindowFront.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace nuvela {

namespace {

// On a Wayland session an X11 client does not know where the pointer is over native windows.
bool onWaylandSession()
{
    return platform::isWaylandSession(platform::displayKindNow());
}

// The window, or a box of it, has the keyboard.
bool holdsKeyboard(const QWidget& window)
{
    const QWidget* box = QApplication::activeModalWidget();
    return window.isActiveWindow() || (box && box->isActiveWindow());
}

} // namespace

RemoteRequests::RemoteRequests(MainWindow& form, platform::InputService& input, platform::Prompts& prompts,
                               FormFill* fill, QObject* parent)
    : QObject(parent)
    , form_(form)
    , input_(input)
    , prompts_(prompts)
    , fill_(fill)
{
}

void RemoteRequests::handle(const remote::Request& request, Respond respond)
{
    if (form_.isEnding()) {
        respond(remote::Reply{remote::Reply::Failed, QStringLiteral("Nuvela は終わるところです")});
        return;
    }
    // The copy is made before the command is answered, so that the next command can paste it, and
    // told if it could not reach other programs. A picker's choice is answered once made: what went
    // wrong is the command's to say. The rest may show a box or a menu that waits for the person:
    // queued, the command is answered first.
    if (request.action == remote::Action::Copy) {
        // The command names what the conversion left out, as the window's box does.
        const FieldCopier::Copied copied = copy(request.field, request.conversion, request.profile);
        if (copied.reached)
            respond(remote::Reply{remote::Reply::Done,
                                  copied.leftOut.isEmpty() ? QString() : leftOutMessage(copied.leftOut)});
        else
            respond(remote::Reply{remote::Reply::Failed,
                                  QStringLiteral("コピーした内容を他のアプリケーションに渡せませんでした")});
        return;
    }
    if (request.action == remote::Action::Menu && !request.picker.isEmpty()) {
        chooseWithPicker(request, respond);
        return;
    }
    // Answered once the menu opens, or with why it cannot: from the event loop, since it waits for
    // the person.
    if (request.action == remote::Action::Menu) {
        QTimer::singleShot(0, this, [this, request, respond] {
            if (form_.isEnding())
                respond(remote::Reply{remote::Reply::Failed, QStringLiteral("Nuvela は終わるところです")});
            else
                openFieldMenu(request, respond);
        });
        return;
    }
    if (request.action == remote::Action::Fill || request.action == remote::Action::FillMenu) {
        fill(request, respond);
        return;
    }
    // Answered once the person has answered the save question, if it comes: from the event loop,
    // since the box waits for the person.
    if (request.action == remote::Action::Quit) {
        QTimer::singleShot(0, this, [this, respond] {
            if (form_.isEnding() || form_.quitForCommand())
                respond(remote::Reply{remote::Reply::Done, {}});
            else
                respond(remote::Reply{remote::Reply::Failed, QStringLiteral("終了は取り消されました")});
        });
        return;
    }
    respond(remote::Reply{remote::Reply::Done, {}});
    QTimer::singleShot(0, this, [this, request] {
        if (form_.isEnding())
            return;
        switch (request.action) {
        case remote::Action::Show:
            form_.bringToFront();
            // A box of the start (the store's notice) waits for its answer before anything else.
            bringBoxForward();
            break;
        case remote::Action::Tray:
            if (!form_.isHidden())
                form_.storeInTray();
            break;
        case remote::Action::FillSetup:
            form_.openFillSetup();
            break;
        case remote::Action::Menu:
        case remote::Action::Copy:
        case remote::Action::Fill:
        case remote::Action::FillMenu:
        case remote::Action::Quit:
            break;
        }
    });
}

void RemoteRequests::fill(const remote::Request& request, const Respond& respond)
{
    const auto failed = [respond](const QString& why) { respond(remote::Reply{remote::Reply::Failed, why}); };
    if (!fill_) {
        failed(QStringLiteral("一括入力はできません。"));
        return;
    }
    if (fill_->isBusy() || inputInUse_) {
        failed(QStringLiteral("ほかの入力の途中のため、何も入力しませんでした。"));
        return;
    }
    if (request.action == remote::Action::FillMenu) {
        fillChosen(request, respond);
        return;
    }
    fill_->begin([this, request, respond, failed](const QString& refusal) {
        if (!refusal.isEmpty() || form_.isEnding()) {
            fill_->abandon();
            failed(refusal);
            return;
        }
        const std::optional<fill::FillSequence> sequence = fill::sequenceNamed(form_.fillSequences(), request.sequence);
        if (!sequence) {
            fill_->abandon();
            failed(QStringLiteral("手順「%1」がありません。").arg(request.sequence));
            return;
        }
        runFill(*sequence, request, respond);
    });
}

void RemoteRequests::fillChosen(const remote::Request& request, const Respond& respond)
{
    const auto failed = [respond](const QString& why) { respond(remote::Reply{remote::Reply::Failed, why}); };
    // The menu opens at the pointer; on a Wayland session the pointer is unknown over native windows
    // and a menu over Nuvela's window would take the window in front away. A picker is a program of
    // its own, which gives the keyboard back when it closes.
    if (onWaylandSession() && request.picker.isEmpty()) {
        failed(QStringLiteral("Wayland のセッションでは手順のメニューを開けません。nuvela --fill 名前 か "
                              "nuvela --fill-menu --picker コマンド で入力してください。"));
        return;
    }
    fill_->begin([this, request, respond, failed](const QString& refusal) {
        if (!refusal.isEmpty() || form_.isEnding()) {
            fill_->abandon();
            failed(refusal);
            return;
        }
        if (!request.picker.isEmpty()) {
            chooseFillWithPicker(request, respond);
            return;
        }
        // From the event loop: the menu's own loop must not run inside the input service's completion.
        QTimer::singleShot(0, this, [this, request, respond, failed] {
            const std::optional<fill::FillSequence> chosen = chooseFillSequence(form_.fillSequences());
            if (!chosen || form_.isEnding()) {
                fill_->abandon();
                failed(QStringLiteral("手順が選ばれなかったため、何も入力しませんでした。"));
                return;
            }
            runFill(*chosen, request, respond);
        });
    });
}

void RemoteRequests::chooseFillWithPicker(const remote::Request& request, const Respond& respond)
{
    const QList<fill::FillSequence> sequences = form_.fillSequences();
    QStringList names;
    for (const fill::FillSequence& sequence : sequences)
        names.append(sequence.name);
    auto* picker = new PickerProgram(request.picker, this);
    connect(picker, &PickerProgram::picked, this, [this, picker, sequences, request, respond](int index) {
        picker->deleteLater();
        if (form_.isEnding()) {
            fill_->abandon();
            respond(remote::Reply{remote::Reply::Failed, QStringLiteral("Nuvela は終わるところです")});
            return;
        }
        runFill(sequences.at(index), request, respond);
    });
    connect(picker, &PickerProgram::failed, this, [this, picker, respond](const QString& reason) {
        picker->deleteLater();
        fill_->abandon();
        respond(remote::Reply{remote::Reply::Failed, reason});
    });
    picker->pick(names);
}

void RemoteRequests::runFill(const fill::FillSequence& sequence, const remote::Request& request, const Respond& respond)
{
    const std::optional<platform::PasteKeys> keys = platform::parsePasteKeys(request.pasteKeys);
    if (!keys) {
        fill_->abandon();
        respond(
            remote::Reply{remote::Reply::Failed, QStringLiteral("貼り付けのキーが分かりません: ") + request.pasteKeys});
        return;
    }
    fill_->run(sequence, form_.profileForCommand(request.profile), *keys, [respond](bool filled, const QString& message) {
        respond(filled ? remote::Reply{remote::Reply::Done, {}} : remote::Reply{remote::Reply::Failed, message});
    });
}

void RemoteRequests::bringBoxForward()
{
    if (QWidget* box = QApplication::activeModalWidget()) {
        bringToFront(*box);
    }
}

void RemoteRequests::openFieldMenu(const remote::Request& request, const Respond& respond)
{
    // Asked again while waiting: that menu is about to open.
    if (activationWait_) {
        respond(remote::Reply{remote::Reply::Done, {}});
        return;
    }
    // Taken before Nuvela's own window comes forward: the chosen item is pasted there. A menu that
    // is open already keeps its own.
    const bool ownsInput = takeInputTarget(request);
    if (onWaylandSession())
        openFieldMenuOnceActive(request, ownsInput, respond);
    else
        chooseFromFieldMenu(request, ownsInput, respond, Brought::Nothing);
}

bool RemoteRequests::takeInputTarget(const remote::Request& request)
{
    if (!request.paste || inputInUse_)
        return false;
    inputInUse_ = true;
    targetTaken_.reset();
    input_.takeTarget([this](const platform::InputService::Result& result) {
        targetTaken_ = result.done();
        targetDetail_ = result.detail;
        if (onceTargetKnown_)
            std::exchange(onceTargetKnown_, nullptr)();
    });
    return true;
}

void RemoteRequests::openFieldMenuOnceActive(const remote::Request& request, bool ownsInput, const Respond& respond)
{
    // No pointer to open at: the menu opens over the window, once the desktop has placed the window
    // and given it the keyboard, which the menu then takes. Opened earlier, it lies where the window
    // was asked to go, and the keys still go to the window that was in front. Where the desktop only
    // marks a window that asks for itself (sway), its list of windows brings it forward. A desktop
    // that does neither gets the menu after a while: some give a Wayland client's menu the keys all
    // the same (mutter, KWin), some close it at once (weston), and the command is told so.
    const Brought brought = form_.isHidden() ? Brought::FromTray : holdsKeyboard(form_) ? Brought::Nothing
                                                                                          : Brought::Forward;
    form_.bringToFront();
    if (!holdsKeyboard(form_))
        windowList_.activate(form_.windowTitle(), ActivationWait);
    if (holdsKeyboard(form_)) {
        chooseFromFieldMenu(request, ownsInput, respond, brought);
        return;
    }
    auto* wait = new QObject(this);
    activationWait_ = wait;
    const auto open = [this, wait, request, ownsInput, respond, brought] {
        if (activationWait_ != wait)
            return;
        activationWait_ = nullptr;
        wait->deleteLater();
        // From the event loop: the menu's own loop must not run inside Qt's handling of the focus change.
        QTimer::singleShot(0, this, [this, request, ownsInput, respond, brought] {
            if (!form_.isEnding()) {
                chooseFromFieldMenu(request, ownsInput, respond, brought);
                return;
            }
            if (ownsInput)
                endInput();
            respond(remote::Reply{remote::Reply::Failed, QStringLiteral("Nuvela は終わるところです")});
        });
    };
    connect(qApp, &QGuiApplication::focusWindowChanged, wait, [this, open] {
        if (holdsKeyboard(form_))
            open();
    });
    QTimer::singleShot(ActivationWait, wait, open);
}

std::optional<QString> RemoteRequests::whyMenuCannotOpen() const
{
    if (form_.fieldMenu().opening() == FieldMenu::Opening::AwaitsInput)
        return QStringLiteral("Wayland では、Nuvela のウィンドウでキーかボタンを一度押すまで、メニューを開けません。"
                              "ウィンドウのボタンでコピーするか、nuvela --menu --picker コマンド で選んでください。");
    return std::nullopt;
}

QString RemoteRequests::whyMenuWasRefused() const
{
    // Some desktops give a menu the keyboard without the window (KWin): whether the window has it
    // only tells the person what happened.
    if (!holdsKeyboard(form_))
        return QStringLiteral("デスクトップが Nuvela のウィンドウを手前に出さず、メニューも閉じました。"
                              "キーボードで選ぶには nuvela --menu --picker コマンド を使ってください。");
    return QStringLiteral("デスクトップがメニューをすぐに閉じました。キーボードで選ぶには "
                          "nuvela --menu --picker コマンド を使ってください。");
}

void RemoteRequests::chooseFromFieldMenu(const remote::Request& request, bool ownsInput, const Respond& respond,
                                         Brought brought)
{
    if (const std::optional<QString> why = whyMenuCannotOpen()) {
        if (ownsInput)
            endInput();
        putBack(brought);
        respond(remote::Reply{remote::Reply::Failed, *why});
        tellMenuCannotOpen(*why);
        return;
    }
    FieldMenu& menu = form_.fieldMenu();
    if (menu.opening() == FieldMenu::Opening::OpenAlready) {
        if (ownsInput)
            endInput();
        respond(remote::Reply{remote::Reply::Done, {}});
        return;
    }
    const FieldMenu::Place place = onWaylandSession() ? FieldMenu::Place::OverWindow : FieldMenu::Place::AtPointer;
    bool answered = false;
    const FieldMenu::Outcome outcome = [&] {
        const auto copyingFrom = form_.copier().copyingFromStored(form_.storedProfileFor(request.profile));
        return menu.openFor(place, [&answered, respond] {
            answered = true;
            respond(remote::Reply{remote::Reply::Done, {}});
        });
    }();
    const QString why = outcome == FieldMenu::Outcome::Refused ? whyMenuWasRefused() : QString();
    // Before the paste: the keyboard goes back to the window that was in front.
    if (!form_.isEnding())
        putBack(brought);
    if (outcome == FieldMenu::Outcome::Refused) {
        if (ownsInput)
            endInput();
        respond(remote::Reply{remote::Reply::Failed, why});
        if (!form_.isEnding())
            tellMenuCannotOpen(why);
        return;
    }
    if (!answered)
        respond(remote::Reply{remote::Reply::Done, {}});
    if (!ownsInput)
        return;
    if (outcome != FieldMenu::Outcome::Chosen || form_.isEnding()) {
        endInput();
        return;
    }
    pasteChosenItem(request.pasteKeys);
}

void RemoteRequests::putBack(Brought brought)
{
    switch (brought) {
    case Brought::Nothing:
        break;
    case Brought::FromTray:
        if (!form_.isHidden())
            form_.storeInTray();
        break;
    case Brought::Forward:
        // Where the desktop's list of windows brought ours forward it takes the one before back there.
        if (!windowList_.restorePrevious(ActivationWait) && holdsKeyboard(form_))
            handKeyboardBack(form_);
        break;
    }
}

void RemoteRequests::tellMenuCannotOpen(const QString& why)
{
    // One box at a time: a command while it is up is answered all the same.
    if (tellingMenuCannotOpen_)
        return;
    tellingMenuCannotOpen_ = true;
    prompts_.message(nullptr, why, QStringLiteral("Nuvela!"), platform::MessageIcon::Information,
                     platform::MessageButtons::Ok, platform::Answer::Ok);
    tellingMenuCannotOpen_ = false;
}

void RemoteRequests::chooseWithPicker(const remote::Request& request, const Respond& respond)
{
    if (picker_) {
        respond(remote::Reply{remote::Reply::Failed, QStringLiteral("ほかのピッカーがまだ開いています")});
        return;
    }
    // Taken before the picker comes forward, which it does once the target is known: the chosen item
    // is pasted there.
    const bool ownsInput = takeInputTarget(request);
    QList<QPointer<QAction>> items;
    QStringList captions;
    for (QAction* item : form_.fieldMenu().choices()) {
        items.append(item);
        captions.append(item->text());
    }
    auto* picker = new PickerProgram(request.picker, this);
    picker_ = picker;
    connect(picker, &PickerProgram::picked, this, [this, picker, items, request, ownsInput, respond](int index) {
        picker_ = nullptr;
        picker->deleteLater();
        if (form_.isEnding() || !items.value(index)) {
            if (ownsInput)
                endInput();
            respond(remote::Reply{remote::Reply::Failed, QStringLiteral("Nuvela は終わるところです")});
            return;
        }
        {
            const auto copyingFrom = form_.copier().copyingFromStored(form_.storedProfileFor(request.profile));
            items.value(index)->trigger();
        }
        // Copied: the command has what it asked for; a paste that fails says so in a box of its own.
        respond(remote::Reply{remote::Reply::Done, {}});
        if (ownsInput)
            pasteChosenItem(request.pasteKeys);
    });
    connect(picker, &PickerProgram::failed, this, [this, picker, ownsInput, respond](const QString& reason) {
        picker_ = nullptr;
        picker->deleteLater();
        if (ownsInput)
            endInput();
        respond(remote::Reply{remote::Reply::Failed, reason});
    });
    if (ownsInput && !targetTaken_)
        onceTargetKnown_ = [picker, captions] { picker->pick(captions); };
    else
        picker->pick(captions);
}

void RemoteRequests::pasteChosenItem(const QString& pasteKeys)
{
    if (!targetTaken_) {
        onceTargetKnown_ = [this, pasteKeys] { pasteChosenItem(pasteKeys); };
        return;
    }
    const std::optional<platform::PasteKeys> keys = platform::parsePasteKeys(pasteKeys);
    if (!*targetTaken_ || !keys || form_.isEnding()) {
        const QString why = targetDetail_;
        endInput();
        if (!form_.isEnding())
            tellCannotPaste(platform::InputService::Result::refused(platform::InputService::Refusal::NoTarget, why));
        return;
    }
    input_.paste(*keys, [this](const platform::InputService::Result& result) {
        endInput();
        if (!result.done() && !form_.isEnding())
            tellCannotPaste(result);
    });
}

void RemoteRequests::endInput()
{
    input_.finish();
    inputInUse_ = false;
    targetTaken_.reset();
    targetDetail_.clear();
    onceTargetKnown_ = nullptr;
}

void RemoteRequests::tellCannotPaste(const platform::InputService::Result& why)
{
    using Refusal = platform::InputService::Refusal;
    // What was tried, for the person who looks: the routes' words name windows and keys, never the text.
    std::fputs(QStringLiteral("nuvela: 手前のウィンドウに貼り付けられませんでした (%1)\n")
                   .arg(why.detail)
                   .toLocal8Bit()
                   .constData(),
               stderr);
    // Copied all the same: the person can paste it by hand. Each box is said once a run, not at every item;
    // a desktop that did not answer is said each time, for it holds up each paste.
    QString text;
    if (why.refusal == Refusal::Declined) {
        if (std::exchange(toldPasteDeclined_, true))
            return;
        text = QStringLiteral("手前のウィンドウへの貼り付けは許可されませんでした。選んだ項目はクリップボードにあります。\n\n"
                              "Nuvela は次に起動するまで許可を求めません。許可するには Nuvela を起動し直して貼り付け、"
                              "デスクトップの確認 (GNOME では「リモートデスクトップ」) で"
                              "「Allow remote interaction」をオンにしてから「共有」を押してください。");
    } else if (why.refusal == Refusal::NoAnswer) {
        text = QStringLiteral("デスクトップの入力の仕組み (RemoteDesktop ポータル) が 5 秒以内に応答しなかったため、"
                              "貼り付けられませんでした。選んだ項目はクリップボードにあります。");
    } else {
        if (std::exchange(toldCannotPaste_, true))
            return;
        text = QStringLiteral("手前のウィンドウに貼り付けられませんでした。選んだ項目はクリップボードにあります。");
    }
    prompts_.message(nullptr, text, QStringLiteral("Nuvela!"), platform::MessageIcon::Information,
                     platform::MessageButtons::Ok, platform::Answer::Ok);
}

FieldCopier::Copied RemoteRequests::copy(const QString& name, std::optional<japanese::Conversion> conversion,
                                         std::optional<int> profile)
{
    // Exactly what the window's own buttons and their menus do, with the window's current texts or
    // the named profile's stored ones.
    const std::optional<int> stored = form_.storedProfileFor(profile);
    if (name == remote::HomeBlock)
        return form_.copier().copyHomeProfile(conversion, stored);
    if (name == remote::WorkBlock)
        return form_.copier().copyWorkProfile(conversion, stored);
    if (const std::optional<ProfileField> field = fieldWithStoreKey(name))
        return form_.copier().copyField(*field, conversion, stored);
    return {};
}

} // namespace nuvela
