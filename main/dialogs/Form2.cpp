#include "main/dialogs/Form2.h"

#include "main/dialogs/DialogSupport.h"
#include "main/window/Form1.h"
#include "platform/DesktopOpener.h"
#include "platform/SaveFailures.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace nuvela {

namespace {

constexpr int ClientWidth = 2745;
constexpr int ClientHeight = 5130;
constexpr int NoTab = -1;

const QColor LinkBlue(0, 0, 255);
const QColor LinkRed(255, 0, 0);

// A control as designed: place in twips within its parent, caption and tab index.
template <class Control> struct Design {
    Control* Form2::*control;
    const char* name;
    QStringView caption;
    int left, top, width, height, tab;
};

constexpr Design<QGroupBox> frames[] = {
    {&Form2::Frame1, "Frame1", u"ウィンドウの位置", 240, 120, 2295, 975, NoTab},
    {&Form2::Frame2, "Frame2", u"自由登録欄", 240, 1200, 2295, 615, NoTab},
};

// Within Frame1.
constexpr Design<QRadioButton> corners[] = {
    {&Form2::Option2, "Option2", u"左上", 240, 240, 735, 255, 1},
    {&Form2::Option1, "Option1", u"右上", 1320, 240, 735, 255, 3},
    {&Form2::Option4, "Option4", u"左下", 240, 600, 735, 255, 2},
    {&Form2::Option3, "Option3", u"右下", 1320, 600, 735, 255, 4},
};

// Within Frame2.
constexpr Design<QLineEdit> titleBox = {&Form2::Text1, "Text1", u"", 120, 240, 2055, 270, 0};

constexpr Design<QCheckBox> checks[] = {
    {&Form2::Check1, "Check1", u"常に手前に表示", 600, 1920, 1575, 255, 5},
    {&Form2::Check3, "Check3", u"名前を一度にコピー", 480, 2160, 1815, 255, 13},
    {&Form2::Check2, "Check2", u"住所を一度にコピー", 480, 2400, 1815, 255, 12},
    {&Form2::Check4, "Check4", u"タスクトレイに入れたまま起動", 120, 2640, 2655, 255, 14},
    {&Form2::Check5, "Check5", u"保存確認メッセージの表示", 240, 2880, 2415, 255, 16},
};

constexpr Design<QPushButton> buttons[] = {
    {&Form2::Command4, "Command4", u"パスワード設定", 480, 3120, 1815, 375, 18},
    {&Form2::Command3, "Command3", u"コンボタイトル変更", 480, 3600, 1815, 375, 17},
    {&Form2::Command1, "Command1", u"OK", 360, 4680, 975, 375, 6},
    {&Form2::Command2, "Command2", u"キャンセル", 1440, 4680, 975, 375, 7},
};

// The version line and the credit are wider in our fonts than their designed labels: the labels
// are widened, and the credit moves right so that it does not run into "Programed by".
constexpr Design<QLabel> labels[] = {
    {&Form2::Label2, "Label2", u"Nuvela! Ver." NUVELA_VERSION, 720, 4080, 1335, 255, NoTab},
    {&Form2::Label3, "Label3", u"Programed by", 480, 4320, 1215, 255, NoTab},
    {&Form2::Label1, "Label1", u"Nuvela!", 1710, 4320, 660, 255, NoTab},
};

template <class Control>
Control* createControl(Form2& form, const Design<Control>& design, QWidget* parent,
                       std::vector<std::pair<int, QWidget*>>& tabOrder)
{
    auto* control = new Control(design.caption.toString(), parent);
    control->setObjectName(QString::fromLatin1(design.name));
    control->setGeometry(twips::rect(design.left, design.top, design.width, design.height));
    form.*design.control = control;
    if (design.tab != NoTab)
        tabOrder.emplace_back(design.tab, control);
    return control;
}

QString switchText(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

Form2::Form2(Form1& main)
    : QDialog(&main)
    , main_(main)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("オプション"));
    prepareDialog(*this, ClientWidth, ClientHeight);
    createControls();
    connectActions();
}

void Form2::createControls()
{
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const auto& frame : frames)
        createControl(*this, frame, this, tabOrder);
    for (const auto& corner : corners)
        createControl(*this, corner, Frame1, tabOrder);
    createControl(*this, titleBox, Frame2, tabOrder);
    for (const auto& check : checks)
        createControl(*this, check, this, tabOrder);
    for (const auto& button : buttons)
        createControl(*this, button, this, tabOrder);
    for (const auto& label : labels)
        createControl(*this, label, this, tabOrder);

    corners_ = new QButtonGroup(this);
    corners_->addButton(Option1, 1);
    corners_->addButton(Option2, 2);
    corners_->addButton(Option3, 3);
    corners_->addButton(Option4, 4);
    Option1->setChecked(true);
    Check1->setChecked(true);
    Check5->setChecked(true);

    Text1->setMaxLength(std::numeric_limits<int>::max());
    Text1->setAccessibleName(Frame2->title());
    Command1->setDefault(true);

    QFont linkFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    linkFont.setUnderline(true);
    Label1->setFont(linkFont);
    Label1->setCursor(Qt::PointingHandCursor);
    setLinkColour(LinkBlue);
    Label1->installEventFilter(this);

    std::sort(tabOrder.begin(), tabOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    Text1->setFocus();
}

void Form2::connectActions()
{
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form2::SetPassword);
}

void Form2::Form_Load()
{
    const Services& services = main_.services();
    services.windows.setAlwaysOnTop(this, 1);

    Store& store = services.store;
    store.refresh();
    if (QAbstractButton* corner = corners_->button(store.readWholeNumber(keys::Setting, keys::Ichi, 1)))
        corner->setChecked(true);
    const QString zero = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    if (store.read(keys::Setting, keys::Always, keys::On) != keys::On)
        Check1->setChecked(false);
    if (store.read(keys::Setting, keys::JOne, zero) != zero)
        Check2->setChecked(true);
    if (store.read(keys::Setting, keys::NOne, zero) != zero)
        Check3->setChecked(true);
    if (store.read(keys::Setting, keys::Tsk, zero) != zero)
        Check4->setChecked(true);
    if (store.read(keys::Setting, keys::Message, one) != one)
        Check5->setChecked(false);
    Text1->setText(store.read(keys::Setting, keys::Mes, QString()));
}

void Form2::Command1_Click()
{
    if (main_.isEnding())
        return;
    const Services& services = main_.services();
    Store& store = services.store;
    const int corner = corners_->checkedId();
    store.write(keys::Setting, keys::Ichi, QString::number(corner));
    store.write(keys::Setting, keys::Always, Check1->isChecked() ? keys::On : keys::Off);
    store.write(keys::Setting, keys::JOne, switchText(Check2));
    store.write(keys::Setting, keys::NOne, switchText(Check3));
    store.write(keys::Setting, keys::Tsk, switchText(Check4));
    store.write(keys::Setting, keys::Message, switchText(Check5));
    // An empty box keeps the title there is: a title once set is changed, never cleared.
    if (!Text1->text().isEmpty())
        store.write(keys::Setting, keys::Mes, Text1->text());
    // The main window changes only with options that were kept: the person sees nothing that the
    // next start would not show as well.
    if (!store.flush()) {
        platform::reportSettingsNotSaved(services.prompts, this);
        return;
    }

    main_.placeAtCorner(corner);
    services.windows.setAlwaysOnTop(&main_, Check1->isChecked() ? 1 : 0);
    main_.ApplyAddressAtOnceLayout(Check2->isChecked());
    main_.ApplyNameAtOnceLayout(Check3->isChecked());
    accept();
}

void Form2::Label1_Click()
{
    if (main_.isEnding())
        return;
    main_.services().opener.open(QUrl(QStringLiteral(NUVELA_HOMEPAGE_URL)));
}

void Form2::setLinkColour(const QColor& colour)
{
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, colour);
    Label1->setPalette(palette);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Label1 || main_.isEnding())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        setLinkColour(LinkRed);
        linkPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonDblClick:
        setLinkColour(LinkRed);
        linkPressed_ = false;
        break;
    case QEvent::MouseButtonRelease: {
        setLinkColour(LinkBlue);
        const auto* release = static_cast<QMouseEvent*>(event);
        const bool click = linkPressed_ && release->button() == Qt::LeftButton &&
                           Label1->rect().contains(release->position().toPoint());
        linkPressed_ = false;
        if (click)
            Label1_Click();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace nuvela
