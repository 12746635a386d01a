// The reference for the start-up benchmark: a plain Qt program with the same kinds and numbers of
// widgets as the main window (19 line edits, 25 buttons, 4 labels, a combo box with 5 entries, two
// menus with 8 and 21 actions, a tray icon object), shown at once. It stays in its event loop; the
// preloaded first-paint hook ends it, as it ends the program under measurement.
//
//   startup_reference [--filled]
//
// --filled: the line edits hold the texts the benchmarks' filled store gives the first profile, so
// that a start on that store has a reference that lays out the same texts.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWidget>

#include <array>

namespace {

// The fields' store keys in the order of their boxes, as the filled store names them.
constexpr std::array<const char*, 19> FieldKeys{
    "Namae", "Namae2", "Furigana", "Furigana2", "Nname",  "JYubin",  "JJusho1", "JJusho2", "JTel", "JKTel",
    "JMail", "JHP",    "Jiyuu",    "KName",     "KYubin", "KJusho1", "KJusho2", "KTel",    "KMail"};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool filled = QApplication::arguments().contains(QStringLiteral("--filled"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.setFixedSize(272, 524);

    auto* combo = new QComboBox(&window);
    combo->setGeometry(64, 0, 153, 20);
    for (int k = 1; k <= 5; ++k)
        combo->addItem(QStringLiteral("ユーザー") + QString::number(k));
    for (int i = 0; i < 4; ++i)
        (new QLabel(QStringLiteral("ラベル"), &window))->setGeometry(8, 8 + 150 * i, 57, 17);
    for (int i = 0; i < 19; ++i) {
        auto* box = new QLineEdit(&window);
        box->setGeometry(8, 56 + 24 * i, 209, 18);
        if (filled)
            box->setText(QStringLiteral("山田0 %1 東京都千代田区丸の内1-1-1").arg(QLatin1String(FieldKeys[i])));
    }
    for (int i = 0; i < 25; ++i)
        (new QPushButton(QStringLiteral("Clip"), &window))->setGeometry(224, 56 + 19 * i, 41, 17);

    QMenu profiles(&window);
    for (int i = 0; i < 8; ++i)
        profiles.addAction(QStringLiteral("項目") + QString::number(i));
    QMenu fields(&window);
    for (int i = 0; i < 21; ++i)
        fields.addAction(QStringLiteral("項目") + QString::number(i));
    QSystemTrayIcon tray(QIcon(), &window);

    window.show();
    return QApplication::exec();
}
