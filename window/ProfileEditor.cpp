#include "ProfileEditor.h"

#include "AddressFromPostalCode.h"
#include "ProgramEnding.h"
#include "Prompts.h"
#include "SaveFailures.h"
#include "Settings.h"
#include "Store.h"
#include "StoreSaving.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace nuvela {

ProfileEditor::ProfileEditor(QWidget& window, QComboBox& profileList, const FieldControls& fields,
                             std::array<AddressFromPostalCode*, 2> addressFills, Store& store,
                             platform::Prompts& prompts, const ProgramEnding& ending)
    : QObject(&window)
    , window_(window)
    , profileList_(profileList)
    , fields_(fields)
    , addressFills_(addressFills)
    , store_(store)
    , prompts_(prompts)
    , ending_(ending)
{
    profileList_.installEventFilter(this);
    connect(&profileList_, &QComboBox::currentIndexChanged, this, ending_.unlessEnding([this] { selectionChanged(); }));
}

void ProfileEditor::listProfiles(const QStringList& titles)
{
    {
        const QSignalBlocker quiet(profileList_);
        profileList_.addItems(titles);
        profileList_.setCurrentIndex(-1);
    }
    profileList_.setCurrentIndex(0);
}

void ProfileEditor::selectionChanged()
{
    if (keepProfileWhileFocused_) {
        // The save that should have kept the edits failed: they stay, and so does their profile.
        const QSignalBlocker quiet(profileList_);
        profileList_.setCurrentIndex(baseline_.number());
        return;
    }
    loadProfile();
}

void ProfileEditor::loadProfile()
{
    const int n = profileList_.currentIndex();
    if (n < 0)
        return;
    store_.refresh();
    const Profile stored = readProfile(store_, n);
    showProfile(stored);
    baseline_.shown(n, stored);
}

void ProfileEditor::followStoredProfile()
{
    if (baseline_.number() < 0)
        return;
    const Profile boxes = fields_.shownProfile();
    const Profile followed = baseline_.follow(readProfile(store_, baseline_.number()), boxes);
    for (ProfileField field : profileFields()) {
        if (followed[field] != boxes[field]) {
            fields_.box(field)->setText(followed[field]);
            fields_.box(field)->setCursorPosition(0);
        }
    }
}

void ProfileEditor::showProfile(const Profile& profile)
{
    for (ProfileField field : profileFields()) {
        fields_.box(field)->setText(profile[field]);
        // Show the start of a long value, as a freshly typed one would be read.
        fields_.box(field)->setCursorPosition(0);
    }
    // What the first halves hold now is the profile's, whatever was filled from a code before.
    for (AddressFromPostalCode* fill : addressFills_)
        fill->forgetFill();
}

void ProfileEditor::chooseProfile(int k)
{
    keepProfileWhileFocused_ = false;
    profileList_.setCurrentIndex(k - 1);
    loadProfile();
}

// The save writes only over the stored profile the boxes follow: another program's save that comes
// while this one waits for its lock is followed too, and asked about as any other, before a new try.
bool ProfileEditor::saveProfile()
{
    const int n = profileList_.currentIndex();
    for (;;) {
        store_.refresh();
        if (!mayOverwriteOtherChanges())
            return false;
        const Profile saved = fields_.shownProfile();
        writeProfile(store_, n, saved);
        expectProfile(store_, n, baseline_.stored());
        if (saveStore(store_, prompts_, &window_)) {
            baseline_.shown(n, saved);
            return true;
        }
        if (!store_.overtaken())
            break;
    }
    reportProfileNotSaved(prompts_, &window_);
    return false;
}

bool ProfileEditor::mayOverwriteOtherChanges()
{
    using namespace platform;
    if (!baseline_.overwritesOtherChanges())
        return true;
    const bool agreed = prompts_.message(&window_,
                                         QStringLiteral("このユーザーのデータは別のプログラムで変更されています。"
                                                        "このまま保存しますか?"),
                                         QStringLiteral("保存の確認"), MessageIcon::Question,
                                         MessageButtons::YesNo, Answer::No) == Answer::Yes;
    if (agreed)
        baseline_.overwriteAgreed();
    return agreed;
}

// The question asks whether the person has saved already: Yes means nothing needs saving.
ProfileEditor::ReminderOutcome ProfileEditor::askSaveReminder(ReminderForm form)
{
    using namespace platform;
    if (!Settings::fresh(store_).asksSaveQuestion())
        return ReminderOutcome::GoOn;

    const bool closing = form == ReminderForm::ThreeButton;
    const Answer answer = prompts_.message(&window_, QStringLiteral("保存はしましたか?"), QStringLiteral("保存の確認"),
                                           MessageIcon::Question,
                                           closing ? MessageButtons::YesNoCancel : MessageButtons::YesNo, Answer::Yes);
    switch (answer) {
    case Answer::Yes:
        return ReminderOutcome::GoOn;
    case Answer::No:
        // A save that failed never ends the program, nor lets another profile replace the edits.
        return saveProfile() ? ReminderOutcome::GoOn : ReminderOutcome::Stay;
    case Answer::Cancel:
    case Answer::Ok:
        break;
    }
    return closing ? ReminderOutcome::Stay : ReminderOutcome::GoOn;
}

bool ProfileEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &profileList_ || ending_.isEnding())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            keepProfileWhileFocused_ = askSaveReminder(ReminderForm::TwoButton) == ReminderOutcome::Stay;
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            keepProfileWhileFocused_ = false;
    }
    return QObject::eventFilter(watched, event);
}

int ProfileEditor::shownNumber() const
{
    return profileList_.currentIndex();
}

bool ProfileEditor::hasUnsavedEdits() const
{
    store_.refresh();
    return shownNumber() >= 0 && fields_.shownProfile() != readProfile(store_, shownNumber());
}

} // namespace nuvela
