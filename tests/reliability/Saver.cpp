// A child process that saves profiles the way the two programs do, for the tests that kill it or
// run two of it against one store.
//
//   reliability_saver main|wizard STORE COUNT       saves alternating versions A and BB of the
//                                                   profiles 0 to 4 in turn; COUNT 0 saves forever
//   reliability_saver main-rounds|wizard-rounds STORE ROUNDS
//                                                   saves one profile per round (the main program
//                                                   also writes options), logging each round
#include "main/window/Form1.h"
#include "store/Store.h"
#include "store/StoreKeys.h"
#include "tests/reliability/ProfileVersions.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/FakeTrayControl.h"
#include "tests/support/FakeWindowSystem.h"
#include "wizard/Form1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

using namespace nuvela;

// Which box of each program shows which key.
QLineEdit* mainBox(Form1& form, const QString& key)
{
    static const QHash<QString, QLineEdit * Form1::*> boxes{
        {"Namae", &Form1::Text1},      {"Furigana", &Form1::Text2}, {"Namae2", &Form1::Text17},
        {"Furigana2", &Form1::Text18}, {"JKTel", &Form1::Text19},   {"Nname", &Form1::Text3},
        {"JYubin", &Form1::Text4},     {"JJusho1", &Form1::Text5},  {"JJusho2", &Form1::Text6},
        {"JTel", &Form1::Text7},       {"JMail", &Form1::Text14},   {"JHP", &Form1::Text15},
        {"Jiyuu", &Form1::Text16},     {"KName", &Form1::Text8},    {"KYubin", &Form1::Text9},
        {"KJusho1", &Form1::Text10},   {"KJusho2", &Form1::Text11}, {"KTel", &Form1::Text12},
        {"KMail", &Form1::Text13},
    };
    return form.*boxes.value(key);
}

QLineEdit* wizardBox(wizard::Form1& form, const QString& key)
{
    static const QHash<QString, QLineEdit * wizard::Form1::*> boxes{
        {"Namae", &wizard::Form1::Text1},     {"Furigana", &wizard::Form1::Text3}, {"Namae2", &wizard::Form1::Text2},
        {"Furigana2", &wizard::Form1::Text4}, {"Nname", &wizard::Form1::Text5},    {"JYubin", &wizard::Form1::Text6},
        {"JJusho1", &wizard::Form1::Text7},   {"JJusho2", &wizard::Form1::Text8},  {"JTel", &wizard::Form1::Text9},
        {"JKTel", &wizard::Form1::Text19},    {"JMail", &wizard::Form1::Text10},   {"JHP", &wizard::Form1::Text11},
        {"Jiyuu", &wizard::Form1::Text12},    {"KName", &wizard::Form1::Text13},   {"KYubin", &wizard::Form1::Text14},
        {"KJusho1", &wizard::Form1::Text15},  {"KJusho2", &wizard::Form1::Text16}, {"KTel", &wizard::Form1::Text17},
        {"KMail", &wizard::Form1::Text18},
    };
    return form.*boxes.value(key);
}

void report(const char* line)
{
    const std::size_t length = std::strlen(line);
    if (::write(STDOUT_FILENO, line, length) != static_cast<ssize_t>(length))
        std::_Exit(3);
}

// One save of profile n with the texts of `tag`; false when the save did not reach the file.
using SaveOne = std::function<bool(int n, const QString& tag)>;

int alternate(const SaveOne& save, int count)
{
    for (int i = 0; count == 0 || i < count; ++i) {
        const int n = i % 5;
        if (!save(n, (i / 5) % 2 == 0 ? QStringLiteral("A") : QStringLiteral("BB")))
            return 2;
        report("saved\n");
    }
    return 0;
}

int mainProgram(Store& store, const QString& mode, int count)
{
    test::FakePrompts prompts;
    test::FakeDesktopOpener opener;
    test::FakeWindowSystem windows;
    test::FakeTrayControl tray;
    Form1 form({store, prompts, opener, windows, tray});
    form.Form_Load();
    const SaveOne save = [&form](int n, const QString& tag) {
        form.Combo1->setCurrentIndex(n);
        for (const QString& key : test::profileKeys())
            mainBox(form, key)->setText(test::versionValue(tag, key));
        return form.SaveProfile();
    };
    if (mode == QLatin1String("main"))
        return alternate(save, count);

    // Saving profile 1, then writing options as the dialogs do, each round logged with its write.
    for (int round = 0; round < count; ++round) {
        const QString tag = QStringLiteral("m%1").arg(round);
        store.write(QStringLiteral("MainLog"), QStringLiteral("S%1").arg(round), tag);
        if (!save(1, tag))
            return 2;
        store.refresh();
        store.write(keys::Setting, keys::Mes, tag);
        store.write(keys::Setting, keys::Ichi, QString::number(round % 4 + 1));
        store.write(QStringLiteral("MainLog"), QStringLiteral("O%1").arg(round), tag);
        if (!store.flush())
            return 2;
    }
    return 0;
}

int wizardProgram(Store& store, const QString& mode, int count)
{
    test::FakePrompts prompts;
    wizard::Form1 form(store, prompts);
    const SaveOne save = [&form](int n, const QString& tag) {
        form.Option_Click(n);
        for (const QString& key : test::profileKeys())
            wizardBox(form, key)->setText(test::versionValue(tag, key));
        return form.SaveProfile();
    };
    if (mode == QLatin1String("wizard"))
        return alternate(save, count);

    for (int round = 0; round < count; ++round) {
        const QString tag = QStringLiteral("w%1").arg(round);
        store.write(QStringLiteral("WizardLog"), QStringLiteral("S%1").arg(round), tag);
        if (!save(3, tag))
            return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s main|wizard|main-rounds|wizard-rounds STORE COUNT\n", argv[0]);
        return 1;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    Store store(QString::fromLocal8Bit(argv[2]));
    const int count = QByteArray(argv[3]).toInt();
    if (mode.startsWith(QLatin1String("main")))
        return mainProgram(store, mode, count);
    return wizardProgram(store, mode, count);
}
