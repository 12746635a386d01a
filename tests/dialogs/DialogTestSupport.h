#pragma once

#include "main/dialogs/Form2.h"
#include "main/dialogs/Form3.h"
#include "store/StoreKeys.h"
#include "tests/support/MainWindowFixture.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

namespace nuvela::test {

// The options dialog as the person opens it: by the main window's button.
inline Form2* openOptions(Form1& form)
{
    QTest::mouseClick(form.Command9, Qt::LeftButton);
    return qobject_cast<Form2*>(form.Form2.data());
}

inline Form3* openTitles(Form1& form, Form2& options)
{
    QTest::mouseClick(options.Command3, Qt::LeftButton);
    return qobject_cast<Form3*>(form.Form3.data());
}

// The store file byte for byte, to show that nothing at all was written.
inline QByteArray fileBytes(const TemporaryStore& store)
{
    QFile file(store.path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// "Key=Value" pairs written into the options section before the program starts.
inline void writeSettings(TemporaryStore& store, const QStringList& pairs)
{
    for (const QString& pair : pairs)
        store.writeFile(keys::Setting, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
}

// The whole options section of the file as sorted "Key=Value" pairs.
inline QStringList settingsInFile(const TemporaryStore& store)
{
    QStringList pairs;
    for (const QString& key : store.fileKeys(keys::Setting))
        pairs << key + QLatin1Char('=') + store.fileValue(keys::Setting, key);
    pairs.sort();
    return pairs;
}

// How many error boxes with this text were shown, each with the title, icon and button of an error.
inline int errorsShown(const FakePrompts& prompts, const QString& text)
{
    int count = 0;
    for (const auto& shown : prompts.shown()) {
        count += !shown.isInput && shown.text == text && shown.title == QStringLiteral("エラー") &&
                 shown.icon == platform::MessageIcon::Exclamation && shown.buttons == platform::MessageButtons::Ok;
    }
    return count;
}

} // namespace nuvela::test
