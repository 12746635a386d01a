#include "GlobalKeys.h"

#include "CommandLine.h"
#include "CopyTargets.h"
#include "DisplayKind.h"
#include "Prompts.h"
#include "RemoteRequests.h"
#include "Settings.h"
#include "Store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace nuvela {

namespace {

using platform::PortalGlobalShortcuts;

struct Key {
    PortalGlobalShortcuts::Shortcut shortcut;
    // The preferred key as a person reads it.
    QString shown;
    // The command line whose request the key makes.
    QStringList command;
};

const QList<Key>& keys()
{
    static const QList<Key> list{
        {{QStringLiteral("field-menu"), QStringLiteral("フィールドメニュー (選んだ項目を貼り付け)"),
          QStringLiteral("CTRL+ALT+v")},
         QStringLiteral("Ctrl+Alt+V"),
         {QStringLiteral("--menu"), QStringLiteral("--paste")}},
        {{QStringLiteral("fill-menu"), QStringLiteral("一括入力 (手順を選んで入力)"), QStringLiteral("CTRL+ALT+f")},
         QStringLiteral("Ctrl+Alt+F"),
         {QStringLiteral("--fill-menu")}},
    };
    return list;
}

const QString Recipes = QStringLiteral("キーはデスクトップのショートカットの設定で、コマンド nuvela --menu --paste と "
                                       "nuvela --fill-menu に割り当てられます。");

QString refusedText()
{
    return QStringLiteral(
               "デスクトップのキー (Ctrl+Alt+V でフィールドメニュー、Ctrl+Alt+F で一括入力) の登録は断られました。"
               "Nuvela からはもう尋ねません。") +
           Recipes;
}

QString failedText()
{
    return QStringLiteral(
               "デスクトップがキー (Ctrl+Alt+V でフィールドメニュー、Ctrl+Alt+F で一括入力) を登録できませんでした。") +
           Recipes;
}

// The keys the desktop gave no key, as a person reads them; empty when every one got its key.
QString missingText(const QList<PortalGlobalShortcuts::Bound>& bound)
{
    QStringList missing;
    for (const PortalGlobalShortcuts::Bound& key : bound) {
        if (!key.trigger.isEmpty())
            continue;
        for (const Key& known : keys()) {
            if (known.shortcut.id == key.id)
                missing.append(QStringLiteral("%1 (%2)").arg(known.shown, known.shortcut.description));
        }
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("%1 はデスクトップでほかに使われているため、Nuvela のキーになりませんでした。"
                          "デスクトップのショートカットの設定の「Nuvela」で、ほかのキーを割り当ててください。")
        .arg(missing.join(QStringLiteral("、")));
}

// The keys' group in KDE's settings: "Nuvela" for the settings file in its usual place. A copy on
// another file has a group of its own: both on one key, both would open their menus at one press;
// KDE leaves the key with the copy that took it first, and the other's can be set there.
QString sessionName(const QString& storePath)
{
    if (QFileInfo(storePath) == QFileInfo(QDir::homePath() + QStringLiteral("/.config/Nuvela.conf")))
        return QStringLiteral("Nuvela");
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(storePath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("Nuvela_") + QString::fromLatin1(hash.toHex().left(8));
}

void say(const QString& text)
{
    std::fputs(QStringLiteral("nuvela: %1\n").arg(text).toLocal8Bit().constData(), stderr);
}

} // namespace

GlobalKeys::GlobalKeys(RemoteRequests& requests, Store& store, platform::Prompts& prompts, QObject* parent)
    : QObject(parent)
    , requests_(requests)
    , store_(store)
    , prompts_(prompts)
{
    connect(&portal_, &PortalGlobalShortcuts::activated, this, &GlobalKeys::run);
}

void GlobalKeys::bind()
{
    if (!platform::isWaylandSession(platform::displayKindNow()))
        return;
    // The person said no once: asking again at every start would be a nag.
    if (Settings::fresh(store_).globalKeysTold() == refusedText())
        return;
    QList<PortalGlobalShortcuts::Shortcut> shortcuts;
    for (const Key& key : keys())
        shortcuts.append(key.shortcut);
    portal_.bind(sessionName(store_.filePath()), shortcuts,
                 [this](PortalGlobalShortcuts::Outcome outcome, const QList<PortalGlobalShortcuts::Bound>& bound) {
                     this->bound(outcome, bound);
                 });
}

void GlobalKeys::bound(PortalGlobalShortcuts::Outcome outcome, const QList<PortalGlobalShortcuts::Bound>& keys)
{
    switch (outcome) {
    case PortalGlobalShortcuts::Outcome::Unavailable:
        return;
    case PortalGlobalShortcuts::Outcome::Bound:
        tellOnce(missingText(keys));
        return;
    case PortalGlobalShortcuts::Outcome::Refused:
        tellOnce(refusedText());
        return;
    case PortalGlobalShortcuts::Outcome::Failed:
        tellOnce(failedText());
        return;
    }
}

void GlobalKeys::run(const QString& id)
{
    for (const Key& key : keys()) {
        if (key.shortcut.id != id)
            continue;
        // The very request the command line makes, so that the key and the command cannot differ.
        const auto parsed = remote::parseCommandLine(QStringList{QStringLiteral("nuvela")} + key.command,
                                                     remote::copyTargets(), QString());
        const auto* invocation = std::get_if<remote::Invocation>(&parsed);
        if (!invocation || !invocation->request)
            return;
        // Where the command would say why it did nothing, the key says it on the standard error too.
        requests_.handle(*invocation->request, [](const remote::Reply& reply) {
            if (reply.kind == remote::Reply::Failed && !reply.reason.isEmpty())
                say(reply.reason);
        });
        return;
    }
}

void GlobalKeys::tellOnce(const QString& text)
{
    if (!text.isEmpty())
        say(text);
    Settings settings = Settings::fresh(store_);
    if (settings.globalKeysTold() == text)
        return;
    // Kept first, so that a run ended with the box up does not tell it again; kept only when no save
    // of the person's is under way, whose writes are its own to make: then told again next time.
    if (!store_.hasWrites()) {
        settings.setGlobalKeysTold(text);
        store_.flush();
    }
    if (!text.isEmpty())
        prompts_.message(nullptr, text, QStringLiteral("Nuvela!"), platform::MessageIcon::Information,
                         platform::MessageButtons::Ok, platform::Answer::Ok);
}

} // namespace nuvela
