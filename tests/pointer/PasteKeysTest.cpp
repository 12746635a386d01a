#include "PasteKeys.h"
#include "ForegroundWindow.h"

#include <QGuiApplication>
#include <QTest>

#include <X11/keysym.h>

using namespace nuvela::pointer;

Q_DECLARE_METATYPE(nuvela::pointer::PasteKeys)

class PasteKeysTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PasteKeys>("keys");
        QTest::newRow("ctrl+v") << "ctrl+v" << PasteKeys{{XK_Control_L}, XK_v};
        QTest::newRow("Ctrl+V") << "Ctrl+V" << PasteKeys{{XK_Control_L}, XK_V};
        QTest::newRow("shift+Insert") << "shift+Insert" << PasteKeys{{XK_Shift_L}, XK_Insert};
        QTest::newRow("shift+insert") << "shift+insert" << PasteKeys{{XK_Shift_L}, XK_Insert};
        QTest::newRow("ctrl+shift+v") << "ctrl+shift+v" << PasteKeys{{XK_Control_L, XK_Shift_L}, XK_v};
        QTest::newRow("control+alt+super+v")
            << "control+alt+super+v" << PasteKeys{{XK_Control_L, XK_Alt_L, XK_Super_L}, XK_v};
        QTest::newRow("a key alone") << "Insert" << PasteKeys{{}, XK_Insert};
    }

    void parse()
    {
        QFETCH(QString, text);
        QTEST(parsePasteKeys(text).value_or(PasteKeys{}), "keys");
    }

    void noKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("modifier alone") << "ctrl+";
        QTest::newRow("unknown modifier") << "hyper+v";
        QTest::newRow("unknown key") << "ctrl+NoSuchKey";
        QTest::newRow("two keys") << "v+v";
        QTest::newRow("not ASCII") << "ctrl+あ";
    }

    void noKeys()
    {
        QFETCH(QString, text);
        QCOMPARE(parsePasteKeys(text), std::nullopt);
    }

    void noX11WindowWithoutX11()
    {
        // Offscreen stands for any session where no X11 window is in front.
        const ForegroundWindow window = ForegroundWindow::current();
        QVERIFY(!window.exists());
        QCOMPARE(window.paste(*parsePasteKeys(DefaultPasteKeys)), ForegroundWindow::Paste::NoKeystrokes);
    }
};

QTEST_MAIN(PasteKeysTest)
#include "PasteKeysTest.moc"
