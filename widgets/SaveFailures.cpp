/*
 * Shows a one-button error box for a failed save; both public functions pass their own sentence to
 * one helper, so title, icon and button stay alike.
 */
#include "SaveFailures.h"

#include "Prompts.h"

#include <QString>

namespace nuvela {

using namespace platform;

namespace {

void reportError(Prompts& prompts, QWidget* parent, const QString& text)
{
    prompts.message(parent, text, QStringLiteral("エラー"), MessageIcon::Exclamation, MessageButtons::Ok, Answer::Ok);
}

} // namespace

void reportProfileNotSaved(Prompts& prompts, QWidget* parent)
{
    reportError(prompts, parent, QStringLiteral("データを保存できませんでした。"));
}

void reportSettingsNotSaved(Prompts& prompts, QWidget* parent)
{
    reportError(prompts, parent, QStringLiteral("設定を保存できませんでした。"));
}

} // namespace nuvela
