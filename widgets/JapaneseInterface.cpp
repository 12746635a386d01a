#include "JapaneseInterface.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

namespace nuvela {

void setUpJapaneseInterface(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    // Qt's default font clips some captions at their designed widths; IPAPGothic fits them all.
    const QString japaneseFont = QStringLiteral("IPAPGothic");
    if (QFontDatabase::families().contains(japaneseFont)) {
        QApplication::setFont(QFont(japaneseFont, 9));
        QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), japaneseFont);
    }
}

} // namespace nuvela
