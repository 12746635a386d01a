#include "main/window/Form1.h"

#include "platform/TrayControl.h"
#include "platform/WindowSystem.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace nuvela {

bool Form1::Form_Load()
{
    if (!CheckStartupPassword())
        return false;
    Store& store = services_.store;
    store.refresh();

    const QString always = store.read(keys::Setting, keys::Always, keys::On);
    const int tsk = store.readWholeNumber(keys::Setting, keys::Tsk, 0);
    if (tsk != 0)
        startInTray();
    else if (always == keys::On)
        services_.windows.setAlwaysOnTop(this, 1);

    if (store.read(keys::Setting, keys::Okisa, keys::Big) != keys::Big)
        ApplySmallLayout();
    PlaceAtCorner();

    if (store.readWholeNumber(keys::Setting, keys::JOne, 0) != 0)
        ApplyAddressAtOnceLayout(true);
    if (store.readWholeNumber(keys::Setting, keys::NOne, 0) != 0)
        ApplyNameAtOnceLayout(true);

    QStringList titles;
    for (int k = 1; k <= 5; ++k)
        titles.append(store.read(keys::Setting, keys::titleKey(k), keys::defaultTitle(k)));
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->addItems(titles);
        Combo1->setCurrentIndex(-1);
    }
    Combo1->setCurrentIndex(0);

    if (tsk == 0)
        show();
    return true;
}

bool Form1::Form_Unload()
{
    const bool cancel = AskSaveReminder(ReminderForm::ThreeButton);
    if (ending_)
        return false;
    closeDialogs();
    return cancel;
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    if (Form_Unload() && !ending_) {
        event->ignore();
        return;
    }
    event->accept();
    endProgramNow();
}

void Form1::endProgramNow()
{
    if (ending_)
        return;
    ending_ = true;
    services_.windows.endProgram();
}

void Form1::connectWindowActions()
{
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (ending_)
            return;
        if (keepProfileWhileFocused_) {
            // The save that should have kept the edits failed: they stay, and so does their profile.
            const QSignalBlocker quiet(Combo1);
            Combo1->setCurrentIndex(shownProfile_);
            return;
        }
        LoadProfile();
    });
    connect(Command8, &QPushButton::clicked, this, [this] {
        if (!ending_)
            SaveProfile();
    });
    connect(Command20, &QPushButton::clicked, this, [this] {
        if (!ending_)
            Command20_Click();
    });
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
}

} // namespace nuvela
