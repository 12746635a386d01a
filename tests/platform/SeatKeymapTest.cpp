#include "SeatKeymap.h"

#include <QTest>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace nuvela::platform;

namespace {

// evdev's codes of the keys in question.
constexpr uint32_t Key2 = 3;
constexpr uint32_t KeyA = 30;
constexpr uint32_t KeyY = 21;
constexpr uint32_t KeyLeftBrace = 26;
constexpr uint32_t KeySemicolon = 39;
constexpr uint32_t KeyApostrophe = 40;

// A keymap's text as a compositor sends it, from the layouts' names.
QByteArray keymapText(const char* layouts)
{
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES),
                                                                 &xkb_context_unref);
    xkb_context_include_path_append_default(context.get());
    const xkb_rule_names names{"evdev", "pc105", layouts, "", ""};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return {};
    char* text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
    QByteArray copy(text);
    std::free(text);
    return copy;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<SeatKeymap::Key>)

class SeatKeymapTest : public QObject {
    Q_OBJECT

private slots:
    void keyFor_data()
    {
        QTest::addColumn<uint32_t>("keysym");
        QTest::addColumn<int>("layout");
        QTest::addColumn<std::optional<SeatKeymap::Key>>("key");
        using Key = SeatKeymap::Key;
        QTest::newRow("a, us") << uint32_t(XKB_KEY_a) << 0 << std::optional(Key{KeyA, false});
        QTest::newRow("A, us") << uint32_t(XKB_KEY_A) << 0 << std::optional(Key{KeyA, true});
        QTest::newRow("@, us: Shift+2") << uint32_t(XKB_KEY_at) << 0 << std::optional(Key{Key2, true});
        QTest::newRow("@, jp: a key of its own")
            << uint32_t(XKB_KEY_at) << 1 << std::optional(Key{KeyLeftBrace, false});
        QTest::newRow(":, us") << uint32_t(XKB_KEY_colon) << 0 << std::optional(Key{KeySemicolon, true});
        QTest::newRow(":, jp") << uint32_t(XKB_KEY_colon) << 1 << std::optional(Key{KeyApostrophe, false});
        // A digit from the row above the letters, not the keypad's, which Num Lock would have to hold.
        QTest::newRow("1") << uint32_t(XKB_KEY_1) << 0 << std::optional(Key{Key2 - 1, false});
        QTest::newRow("keypad 1 needs Num Lock") << uint32_t(XKB_KEY_KP_1) << 0 << std::optional<Key>();
        QTest::newRow("kanji, no key") << uint32_t(0x1005c71) << 1 << std::optional<Key>();
        QTest::newRow("Caps Lock") << uint32_t(XKB_KEY_Caps_Lock) << 0 << std::optional(Key{58, false});
    }

    void altGrIsNotPressed()
    {
        // German: @ lies on AltGr+Q, which the fake input does not hold; z lies where us has y.
        const std::unique_ptr<SeatKeymap> keymap = SeatKeymap::fromText(keymapText("de"));
        QVERIFY(keymap);
        QVERIFY(!keymap->keyFor(XKB_KEY_at, 0));
        QCOMPARE(keymap->keyFor(XKB_KEY_z, 0)->code, KeyY);
    }

    void keyFor()
    {
        QFETCH(uint32_t, keysym);
        QFETCH(int, layout);
        QFETCH(std::optional<SeatKeymap::Key>, key);
        const std::unique_ptr<SeatKeymap> keymap = SeatKeymap::fromText(keymapText("us,jp"));
        QVERIFY(keymap);
        QCOMPARE(keymap->layoutCount(), 2);
        const std::optional<SeatKeymap::Key> found = keymap->keyFor(keysym, layout);
        QCOMPARE(found.has_value(), key.has_value());
        if (key) {
            QCOMPARE(found->code, key->code);
            QCOMPARE(found->shifted, key->shifted);
        }
    }

    void notAKeymap() { QVERIFY(!SeatKeymap::fromText("xkb_keymap { nonsense")); }
};

QTEST_APPLESS_MAIN(SeatKeymapTest)
#include "SeatKeymapTest.moc"
