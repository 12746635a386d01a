/*
 * Turns the condition of the settings file into an error box naming its path, or into silence.
 */
#include "StoreProblems.h"

#include "Prompts.h"

#include <QDir>
#include <QString>

namespace nuvela {

void reportUnusableStore(platform::Prompts& prompts, QWidget* parent, FileCondition condition, const QString& path)
{
    using namespace platform;
    QString text;
    switch (condition) {
    // Without this early return the text would stay empty and an ordinary start would show a blank
    // box.
    case FileCondition::Missing:
    case FileCondition::Usable:
        return;
    case FileCondition::NotAFile:
        text = QStringLiteral("設定ファイル「%1」を使用できません。");
        break;
    case FileCondition::Unreadable:
        text = QStringLiteral("設定ファイル「%1」を読み込めません。");
        break;
    }
    prompts.message(parent, text.arg(QDir::toNativeSeparators(path)), QStringLiteral("エラー"),
                    MessageIcon::Exclamation, MessageButtons::Ok, Answer::Ok);
}

} // namespace nuvela
