#include "CommandLine.h"

#include "DisplayWidth.h"

#include "PasteKeys.h"

#include <QCommandLineParser>
#include <QProcess>

#include <algorithm>
#include <array>
#include <span>

namespace nuvela::remote {

namespace {

struct OptionDesign {
    QStringList names;
    QString valueName;
    QString description;
};

const std::array<OptionDesign, 17>& optionDesigns()
{
    static const std::array<OptionDesign, 17> designs{{
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("このヘルプを表示します。")},
        {{QStringLiteral("v"), QStringLiteral("version")}, {}, QStringLiteral("バージョンを表示します。")},
        {{QStringLiteral("show")}, {}, QStringLiteral("ウィンドウを表示します。")},
        {{QStringLiteral("tray")}, {}, QStringLiteral("ウィンドウをタスクトレイへ収納します。")},
        {{QStringLiteral("menu")}, {}, QStringLiteral("マウスポインタの位置にフィールドメニューを開きます。")},
        {{QStringLiteral("paste")},
         {},
         QStringLiteral("--menu と一緒に: 選んだ項目を手前にあったウィンドウへ貼り付けます。")},
        {{QStringLiteral("picker")},
         QStringLiteral("コマンド"),
         QStringLiteral("--menu、--fill-menu と一緒に: メニューの代わりに、項目を一行ずつ受けて選んだ行を出すプログラム "
                        "(fuzzel --dmenu、wofi --dmenu、bemenu など) で選びます。")},
        {{QStringLiteral("paste-keys")},
         QStringLiteral("キー"),
         QStringLiteral("貼り付けに送るキー (--paste、--fill、--fill-menu)。既定は ctrl+v、端末には shift+Insert。")},
        {{QStringLiteral("copy")},
         QStringLiteral("フィールド"),
         QStringLiteral("表示中のプロフィールのフィールドをコピーします: 設定ファイルのキー (Namae … KMail)、"
                        "自宅用プロフィールは home、勤め先用は work。")},
        {{QStringLiteral("as")},
         QStringLiteral("変換"),
         QStringLiteral("--copy と一緒に: 変換してコピーします: hiragana (ひらがな)、katakana (カタカナ)、"
                        "halfwidth-kana (半角カナ)、bank-kana (振込用カナ)、romaji (ローマ字)、fullwidth (全角)、"
                        "halfwidth (半角)、digits (数字だけ)。使えるものはフィールドの種類で決まります。"
                        "振込用カナとローマ字は名前のフリガナから作ります。")},
        {{QStringLiteral("profile")},
         QStringLiteral("プロフィール"),
         QStringLiteral("--copy、--menu、--fill、--fill-menu と一緒に: 表示中のではなく、このプロフィールの保存された"
                        "データを使います: 番号 (1〜5) か名前。")},
        {{QStringLiteral("quit")},
         {},
         QStringLiteral("動いている Nuvela を終了します (終了と同じく、必要なら保存の確認をします)。")},
        {{QStringLiteral("export-vcard")},
         QStringLiteral("プロフィール"),
         QStringLiteral("保存されたプロフィールを連絡先カード (vCard 4.0) として書き出します: 番号 (1〜5) か"
                        "名前、続けてファイル (省略すると標準出力)。")},
        {{QStringLiteral("fill")},
         QStringLiteral("手順"),
         QStringLiteral("一括入力: 手前のウィンドウのフォームに手順どおりに入力します: home (自宅)、work (勤め先)、"
                        "作った手順の名前。")},
        {{QStringLiteral("fill-menu")},
         {},
         QStringLiteral("一括入力の手順のメニューをマウスポインタの位置に開き、選んだ手順で手前にあったウィンドウに"
                        "入力します。")},
        {{QStringLiteral("fill-setup")}, {}, QStringLiteral("一括入力の手順の設定を開きます。")},
        {{QStringLiteral("list-fills")}, {}, QStringLiteral("一括入力の手順の名前を一行に一つずつ表示します。")},
    }};
    return designs;
}

QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString helpText()
{
    QString text = QStringLiteral("使い方: nuvela [オプション]\n"
                                  "個人データの各フィールドをクリップボードへコピーする、フォーム入力の手助けです。\n"
                                  "同じ設定ファイルで動いている Nuvela があれば、その Nuvela に頼みます。\n\n"
                                  "オプション:\n");
    QStringList lefts;
    int column = 0;
    for (const OptionDesign& design : optionDesigns()) {
        QStringList names;
        for (const QString& name : design.names)
            names.append(dashed(name));
        QString left = names.join(QStringLiteral(", "));
        if (!design.valueName.isEmpty())
            left += QStringLiteral(" <") + design.valueName + QLatin1Char('>');
        lefts.append(left);
        column = std::max(column, japanese::displayWidth(left));
    }
    // The descriptions line up in a terminal, where each Japanese character takes two columns.
    for (qsizetype i = 0; i < lefts.size(); ++i) {
        const QString padding(column - japanese::displayWidth(lefts[i]) + 1, QLatin1Char(' '));
        text += QStringLiteral("  ") + lefts[i] + padding + optionDesigns()[i].description + QLatin1Char('\n');
    }
    text += QStringLiteral("\nデスクトップのキー: Wayland のセッションで、デスクトップのポータルがグローバルショートカットを"
                           "受け付けるとき (KDE Plasma) は、動いている Nuvela が Ctrl+Alt+V を nuvela --menu --paste に、"
                           "Ctrl+Alt+F を nuvela --fill-menu に登録します (キーはデスクトップのショートカットの設定の"
                           "「Nuvela」で変えられます)。ほかのデスクトップでは何も登録しないので、デスクトップの"
                           "ショートカットの設定でこれらのコマンドにキーを割り当ててください。\n");
    text += QStringLiteral("\n終了ステータス: 0 完了、1 実行できなかった (画面がない、パスワードが違うなど)、"
                           "2 使い方の誤り\n");
    return text;
}

Answer usageError(const QString& what)
{
    return {UsageError, QStringLiteral("nuvela: ") + what + QStringLiteral(" (使い方は nuvela --help)\n"), true};
}

QString namesOf(std::span<const japanese::Conversion> conversions)
{
    QStringList names;
    for (japanese::Conversion conversion : conversions)
        names.append(japanese::nameOf(conversion));
    return names.join(QStringLiteral(", "));
}

} // namespace

std::variant<Invocation, Answer> parseCommandLine(const QStringList& arguments, const QList<CopyTarget>& targets,
                                                  const QString& version)
{
    QCommandLineParser parser;
    for (const OptionDesign& design : optionDesigns())
        parser.addOption(QCommandLineOption(design.names, design.description, design.valueName));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("不明なオプションです: ") + dashed(unknown.first()));
        // The one other failure: an option that takes a value came last, without it.
        return usageError(arguments.last() + QStringLiteral(" には値が必要です"));
    }
    if (parser.isSet(QStringLiteral("help")))
        return Answer{Done, helpText(), false};
    if (parser.isSet(QStringLiteral("version")))
        return Answer{Done, QStringLiteral("nuvela ") + version + QLatin1Char('\n'), false};
    for (const QString& valued : {QStringLiteral("copy"), QStringLiteral("paste-keys"), QStringLiteral("as"),
                                  QStringLiteral("picker"), QStringLiteral("export-vcard"), QStringLiteral("fill"),
                                  QStringLiteral("profile")}) {
        if (parser.values(valued).size() > 1)
            return usageError(dashed(valued) + QStringLiteral(" は一度だけ指定できます"));
    }
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("export-vcard"))) {
        // A card is written apart from every other request.
        for (const QString& other : parser.optionNames()) {
            if (other != u"export-vcard")
                return usageError(QStringLiteral("--export-vcard は他のオプションと一緒には使えません"));
        }
        if (positional.size() > 1)
            return usageError(QStringLiteral("余分な引数です: ") + positional[1]);
        return Invocation{std::nullopt, Invocation::VCardExport{parser.value(QStringLiteral("export-vcard")),
                                                                positional.value(0)}};
    }
    if (!positional.isEmpty())
        return usageError(QStringLiteral("余分な引数です: ") + positional.first());

    std::optional<Request> request;
    int actions = 0;
    const std::array<std::pair<QString, Action>, 8> actionOptions{{
        {QStringLiteral("show"), Action::Show},
        {QStringLiteral("tray"), Action::Tray},
        {QStringLiteral("menu"), Action::Menu},
        {QStringLiteral("copy"), Action::Copy},
        {QStringLiteral("fill"), Action::Fill},
        {QStringLiteral("fill-menu"), Action::FillMenu},
        {QStringLiteral("fill-setup"), Action::FillSetup},
        {QStringLiteral("quit"), Action::Quit},
    }};
    for (const auto& [name, action] : actionOptions) {
        if (parser.isSet(name)) {
            ++actions;
            request = Request{action, {}, {}, false, {}, {}};
        }
    }
    const bool listFills = parser.isSet(QStringLiteral("list-fills"));
    if (actions + (listFills ? 1 : 0) > 1)
        return usageError(QStringLiteral("--show、--tray、--menu、--copy、--fill、--fill-menu、--fill-setup、"
                                         "--quit、--list-fills のうち一つだけを指定してください"));
    if (listFills)
        return Invocation{std::nullopt, std::nullopt, true};

    const bool fill = request && (request->action == Action::Fill || request->action == Action::FillMenu);
    const bool paste = parser.isSet(QStringLiteral("paste"));
    if (paste && !(request && request->action == Action::Menu))
        return usageError(QStringLiteral("--paste は --menu と一緒に使います"));
    if (parser.isSet(QStringLiteral("paste-keys")) && !paste && !fill)
        return usageError(QStringLiteral("--paste-keys は --paste、--fill、--fill-menu と一緒に使います"));
    if (paste || fill) {
        request->paste = true;
        request->pasteKeys = parser.isSet(QStringLiteral("paste-keys")) ? parser.value(QStringLiteral("paste-keys"))
                                                                        : platform::DefaultPasteKeys;
        if (!platform::parsePasteKeys(request->pasteKeys))
            return usageError(QStringLiteral("貼り付けのキーが分かりません: ") + request->pasteKeys +
                              QStringLiteral("。例: ctrl+v、shift+Insert"));
    }

    if (parser.isSet(QStringLiteral("picker"))) {
        if (!(request && (request->action == Action::Menu || request->action == Action::FillMenu)))
            return usageError(QStringLiteral("--picker は --menu か --fill-menu と一緒に使います"));
        request->picker = parser.value(QStringLiteral("picker"));
        if (QProcess::splitCommand(request->picker).isEmpty())
            return usageError(QStringLiteral("--picker にはコマンドが必要です"));
        if (encode(*request).size() > MaxLineLength)
            return usageError(QStringLiteral("--picker のコマンドが長すぎます"));
    }

    if (request && request->action == Action::Fill) {
        request->sequence = parser.value(QStringLiteral("fill"));
        if (request->sequence.isEmpty())
            return usageError(QStringLiteral("--fill には手順の名前が必要です"));
        if (encode(*request).size() > MaxLineLength)
            return usageError(QStringLiteral("--fill の手順の名前が長すぎます"));
    }

    const bool converted = parser.isSet(QStringLiteral("as"));
    if (converted && !(request && request->action == Action::Copy))
        return usageError(QStringLiteral("--as は --copy と一緒に使います"));
    if (request && request->action == Action::Copy) {
        request->field = parser.value(QStringLiteral("copy"));
        const auto target = std::find_if(targets.begin(), targets.end(),
                                         [&](const CopyTarget& candidate) { return candidate.name == request->field; });
        if (target == targets.end()) {
            QStringList names;
            for (const CopyTarget& candidate : targets)
                names.append(candidate.name);
            return Answer{UsageError,
                          QStringLiteral("nuvela: 不明なフィールドです: ") + request->field +
                              QStringLiteral("。使えるのは ") + names.join(QStringLiteral(", ")) + QStringLiteral("\n"),
                          true};
        }
        if (converted) {
            const QString name = parser.value(QStringLiteral("as"));
            request->conversion = japanese::conversionNamed(name);
            if (!request->conversion)
                return usageError(QStringLiteral("不明な変換です: ") + name + QStringLiteral("。使えるのは ") +
                                  namesOf(japanese::allConversions));
            if (!japanese::offers(target->kind, *request->conversion))
                return usageError(request->field + QStringLiteral(" には ") + name +
                                  QStringLiteral(" は使えません。使えるのは ") +
                                  namesOf(japanese::conversionsFor(target->kind)));
        }
    }
    const QString profile = parser.value(QStringLiteral("profile"));
    if (parser.isSet(QStringLiteral("profile"))) {
        if (!request || !takesProfile(request->action))
            return usageError(QStringLiteral("--profile は --copy、--menu、--fill、--fill-menu と一緒に使います"));
        if (profile.isEmpty())
            return usageError(QStringLiteral("--profile にはプロフィールの番号か名前が必要です"));
    }
    return Invocation{request, std::nullopt, false, profile};
}

} // namespace nuvela::remote
