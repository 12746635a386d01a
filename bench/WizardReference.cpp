// The reference for the wizard's start-up: a plain Qt dialog with the same kinds and numbers of
// widgets as the wizard's window, at its size, as its first page shows them: a heading and a
// word-wrapped text in the wizard's label fonts, a framed picture (the wizard's own, read as PNG),
// three buttons, and hidden the finish page's two labels, a group box with five radio buttons and
// the 19 data fields with their labels. Nothing else: no store, no translation, no application
// font. It stays in its event loop; the program measuring it ends it.
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

QLabel* wrappedText(QDialog* dialog, const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, dialog);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont fixedPitch(QStringLiteral("IPAGothic"));
    fixedPitch.setStyleHint(QFont::TypeWriter);
    fixedPitch.setPointSizeF(8.25);
    label->setFont(fixedPitch);
    label->setGeometry(geometry);
    return label;
}

} // namespace

int main(int argc, char* argv[])
{
    Q_INIT_RESOURCE(wizard);
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Wizard reference"));
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setGeometry(188, 309, 431, 369);
    dialog.setFixedSize(431, 369);

    auto* heading = new QLabel(QStringLiteral("ようこそ！参照ウィンドウへ!"), &dialog);
    QFont bold(QStringLiteral("ＭＳ Ｐゴシック"));
    bold.setPointSizeF(15.75);
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(80, 16, 345, 25);
    const QString sentence = QStringLiteral("この文は、参照ウィンドウの折り返される長い説明文です。");
    wrappedText(&dialog, sentence.repeated(8), QRect(176, 48, 241, 137));

    auto* picture = new QLabel(&dialog);
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setAlignment(Qt::AlignCenter);
    QImageReader reader(QStringLiteral(":/wizard/Image1.png"), QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    picture->setPixmap(QPixmap::fromImageReader(&reader));
    picture->setGeometry(8, 48, 154, 284);

    (new QLabel(QString(), &dialog))->hide();
    wrappedText(&dialog, sentence.repeated(4), QRect(176, 48, 241, 89))->hide();
    auto* group = new QGroupBox(QStringLiteral("保存場所"), &dialog);
    group->setGeometry(168, 160, 209, 89);
    for (int k = 0; k < 5; ++k)
        (new QRadioButton(QStringLiteral("項目") + QString::number(k + 1), group))
            ->setGeometry(8 + 104 * (k % 2), 16 + 24 * (k / 2), 89, 17);
    group->hide();
    for (int i = 0; i < 19; ++i) {
        auto* label = new QLabel(QStringLiteral("項目"), &dialog);
        label->setGeometry(8 + 216 * (i / 7), 56 + 24 * (i % 7), 57, 17);
        label->hide();
        auto* box = new QLineEdit(&dialog);
        box->setGeometry(64 + 216 * (i / 7), 56 + 24 * (i % 7), 145, 18);
        box->hide();
    }

    auto* back = new QPushButton(QStringLiteral("< 戻る(&B)"), &dialog);
    back->setGeometry(120, 344, 89, 21);
    back->setEnabled(false);
    auto* next = new QPushButton(QStringLiteral("次へ >(&N)"), &dialog);
    next->setGeometry(208, 344, 89, 21);
    next->setDefault(true);
    (new QPushButton(QStringLiteral("キャンセル"), &dialog))->setGeometry(312, 344, 89, 21);

    dialog.show();
    return QApplication::exec();
}
