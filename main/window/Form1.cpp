#include "main/window/Form1.h"

#include "main/copy/FieldTable.h"
#include "main/copy/NumericFilter.h"
#include "main/window/ControlTable.h"
#include "platform/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <vector>

namespace nuvela {

Form1::Form1(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , services_(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Nuvela!"));
    // The client area is fixed; the position is that of the client area until the corner moves it.
    setGeometry(QRect(twips::point(design::CreationLeft, design::CreationTop),
                      twips::size(design::ClientWidth, design::BigClientHeight)));
    setFixedSize(twips::size(design::ClientWidth, design::BigClientHeight));
    setMouseTracking(true);

    createControls();
    createMenus();
    connectWindowActions();
    connectCopyActions();
    connectTrayActions();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    std::vector<std::pair<int, QWidget*>> tabOrder;

    const ComboDesign& combo = design::combo();
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QString::fromLatin1(combo.name));
    Combo1->setGeometry(twips::rect(combo.left, combo.top, combo.width, combo.height));
    Combo1->setAccessibleName(QStringLiteral("ユーザー"));
    Combo1->installEventFilter(this);
    tabOrder.emplace_back(combo.tab, Combo1);

    for (const LabelDesign& label : design::labels()) {
        auto* control = new QLabel(label.caption.toString(), this);
        control->setObjectName(QString::fromLatin1(label.name));
        control->setGeometry(twips::rect(label.left, label.top, label.width, label.height));
        this->*label.control = control;
    }
    Label1->setTextFormat(Qt::PlainText);

    for (const TextBoxDesign& box : design::textBoxes()) {
        auto* control = new QLineEdit(this);
        control->setObjectName(QString::fromLatin1(box.name));
        control->setGeometry(twips::rect(box.left, box.top, box.width, design::TextBoxHeight));
        // The fields have no length limit; Qt's default would cut a longer stored value.
        control->setMaxLength(std::numeric_limits<int>::max());
        control->setMouseTracking(true);
        control->installEventFilter(this);
        this->*box.control = control;
        tabOrder.emplace_back(box.tab, control);
    }
    Text15->setText(QStringLiteral("http://"));

    for (const ButtonDesign& button : design::buttons()) {
        auto* control = new QPushButton(button.caption.toString(), this);
        control->setObjectName(QString::fromLatin1(button.name));
        control->setGeometry(twips::rect(button.left, button.top, button.width, button.height));
        control->setAutoDefault(false);
        this->*button.control = control;
        tabOrder.emplace_back(button.tab, control);
    }
    for (QPushButton* profileCopy : {Command24, Command25}) {
        profileCopy->setMouseTracking(true);
        profileCopy->installEventFilter(this);
    }

    // The boxes carry no label of their own: a screen reader reads each by its hint.
    for (const Field& field : fields()) {
        const QString name = field.hint.isEmpty() ? field.itemCaption.toString() : field.hint.toString();
        (this->*field.box)->setAccessibleName(name);
        (this->*field.clip)->setAccessibleName(name + QStringLiteral("をコピー"));
        if (field.numeric)
            guardNumeric(this->*field.box);
    }

    std::sort(tabOrder.begin(), tabOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    Text1->setFocus();
}

void Form1::createMenus()
{
    popup1 = new QMenu(QStringLiteral("ポップアップ用メニュー1"), this);
    popup1->setObjectName(QStringLiteral("popup1"));
    const auto addItem = [](QMenu* menu, QAction*& item, const char* name, const QString& caption) {
        item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
    };
    QAction** users[] = {&user1, &user2, &user3, &user4, &user5};
    for (int k = 1; k <= 5; ++k) {
        const QByteArray name = "user" + QByteArray::number(k);
        addItem(popup1, *users[k - 1], name.constData(), QStringLiteral("ユーザー") + QString::number(k));
    }
    addItem(popup1, moto, "moto", QStringLiteral("元に戻す(&M)"));
    addItem(popup1, datasave, "datasave", QStringLiteral("データの保存(&S)"));
    addItem(popup1, pend, "pend", QStringLiteral("終了(&E)"));

    popup2 = new QMenu(QStringLiteral("ポップアップ用メニュー2"), this);
    popup2->setObjectName(QStringLiteral("popup2"));
    for (const Field& field : fields())
        addItem(popup2, this->*field.item, field.itemName, field.itemCaption.toString());
    addItem(popup2, jpc, "jpc", QStringLiteral("自宅用プロフィールコピー"));
    addItem(popup2, tpc, "tpc", QStringLiteral("勤め先用プロフィールコピー"));
}

void Form1::closeDialogs()
{
    // Closing them here is their Cancel: nothing is written.
    for (QDialog* dialog : {Form2.data(), Form3.data()}) {
        if (dialog)
            dialog->reject();
    }
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over a control reach the window too when the control does not take them; only the
    // bare surface clears the hint.
    if (!childAt(event->position().toPoint()))
        showHint(nullptr);
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (ending_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            showHint(qobject_cast<QWidget*>(watched));
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == Text15)
            Text15_DblClick();
        break;
    case QEvent::FocusIn:
        if (watched == Combo1) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                Combo1_GotFocus();
        }
        break;
    case QEvent::FocusOut:
        if (watched == Combo1) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                keepProfileWhileFocused_ = false;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace nuvela
