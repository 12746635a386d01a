#include "HyphenVariants.h"
#include "Hyphens.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Look alike or stand near them, but are no hyphen.
const struct {
    const char* name;
    char16_t c;
} others[] = {
    {"wave dash", u'\u301C'}, {"full-width tilde", u'\uFF5E'},
    {"low line", u'_'},       {"katakana middle dot", u'\u30FB'},
    {"overline", u'\u203E'},  {"box drawing horizontal", u'\u2500'},
    {"digit zero", u'0'},     {"space", u' '},
};

} // namespace

class HyphensTest : public QObject {
    Q_OBJECT

private slots:
    void isHyphen_data();
    void isHyphen();
    void plainHyphens_data();
    void plainHyphens();
};

void HyphensTest::isHyphen_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("hyphen");
    for (const auto& h : nuvela::test::HyphenVariants)
        QTest::addRow("%s", h.name) << QChar(h.c) << true;
    for (const auto& o : others)
        QTest::addRow("%s", o.name) << QChar(o.c) << false;
}

void HyphensTest::isHyphen()
{
    QFETCH(QChar, c);
    QFETCH(bool, hyphen);
    QCOMPARE(nuvela::japanese::isHyphen(c), hyphen);
}

void HyphensTest::plainHyphens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("everywhere");
    QTest::addColumn<QString>("betweenDigits");

    for (const auto& h : nuvela::test::HyphenVariants) {
        const QString number = u"03"_s + QChar(h.c) + u"1234"_s + QChar(h.c) + u"5678"_s;
        QTest::addRow("telephone, %s", h.name) << number << u"03-1234-5678"_s << u"03-1234-5678"_s;
    }
    QTest::newRow("full-width digits") << u"０３ー１２３４"_s << u"０３-１２３４"_s << u"０３-１２３４"_s;
    QTest::newRow("mixed variants") << u"03\u2212"
                                       "1234\u2013"
                                       "5678"_s
                                    << u"03-1234-5678"_s << u"03-1234-5678"_s;
    QTest::newRow("a long vowel is a letter") << u"コーポ１０１"_s << u"コ-ポ１０１"_s << u"コーポ１０１"_s;
    QTest::newRow("after a digit, before a letter") << u"101ーA"_s << u"101-A"_s << u"101ーA"_s;
    QTest::newRow("at the ends") << u"ー1ー"_s << u"-1-"_s << u"ー1ー"_s;
    QTest::newRow("two between digits") << u"1ーー2"_s << u"1--2"_s << u"1ーー2"_s;
    QTest::newRow("no hyphen") << u"山田"_s << u"山田"_s << u"山田"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void HyphensTest::plainHyphens()
{
    QFETCH(QString, text);
    QFETCH(QString, everywhere);
    QFETCH(QString, betweenDigits);
    QCOMPARE(nuvela::japanese::withPlainHyphens(text), everywhere);
    QCOMPARE(nuvela::japanese::withPlainHyphensBetweenDigits(text), betweenDigits);
}

QTEST_GUILESS_MAIN(HyphensTest)
#include "HyphensTest.moc"
