#include "CardImport.h"

#include "ContactProfile.h"
#include "Prompts.h"
#include "VCardReader.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace nuvela::wizard {

namespace {

// Far more than any address book's export of one person; a larger file is not read at all.
constexpr qint64 MaxCardFileSize = 16 * 1024 * 1024;

const QString ImportTitle = QStringLiteral("連絡先カードの読み込み");

std::optional<QString> droppedCardFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl& url : data->urls()) {
        const QString suffix = QFileInfo(url.fileName()).suffix().toLower();
        if (url.isLocalFile() && (suffix == u"vcf" || suffix == u"vcard"))
            return url.toLocalFile();
    }
    return std::nullopt;
}

void tell(platform::Prompts& prompts, QWidget* parent, const QString& text)
{
    prompts.message(parent, text, ImportTitle, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok,
                    platform::Answer::Ok);
}

} // namespace

std::optional<Profile> profileFromCardFile(const QString& path, platform::Prompts& prompts, QWidget* parent)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        tell(prompts, parent, QStringLiteral("%1 を開けませんでした。").arg(path));
        return std::nullopt;
    }
    if (file.size() > MaxCardFileSize) {
        tell(prompts, parent, QStringLiteral("%1 は連絡先カードにしては大きすぎるため、読み込みませんでした。").arg(path));
        return std::nullopt;
    }
    const contacts::VCardFile cards = contacts::readVCards(file.read(MaxCardFileSize));
    if (!cards.problems.isEmpty())
        tell(prompts, parent,
             QStringLiteral("%1 の一部を読めませんでした。\n\n%2").arg(path, cards.problems.join(u'\n')));
    if (cards.cards.isEmpty())
        return std::nullopt;
    qsizetype chosen = 0;
    if (cards.cards.size() > 1) {
        QStringList titles;
        for (const contacts::VCard& card : cards.cards)
            titles.append(QStringLiteral("%1. %2").arg(titles.size() + 1).arg(contacts::cardTitle(card)));
        chosen = prompts.choose(parent, QStringLiteral("どのカードを読み込みますか?"), ImportTitle, titles);
        if (chosen < 0)
            return std::nullopt;
    }
    return contacts::profileFromCard(cards.cards[chosen]);
}

CardDropTarget::CardDropTarget(QWidget* window, std::function<void(const QString&)> dropped)
    : QObject(window)
    , dropped_(std::move(dropped))
{
    // The boxes take dropped text themselves: a card dropped on one is the window's too.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CardDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (droppedCardFile(enter->mimeData())) {
            enter->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const std::optional<QString> path = droppedCardFile(drop->mimeData())) {
            drop->acceptProposedAction();
            // From the event loop: the program the card came from waits for the drop to end, and the
            // import may ask the person first.
            QTimer::singleShot(0, this, [this, path = *path] { dropped_(path); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace nuvela::wizard
