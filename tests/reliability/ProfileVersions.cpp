/*
 * Builds recognisable profile texts and checks a store file against them. versionValue() derives
 * each text from a tag and a key alone, so checkCompleteVersions() can recompute what a save with
 * that tag wrote and compare it. The check works on a scratch copy and stops at the first problem,
 * which it returns as text.
 */
#include "ProfileVersions.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace nuvela::test {

const QStringList& profileKeys()
{
    static const QStringList keys{
        QStringLiteral("Namae"),   QStringLiteral("Namae2"), QStringLiteral("Furigana"), QStringLiteral("Furigana2"),
        QStringLiteral("Nname"),   QStringLiteral("JYubin"), QStringLiteral("JJusho1"),  QStringLiteral("JJusho2"),
        QStringLiteral("JTel"),    QStringLiteral("JKTel"),  QStringLiteral("JMail"),    QStringLiteral("JHP"),
        QStringLiteral("Jiyuu"),   QStringLiteral("KName"),  QStringLiteral("KYubin"),   QStringLiteral("KJusho1"),
        QStringLiteral("KJusho2"), QStringLiteral("KTel"),   QStringLiteral("KMail"),
    };
    return keys;
}

QString versionValue(const QString& tag, const QString& key)
{
    // A tag's length decides the value's length: "A" short, "BB" long, round tags in between.
    const int padding = 40 + 1500 * int(tag.size() - 1);
    // "A" gets 40 fill characters, "BB" 1540 and "m10" 3040. The comma, the quotes and the
    // non-ASCII text need quoting or escaping in an INI file, so comparing values also covers that
    // round trip.
    return tag + QLatin1Char(':') + key + QLatin1Char(':') + QString(padding, QLatin1Char('x')) +
           QStringLiteral(" 東京都, \"quoted\" @end");
}

QString checkCompleteVersions(const QString& path, const QStringList& tags)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("the store file is gone");
    // A private copy, so that QSettings' per-process cache of the real path plays no part.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("view.conf"));
    if (!QFile::copy(path, copy))
        return QStringLiteral("the store file cannot be read");
    QSettings settings(copy, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("the store file does not parse");
    for (int n = 0; n < 5; ++n) {
        const QString section = QStringLiteral("Data%1").arg(n);
        if (!settings.childGroups().contains(section))
            return section + QStringLiteral(" is gone");
        settings.beginGroup(section);
        const QStringList present = settings.childKeys();
        QString found;
        for (const QString& tag : tags) {
            // All keys must match the same tag: a section with some keys from "A" and the rest
            // from "BB" fails for both and leaves found empty. A missing key reads as an empty
            // string and fails too.
            bool all = true;
            for (const QString& key : profileKeys())
                all = all && settings.value(key).toString() == versionValue(tag, key);
            if (all)
                found = tag;
        }
        settings.endGroup();
        // A surplus key would go unnoticed in the comparison above, so the number of keys must
        // match as well.
        if (present.size() != profileKeys().size())
            return section + QStringLiteral(" holds %1 keys").arg(present.size());
        if (found.isEmpty())
            return section + QStringLiteral(" holds no single complete version");
    }
    return QString();
}

} // namespace nuvela::test
