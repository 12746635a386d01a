#include "main/copy/FieldTable.h"
#include "main/window/Form1.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QComboBox>
#include <QLineEdit>

namespace nuvela {

void Form1::LoadProfile()
{
    const int n = Combo1->currentIndex();
    if (n < 0)
        return;
    Store& store = services_.store;
    store.refresh();
    const QString section = keys::profileSection(n);
    for (QStringView key : loadOrder()) {
        const QString value = store.read(section, key.toString(), QString());
        QLineEdit* box = this->*fieldByKey(key).box;
        box->setText(value);
        // Show the start of a long value, as a freshly typed one would be read.
        box->setCursorPosition(0);
    }
    shownProfile_ = n;
}

void Form1::Combo1_GotFocus()
{
    keepProfileWhileFocused_ = AskSaveReminder(ReminderForm::TwoButton);
}

void Form1::userItem_Click(int k)
{
    if (ending_)
        return;
    keepProfileWhileFocused_ = false;
    Combo1->setCurrentIndex(k - 1);
    LoadProfile();
}

} // namespace nuvela
