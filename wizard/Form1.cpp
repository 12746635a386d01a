#include "wizard/Form1.h"

#include "main/copy/NumericFilter.h"
#include "platform/Twips.h"
#include "wizard/Design.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

// The picture is compiled into this static library; nothing else would pull its resource in.
static void initWizardResources()
{
    Q_INIT_RESOURCE(wizard);
}

namespace nuvela::wizard {

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

// The runs of spaces in the two long texts are counted in cells of a fixed-pitch Japanese font, where
// a space is half a kana: there each run fills the rest of its sentence's last line. At 8.25 points
// the lines of each text fit the label's height.
QLabel* makeWrappedLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    QLabel* label = makeLabel(parent, name, caption, geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont fixedPitch(QStringLiteral("IPAGothic"));
    fixedPitch.setStyleHint(QFont::TypeWriter);
    fixedPitch.setPointSizeF(8.25);
    label->setFont(fixedPitch);
    return label;
}

QRadioButton* makeOption(QGroupBox* frame, const char* name, const QString& caption, QRect geometry)
{
    auto* option = new QRadioButton(caption, frame);
    option->setObjectName(QLatin1String(name));
    option->setGeometry(geometry);
    return option;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Enter is always Next: a focused Back or Cancel must not take it, and the focus lands on one
    // of them whenever a page hides the box that had it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

Form1::Form1(Store& store, platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , store_(store)
    , prompts_(prompts)
{
    initWizardResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(design::Title.toString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A top-level widget's geometry is its client area, which the design places on the screen.
    setGeometry(twips::rect(design::ClientLeft, design::ClientTop, design::ClientWidth, design::ClientHeight));
    setFixedSize(twips::size(design::ClientWidth, design::ClientHeight));

    createPageControls();
    createFields();
    createButtons();
    orderFocus();
}

void Form1::createPageControls()
{
    Label1 = makeLabel(this, "Label1", design::Welcome.toString(), twips::rect(1200, 240, 5175, 375));
    QFont heading(QStringLiteral("ＭＳ Ｐゴシック"));
    heading.setPointSizeF(15.75);
    heading.setBold(true);
    Label1->setFont(heading);

    Label2 = makeWrappedLabel(this, "Label2", design::introduction(), twips::rect(2640, 720, 3615, 2055));

    Image1 = makeLabel(this, "Image1", QString(), twips::rect(120, 720, 2310, 4260));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setLineWidth(1);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/wizard/Image1.png")));

    Label21 = makeLabel(this, "Label21", QString(), twips::rect(120, 480, 2895, 255));
    Label21->hide();
    Label22 = makeWrappedLabel(this, "Label22", design::closing(), twips::rect(2640, 720, 3615, 1335));
    Label22->hide();

    Frame1 = new QGroupBox(QStringLiteral("保存場所の指定"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips::rect(2520, 2400, 3135, 1335));
    Option1 = makeOption(Frame1, "Option1", QStringLiteral("ユーザー1"), twips::rect(120, 240, 1335, 255));
    Option2 = makeOption(Frame1, "Option2", QStringLiteral("ユーザー2"), twips::rect(1680, 240, 1335, 255));
    Option3 = makeOption(Frame1, "Option3", QStringLiteral("ユーザー3"), twips::rect(120, 600, 1215, 255));
    Option4 = makeOption(Frame1, "Option4", QStringLiteral("ユーザー4"), twips::rect(1680, 600, 1335, 255));
    Option5 = makeOption(Frame1, "Option5", QStringLiteral("ユーザー5"), twips::rect(120, 960, 1215, 255));
    const QRadioButton* options[] = {Option1, Option2, Option3, Option4, Option5};
    // Clicked, not toggled: a click on the option already selected counts too.
    for (int n = 0; n < 5; ++n)
        connect(options[n], &QRadioButton::clicked, this, [this, n] { Option_Click(n); });
    Frame1->hide();
}

void Form1::createFields()
{
    for (const FieldDesign& field : design::fields()) {
        QLabel* label = makeLabel(this, field.labelName, field.caption.toString(),
                                  twips::rect(field.labelLeft, field.labelTop, field.labelWidth, design::LabelHeight));
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(field.boxName));
        box->setGeometry(twips::rect(field.boxLeft, field.boxTop, design::TextBoxWidth, design::TextBoxHeight));
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setAccessibleName(field.caption.toString());
        label->setBuddy(box);
        if (field.numeric)
            guardNumeric(box);
        label->hide();
        box->hide();
        this->*field.label = label;
        this->*field.box = box;
    }
}

void Form1::createButtons()
{
    Command1 = makeButton(this, "Command1", QStringLiteral("< 戻る(&B)"), twips::rect(1800, 5160, 1335, 315));
    Command1->setEnabled(false);
    Command2 = makeButton(this, "Command2", design::NextCaption.toString(), twips::rect(3120, 5160, 1335, 315));
    Command2->setDefault(true);
    Command3 = makeButton(this, "Command3", QStringLiteral("キャンセル"), twips::rect(4680, 5160, 1335, 315));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
}

// The mobile field comes last, after the work fields and the options.
void Form1::orderFocus()
{
    QWidget* const chain[] = {Command1, Command2, Command3, Text1,   Text2,   Text3,   Text4,   Text5,   Text6,
                              Text7,    Text8,    Text9,    Text10,  Text11,  Text12,  Text13,  Text14,  Text15,
                              Text16,   Text17,   Text18,   Option1, Option2, Option3, Option4, Option5, Text19};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace nuvela::wizard
