#include "main/dialogs/Form3.h"

#include "main/dialogs/DialogSupport.h"
#include "main/window/Form1.h"
#include "platform/Prompts.h"
#include "platform/SaveFailures.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace nuvela {

namespace {

constexpr int ClientWidth = 3375;
constexpr int ClientHeight = 2355;
constexpr int BoxLeft = 120;
constexpr int FirstBoxTop = 120;
constexpr int BoxPitch = 360;
constexpr int BoxWidth = 3135;
constexpr int BoxHeight = 270;

} // namespace

Form3::Form3(Form1& main)
    : QDialog(&main)
    , main_(main)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("コンボボックスのタイトル変更"));
    prepareDialog(*this, ClientWidth, ClientHeight);

    QLineEdit** boxes[] = {&Text1, &Text2, &Text3, &Text4, &Text5};
    for (int k = 1; k <= 5; ++k) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text") + QString::number(k));
        box->setGeometry(twips::rect(BoxLeft, FirstBoxTop + (k - 1) * BoxPitch, BoxWidth, BoxHeight));
        box->setMaxLength(std::numeric_limits<int>::max());
        // The boxes have no labels: their row names the profile, which a screen reader cannot see.
        box->setAccessibleName(keys::defaultTitle(k) + QStringLiteral("のタイトル"));
        *boxes[k - 1] = box;
    }
    Command1 = new QPushButton(QStringLiteral("OK(&O)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(240, 1920, 1335, 375));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips::rect(1800, 1920, 1335, 375));
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void Form3::Form_Load()
{
    main_.services().windows.setAlwaysOnTop(this, 1);
    Store& store = main_.services().store;
    store.refresh();
    const auto boxes = titleBoxes();
    for (int k = 1; k <= 5; ++k)
        boxes[k - 1]->setText(store.read(keys::Setting, keys::titleKey(k), keys::defaultTitle(k)));
}

void Form3::Command1_Click()
{
    using namespace platform;
    if (main_.isEnding())
        return;
    Store& store = main_.services().store;
    const auto boxes = titleBoxes();
    for (int k = 1; k <= 5; ++k)
        store.write(keys::Setting, keys::titleKey(k), boxes[k - 1]->text());
    if (!store.flush()) {
        platform::reportSettingsNotSaved(main_.services().prompts, this);
        return;
    }
    main_.services().prompts.message(this, QStringLiteral("この設定は次回起動時より有効になります。"),
                                     QStringLiteral("Nuvela!"), MessageIcon::None, MessageButtons::Ok, Answer::Ok);
    accept();
}

} // namespace nuvela
