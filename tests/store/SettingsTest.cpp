#include "Settings.h"
#include "Profile.h"
#include "Store.h"
#include "TemporaryStore.h"

#include <QTest>

using nuvela::ProfileField;
using nuvela::Settings;
using nuvela::test::TemporaryStore;

// The typed settings read each option by its own rule, from the file as another program or a hand
// edit left it; a profile is read and written whole.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void neverWrittenReadsTheDefaults();
    void readingRules_data();
    void readingRules();
    void writtenValuesAreTheFileFormat();
    void profileRoundTripsThroughTheFile();
    void storeKeysNameEveryFieldOnce();
};

void SettingsTest::neverWrittenReadsTheDefaults()
{
    TemporaryStore t;
    const Settings settings = Settings::fresh(t.store());
    QCOMPARE(settings.corner(), 1);
    QVERIFY(settings.alwaysOnTop());
    QVERIFY(!settings.startsInTray());
    QVERIFY(!settings.startsInTrayTicked());
    QVERIFY(settings.bigWindow());
    QCOMPARE(settings.nameAtOnce(), 0);
    QCOMPARE(settings.addressAtOnce(), 0);
    QVERIFY(settings.asksSaveQuestion());
    QCOMPARE(settings.freeFieldTitle(), QString());
    QCOMPARE(settings.freeFieldHint(), QStringLiteral("自由登録欄"));
    QCOMPARE(settings.profileTitle(3), QStringLiteral("ユーザー3"));
    QCOMPARE(settings.password(), QString());
}

void SettingsTest::readingRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");

    // Whole numbers where the program converts, text comparisons where it compares: the options
    // dialog's "ticked" reads compare with "0", so a hand edit can tick a box that starts nothing.
    QTest::newRow("Tsk=00 starts normally") << "Tsk"
                                            << "00"
                                            << "tray:0 ticked:1";
    QTest::newRow("Tsk= 1 starts in the tray") << "Tsk"
                                               << " 1"
                                               << "tray:1 ticked:1";
    QTest::newRow("Tsk=x is no number") << "Tsk"
                                        << "x"
                                        << "tray:0 ticked:1";
    QTest::newRow("NOne=01 joins") << "NOne"
                                   << "01"
                                   << "name:1 ticked:1";
    QTest::newRow("NOne=2 copies nothing") << "NOne"
                                           << "2"
                                           << "name:2 ticked:1";
    QTest::newRow("JOne=0 off") << "JOne"
                                << "0"
                                << "address:0 ticked:0";
    QTest::newRow("Ichi=3") << "Ichi"
                            << "3"
                            << "corner:3";
    QTest::newRow("Ichi=x reads the default") << "Ichi"
                                              << "x"
                                              << "corner:1";
    QTest::newRow("Always=on is not On") << "Always"
                                         << "on"
                                         << "above:0";
    QTest::newRow("Okisa=Small") << "Okisa"
                                 << "Small"
                                 << "big:0";
    QTest::newRow("Okisa=big is not Big") << "Okisa"
                                          << "big"
                                          << "big:0";
    QTest::newRow("Message=0") << "Message"
                               << "0"
                               << "question:0";
    QTest::newRow("Message=01 is not 1") << "Message"
                                         << "01"
                                         << "question:0";
    QTest::newRow("Mes= empty hides the default hint") << "Mes"
                                                       << ""
                                                       << "title:'' hint:''";
    QTest::newRow("Mes=趣味") << "Mes"
                              << "趣味"
                              << "title:'趣味' hint:'趣味'";
}

void SettingsTest::readingRules()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, read);

    TemporaryStore t;
    t.writeFile(QStringLiteral("Setting"), key, stored);
    const Settings s = Settings::fresh(t.store());
    const auto bit = [](bool on) { return QString::number(on ? 1 : 0); };
    QString seen;
    if (key == QLatin1String("Tsk"))
        seen = "tray:" + bit(s.startsInTray()) + " ticked:" + bit(s.startsInTrayTicked());
    else if (key == QLatin1String("NOne"))
        seen = "name:" + QString::number(s.nameAtOnce()) + " ticked:" + bit(s.nameAtOnceTicked());
    else if (key == QLatin1String("JOne"))
        seen = "address:" + QString::number(s.addressAtOnce()) + " ticked:" + bit(s.addressAtOnceTicked());
    else if (key == QLatin1String("Ichi"))
        seen = "corner:" + QString::number(s.corner());
    else if (key == QLatin1String("Always"))
        seen = "above:" + bit(s.alwaysOnTop());
    else if (key == QLatin1String("Okisa"))
        seen = "big:" + bit(s.bigWindow());
    else if (key == QLatin1String("Message"))
        seen = "question:" + bit(s.asksSaveQuestion());
    else if (key == QLatin1String("Mes"))
        seen = "title:'" + s.freeFieldTitle() + "' hint:'" + s.freeFieldHint() + "'";
    QCOMPARE(seen, read);
}

void SettingsTest::writtenValuesAreTheFileFormat()
{
    TemporaryStore t;
    Settings settings(t.store());
    settings.setCorner(4);
    settings.setAlwaysOnTop(false);
    settings.setStartsInTray(true);
    settings.setBigWindow(false);
    settings.setNameAtOnce(true);
    settings.setAddressAtOnce(false);
    settings.setAsksSaveQuestion(false);
    settings.setFreeFieldTitle(QStringLiteral("趣味"));
    settings.setProfileTitle(5, QStringLiteral("会社"));
    QVERIFY(t.store().flush());

    const QString section = QStringLiteral("Setting");
    const QStringList expected{"Ichi=4", "Always=Off", "Tsk=1",    "Okisa=Small", "NOne=1",
                               "JOne=0", "Message=0",  "Mes=趣味", "CTitle5=会社"};
    for (const QString& pair : expected)
        QCOMPARE(t.fileValue(section, pair.section('=', 0, 0)), pair.section('=', 1));
}

void SettingsTest::profileRoundTripsThroughTheFile()
{
    TemporaryStore t;
    nuvela::Profile profile;
    for (ProfileField field : nuvela::profileFields())
        profile[field] = nuvela::storeKey(field).toString() + QStringLiteral(", \"値\" @end");
    nuvela::writeProfile(t.store(), 3, profile);
    QVERIFY(t.store().flush());

    QCOMPARE(t.fileKeys(QStringLiteral("Data3")).size(), nuvela::ProfileFieldCount);
    QCOMPARE(t.fileValue(QStringLiteral("Data3"), QStringLiteral("KMail")), QStringLiteral("KMail, \"値\" @end"));
    nuvela::Store reader(t.path());
    QCOMPARE(nuvela::readProfile(reader, 3), profile);
    QCOMPARE(nuvela::readProfile(reader, 2), nuvela::Profile());
}

void SettingsTest::storeKeysNameEveryFieldOnce()
{
    QSet<QString> keys;
    for (ProfileField field : nuvela::profileFields()) {
        const QString key = nuvela::storeKey(field).toString();
        keys.insert(key);
        QCOMPARE(nuvela::fieldWithStoreKey(key), std::optional<ProfileField>(field));
    }
    QCOMPARE(keys.size(), nuvela::ProfileFieldCount);
    QCOMPARE(nuvela::fieldWithStoreKey(u"namae"), std::nullopt);
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "SettingsTest.moc"
