#include "CommandLine.h"
#include "DisplayWidth.h"

#include <QRegularExpression>
#include <QSet>
#include "CopyTargets.h"

#include <QTest>

using namespace nuvela::remote;

namespace {

using nuvela::japanese::Conversion;
using nuvela::japanese::FieldKind;

const QList<CopyTarget> Targets{{"Furigana", FieldKind::NameOrReading},
                                {"JTel", FieldKind::Number},
                                {"JMail", FieldKind::Other},
                                {"home", FieldKind::Other}};
const QString TargetNames = QStringLiteral("Furigana, JTel, JMail, home");
const QString Version = QStringLiteral("9.9");

std::variant<Invocation, Answer> parse(const QStringList& arguments)
{
    return parseCommandLine(QStringList{"nuvela"} + arguments, Targets, Version);
}

// The request the arguments make; none, the usage error said, when they make none.
std::optional<Request> requestOf(const QStringList& arguments)
{
    const auto parsed = parse(arguments);
    if (const Answer* answer = std::get_if<Answer>(&parsed)) {
        qWarning("%s", qPrintable(answer->text));
        return std::nullopt;
    }
    return std::get<Invocation>(parsed).request;
}

} // namespace

Q_DECLARE_METATYPE(nuvela::remote::Action)
Q_DECLARE_METATYPE(std::optional<nuvela::japanese::Conversion>)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void requests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("pasteKeys");
        QTest::addColumn<std::optional<Conversion>>("conversion");
        QTest::newRow("show") << QStringList{"--show"} << Action::Show << "" << false << ""
                              << std::optional<Conversion>();
        QTest::newRow("tray") << QStringList{"--tray"} << Action::Tray << "" << false << ""
                              << std::optional<Conversion>();
        QTest::newRow("menu") << QStringList{"--menu"} << Action::Menu << "" << false << ""
                              << std::optional<Conversion>();
        QTest::newRow("menu, paste with ctrl+v") << QStringList{"--menu", "--paste"} << Action::Menu << "" << true
                                                 << "ctrl+v" << std::optional<Conversion>();
        QTest::newRow("paste keys for terminals")
            << QStringList{"--paste", "--paste-keys", "shift+Insert", "--menu"} << Action::Menu << "" << true
            << "shift+Insert" << std::optional<Conversion>();
        QTest::newRow("paste keys given with =")
            << QStringList{"--menu", "--paste", "--paste-keys=Ctrl+Shift+v"} << Action::Menu << "" << true
            << "Ctrl+Shift+v" << std::optional<Conversion>();
        QTest::newRow("copy a field") << QStringList{"--copy", "JMail"} << Action::Copy << "JMail" << false << ""
                                      << std::optional<Conversion>();
        QTest::newRow("copy the home block")
            << QStringList{"--copy=home"} << Action::Copy << "home" << false << "" << std::optional<Conversion>();
        QTest::newRow("a reading in hiragana") << QStringList{"--copy", "Furigana", "--as", "hiragana"} << Action::Copy
                                               << "Furigana" << false << "" << std::optional(Conversion::Hiragana);
        QTest::newRow("a number, digits only") << QStringList{"--as=digits", "--copy", "JTel"} << Action::Copy << "JTel"
                                               << false << "" << std::optional(Conversion::Digits);
        QTest::newRow("a reading as bank kana")
            << QStringList{"--copy", "Furigana", "--as", "bank-kana"} << Action::Copy << "Furigana" << false << ""
            << std::optional(Conversion::BankKana);
        QTest::newRow("a reading in romaji") << QStringList{"--copy=Furigana", "--as=romaji"} << Action::Copy
                                             << "Furigana" << false << "" << std::optional(Conversion::Romaji);
        QTest::newRow("a block in full width") << QStringList{"--copy", "home", "--as", "fullwidth"} << Action::Copy
                                               << "home" << false << "" << std::optional(Conversion::Fullwidth);
        QTest::newRow("fill setup") << QStringList{"--fill-setup"} << Action::FillSetup << "" << false << ""
                                    << std::optional<Conversion>();
    }

    void fills_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("pasteKeys");
        QTest::newRow("home") << QStringList{"--fill", "home"} << Action::Fill << "home" << "ctrl+v";
        QTest::newRow("a name of one's own") << QStringList{"--fill=会員 登録"} << Action::Fill << "会員 登録"
                                             << "ctrl+v";
        QTest::newRow("for a terminal") << QStringList{"--fill", "work", "--paste-keys", "shift+Insert"}
                                        << Action::Fill << "work" << "shift+Insert";
        QTest::newRow("menu") << QStringList{"--fill-menu"} << Action::FillMenu << "" << "ctrl+v";
        QTest::newRow("menu with keys") << QStringList{"--paste-keys=shift+Insert", "--fill-menu"}
                                        << Action::FillMenu << "" << "shift+Insert";
    }

    void fills()
    {
        QFETCH(QStringList, arguments);
        const std::optional<Request> request = requestOf(arguments);
        QVERIFY(request);
        QTEST(request->action, "action");
        QTEST(request->sequence, "sequence");
        QTEST(request->pasteKeys, "pasteKeys");
        QVERIFY(request->paste);
        QVERIFY(!std::get<Invocation>(parse(arguments)).listFills);
    }

    void listFillsAsksNothingOfTheRunningCopy()
    {
        const auto parsed = parse({"--list-fills"});
        QVERIFY(std::holds_alternative<Invocation>(parsed));
        QVERIFY(std::get<Invocation>(parsed).listFills);
        QVERIFY(!std::get<Invocation>(parsed).request);
    }

    void requests()
    {
        QFETCH(QStringList, arguments);
        const std::optional<Request> request = requestOf(arguments);
        QVERIFY(request);
        QTEST(request->action, "action");
        QTEST(request->field, "field");
        QTEST(request->paste, "paste");
        QTEST(request->pasteKeys, "pasteKeys");
        QTEST(request->conversion, "conversion");
    }

    void pickers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("paste");
        QTest::newRow("a picker") << QStringList{"--menu", "--picker", "fuzzel --dmenu"} << "fuzzel --dmenu" << false;
        QTest::newRow("a picker, pasted") << QStringList{"--picker=wofi --dmenu", "--menu", "--paste"}
                                          << "wofi --dmenu" << true;
        QTest::newRow("the menu of its own") << QStringList{"--menu"} << "" << false;
        QTest::newRow("a fill chosen in a picker") << QStringList{"--fill-menu", "--picker", "bemenu"} << "bemenu"
                                                   << true;
    }

    void pickers()
    {
        QFETCH(QStringList, arguments);
        const std::optional<Request> request = requestOf(arguments);
        QVERIFY(request);
        QTEST(request->picker, "picker");
        QTEST(request->paste, "paste");
        // What the running copy gets is what was asked.
        QCOMPARE(decode(encode(*request)), request);
    }

    void plainStartHasNoRequest()
    {
        const auto parsed = parse({});
        QVERIFY(std::holds_alternative<Invocation>(parsed));
        QVERIFY(!std::get<Invocation>(parsed).request);
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--help") << "--help"
                                << "--copy <フィールド>";
        QTest::newRow("-h") << "-h"
                            << "使い方: nuvela";
        QTest::newRow("--version") << "--version"
                                   << "nuvela 9.9\n";
        QTest::newRow("-v") << "-v"
                            << "nuvela 9.9\n";
    }

    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        // Help and version win over anything else on the line, as in every other program.
        const auto parsed = parse({option, "--copy", "JMail"});
        QVERIFY(std::holds_alternative<Answer>(parsed));
        const Answer& answer = std::get<Answer>(parsed);
        QCOMPARE(answer.status, Done);
        QVERIFY(!answer.toStandardError);
        QVERIFY2(answer.text.contains(expected), qPrintable(answer.text));
    }

    void helpNamesEveryOption()
    {
        const QString help = std::get<Answer>(parse({"--help"})).text;
        for (const char* option :
             {"--help", "--version", "--show", "--tray", "--menu", "--paste", "--paste-keys", "--picker", "--copy",
              "--export-vcard", "--fill", "--fill-menu", "--fill-setup", "--list-fills"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        for (const Conversion conversion : nuvela::japanese::allConversions)
            QVERIFY2(help.contains(nuvela::japanese::nameOf(conversion)),
                     qPrintable(nuvela::japanese::nameOf(conversion)));
    }

    void helpDescriptionsLineUpInATerminal()
    {
        const QString help = std::get<Answer>(parse({"--help"})).text;
        QSet<int> columns;
        for (const QString& line : help.split(u'\n')) {
            // An option's line: its names, the value's name (Japanese: two columns a character), spaces.
            static const QRegularExpression optionLine(QStringLiteral("^(  -[^\\s,]+(?:, -[^\\s,]+)?(?: <[^>]+>)? +)\\S"));
            if (const QRegularExpressionMatch match = optionLine.match(line); match.hasMatch())
                columns.insert(nuvela::japanese::displayWidth(match.captured(1)));
        }
        QCOMPARE(columns.size(), 1);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "--frobnicate";
        QTest::newRow("unknown short option") << QStringList{"-x"} << "-x";
        QTest::newRow("copy without its field") << QStringList{"--copy"} << "--copy";
        QTest::newRow("paste keys without keys") << QStringList{"--menu", "--paste", "--paste-keys"} << "--paste-keys";
        QTest::newRow("a word that is no option") << QStringList{"JMail"} << "JMail";
        QTest::newRow("two requests") << QStringList{"--show", "--menu"} << "--show";
        QTest::newRow("copy twice") << QStringList{"--copy", "JMail", "--copy", "KMail"} << "--copy";
        QTest::newRow("paste without menu") << QStringList{"--paste"} << "--paste";
        QTest::newRow("paste with copy") << QStringList{"--copy", "JMail", "--paste"} << "--paste";
        QTest::newRow("paste keys without paste") << QStringList{"--menu", "--paste-keys", "ctrl+v"} << "--paste-keys";
        QTest::newRow("paste keys of no key")
            << QStringList{"--menu", "--paste", "--paste-keys", "ctrl+NoSuchKey"} << "ctrl+NoSuchKey";
        QTest::newRow("romaji of a telephone number") << QStringList{"--copy", "JTel", "--as", "romaji"} << "romaji";
        QTest::newRow("bank kana of an e-mail address")
            << QStringList{"--copy", "JMail", "--as", "bank-kana"} << "bank-kana";
        QTest::newRow("paste keys of no modifier")
            << QStringList{"--menu", "--paste", "--paste-keys", "hyper+v"} << "hyper+v";
        QTest::newRow("picker without menu") << QStringList{"--picker", "bemenu"} << "--picker";
        QTest::newRow("picker with copy") << QStringList{"--copy", "JMail", "--picker", "bemenu"} << "--picker";
        QTest::newRow("picker of no command") << QStringList{"--menu", "--picker", "  "} << "--picker";
        QTest::newRow("picker without its command") << QStringList{"--menu", "--picker"} << "--picker";
        QTest::newRow("two pickers") << QStringList{"--menu", "--picker", "a", "--picker", "b"} << "--picker";
        QTest::newRow("picker too long for the channel")
            << QStringList{"--menu", "--picker", "fuzzel " + QString(400, QChar(0x3042))} << "--picker";
        QTest::newRow("profile without a request") << QStringList{"--profile", "2"} << "--profile";
        QTest::newRow("profile for the window") << QStringList{"--show", "--profile", "2"} << "--profile";
        QTest::newRow("profile of nothing") << QStringList{"--copy", "JMail", "--profile="} << "--profile";
        QTest::newRow("quit and copy") << QStringList{"--quit", "--copy", "JMail"} << "--quit";
        QTest::newRow("export with another request") << QStringList{"--export-vcard", "1", "--show"}
                                                     << "--export-vcard";
        QTest::newRow("export to two files") << QStringList{"--export-vcard", "1", "a.vcf", "b.vcf"} << "b.vcf";
        QTest::newRow("fill without a name") << QStringList{"--fill"} << "--fill";
        QTest::newRow("fill of the empty name") << QStringList{"--fill="} << "--fill";
        QTest::newRow("fill twice") << QStringList{"--fill", "home", "--fill", "work"} << "--fill";
        QTest::newRow("fill and copy") << QStringList{"--fill", "home", "--copy", "JMail"} << "--fill";
        QTest::newRow("fill with paste") << QStringList{"--fill", "home", "--paste"} << "--paste";
        QTest::newRow("fill menu and list") << QStringList{"--fill-menu", "--list-fills"} << "--list-fills";
        QTest::newRow("paste keys with fill setup") << QStringList{"--fill-setup", "--paste-keys", "ctrl+v"}
                                                    << "--paste-keys";
        QTest::newRow("fill with bad keys") << QStringList{"--fill", "home", "--paste-keys", "ctrl+NoSuchKey"}
                                            << "ctrl+NoSuchKey";
    }

    void profileForRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("profile");
        QTest::newRow("copy by title") << QStringList{"--copy", "JMail", "--profile", "仕事"} << "仕事";
        QTest::newRow("menu by position") << QStringList{"--profile=2", "--menu", "--paste"} << "2";
        QTest::newRow("fill") << QStringList{"--fill", "home", "--profile", "5"} << "5";
        QTest::newRow("fill menu") << QStringList{"--fill-menu", "--profile", "1"} << "1";
    }

    void profileForRequests()
    {
        QFETCH(QStringList, arguments);
        const auto parsed = parse(arguments);
        QVERIFY(std::holds_alternative<Invocation>(parsed));
        QTEST(std::get<Invocation>(parsed).profile, "profile");
    }

    void quitIsARequest()
    {
        const auto parsed = parse({"--quit"});
        QVERIFY(std::holds_alternative<Invocation>(parsed));
        QCOMPARE(std::get<Invocation>(parsed).request->action, Action::Quit);
    }

    void vCardExport_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("file");
        QTest::newRow("to the standard output") << QStringList{"--export-vcard", "2"} << "2" << "";
        QTest::newRow("by title, to a file") << QStringList{"--export-vcard=仕事", "card.vcf"} << "仕事" << "card.vcf";
    }

    void vCardExport()
    {
        QFETCH(QStringList, arguments);
        const auto parsed = parse(arguments);
        QVERIFY(std::holds_alternative<Invocation>(parsed));
        const Invocation& invocation = std::get<Invocation>(parsed);
        QVERIFY(!invocation.request);
        QVERIFY(invocation.vCardExport);
        QTEST(invocation.vCardExport->profile, "profile");
        QTEST(invocation.vCardExport->file, "file");
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const auto parsed = parse(arguments);
        QVERIFY(std::holds_alternative<Answer>(parsed));
        const Answer& answer = std::get<Answer>(parsed);
        QCOMPARE(answer.status, UsageError);
        QVERIFY(answer.toStandardError);
        QVERIFY2(answer.text.contains(named), qPrintable(answer.text));
        QCOMPARE(answer.text.count(QLatin1Char('\n')), 1);
    }

    void unknownFieldNamesTheValidOnes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("no such key") << "Nothing";
        // Store keys are exact: case counts.
        QTest::newRow("other case") << "jmail";
        QTest::newRow("empty") << "";
    }

    void unknownFieldNamesTheValidOnes()
    {
        QFETCH(QString, field);
        const auto parsed = parse({"--copy", field});
        QVERIFY(std::holds_alternative<Answer>(parsed));
        const Answer& answer = std::get<Answer>(parsed);
        QCOMPARE(answer.status, UsageError);
        QVERIFY(answer.toStandardError);
        QCOMPARE(answer.text.count(QLatin1Char('\n')), 1);
        QVERIFY2(answer.text.contains(QStringLiteral("不明なフィールドです: ") + field), qPrintable(answer.text));
        QVERIFY2(answer.text.contains(TargetNames), qPrintable(answer.text));
    }

    void copyTargetsAreTheStoreKeysAndTheBlocks()
    {
        const QList<CopyTarget> targets = copyTargets();
        QCOMPARE(targets.size(), 21);
        QCOMPARE(targets.first().name, QStringLiteral("Namae"));
        QCOMPARE(targets.first().kind, FieldKind::NameOrReading);
        QCOMPARE(targets[8].name, QStringLiteral("JTel"));
        QCOMPARE(targets[8].kind, FieldKind::Number);
        QCOMPARE(targets[18].name, QStringLiteral("KMail"));
        QCOMPARE(targets[19].name, QStringLiteral("home"));
        QCOMPARE(targets[20].name, QStringLiteral("work"));
        QCOMPARE(targets[20].kind, FieldKind::Other);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
