#include "main/window/Form1.h"
#include "platform/Prompts.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

namespace nuvela {

// The question asks whether the person has saved already: Yes means nothing needs saving.
bool Form1::AskSaveReminder(ReminderForm form)
{
    using namespace platform;
    Store& store = services_.store;
    store.refresh();
    if (store.read(keys::Setting, keys::Message, QStringLiteral("1")) != QStringLiteral("1"))
        return false;

    const bool closing = form == ReminderForm::ThreeButton;
    const Answer answer = services_.prompts.message(
        this, QStringLiteral("保存はしましたか?"), QStringLiteral("保存の確認"), MessageIcon::Question,
        closing ? MessageButtons::YesNoCancel : MessageButtons::YesNo, Answer::Yes);
    switch (answer) {
    case Answer::Yes:
        if (closing)
            endProgramNow();
        return false;
    case Answer::No:
        // A save that failed never ends the program, nor lets another profile replace the edits.
        if (!SaveProfile())
            return true;
        if (closing)
            endProgramNow();
        return false;
    case Answer::Cancel:
    case Answer::Ok:
        break;
    }
    return closing;
}

} // namespace nuvela
