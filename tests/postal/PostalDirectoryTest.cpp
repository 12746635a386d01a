#include "PostalDirectory.h"
#include "HyphenVariants.h"
#include "PostalCode.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

using nuvela::postal::PostalDirectory;
using namespace Qt::Literals::StringLiterals;

using Damage = std::function<void(QByteArray&)>;
Q_DECLARE_METATYPE(Damage)

namespace {

const QString sampleFile = QStringLiteral(NUVELA_SAMPLE_POSTAL_FILE);
const QString shippedFile = QStringLiteral(NUVELA_SHIPPED_POSTAL_FILE);

// Where the parts of the file start, from its own counts (the layout of convert-jpostal.py).
constexpr qsizetype checksumAt = 8;
constexpr qsizetype countsAt = checksumAt + 32;
constexpr qsizetype prefixTableAt = countsAt + 3 * 4;
constexpr qsizetype areasAt = prefixTableAt + 1001 * 4;

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The checksum made again over a damaged file, as if the converter had written it so: the lookup
// must then still find the damage itself.
void seal(QByteArray& file)
{
    if (file.size() < countsAt)
        return;
    const QByteArray checksum = QCryptographicHash::hash(QByteArrayView(file).sliced(countsAt), QCryptographicHash::Blake2b_256);
    file.replace(checksumAt, checksum.size(), checksum);
}

quint32 u32At(const QByteArray& file, qsizetype at)
{
    return qFromLittleEndian<quint32>(file.sliced(at, 4).constData());
}

quint32 u24At(const QByteArray& file, qsizetype at)
{
    return quint32(uchar(file[at])) | quint32(uchar(file[at + 1])) << 8 | quint32(uchar(file[at + 2])) << 16;
}

void putU24(QByteArray& file, qsizetype at, quint32 value)
{
    file[at] = char(value & 0xFF);
    file[at + 1] = char(value >> 8 & 0xFF);
    file[at + 2] = char(value >> 16 & 0xFF);
}

// Calls change with the offset of each row of the file.
void forEachRow(QByteArray& file, const std::function<void(qsizetype)>& change)
{
    const qsizetype rowsAt = areasAt + qsizetype(u32At(file, countsAt + 4)) * 6;
    const qsizetype poolAt = file.size() - u32At(file, countsAt + 8);
    for (qsizetype at = rowsAt; at + 7 <= poolAt; at += 7)
        change(at);
}

} // namespace

class PostalDirectoryTest : public QObject {
    Q_OBJECT

private slots:
    void digitsOfACode_data();
    void digitsOfACode();
    void shippedAddresses_data();
    void shippedAddresses();
    void sampleAddresses_data();
    void sampleAddresses();
    void shippedFileIsWhole();
    void missingFileSaysSoOnce();
    void noCodeNeverOpensTheFile();
    void damagedFile_data();
    void damagedFile();
    void fileChangedAfterTheFirstLookup_data();
    void fileChangedAfterTheFirstLookup();
};

void PostalDirectoryTest::digitsOfACode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("digits");

    QTest::newRow("with a hyphen") << u"100-0001"_s << u"1000001"_s;
    QTest::newRow("without a hyphen") << u"1000001"_s << u"1000001"_s;
    QTest::newRow("full width") << u"１００－０００１"_s << u"1000001"_s;
    QTest::newRow("full-width digits, ASCII hyphen") << u"１００-０００１"_s << u"1000001"_s;
    QTest::newRow("six digits") << u"100-000"_s << QString();
    QTest::newRow("eight digits") << u"100-00012"_s << QString();
    QTest::newRow("hyphen in the wrong place") << u"1000-001"_s << QString();
    QTest::newRow("two hyphens") << u"100--0001"_s << QString();
    // As people paste it: after the postal mark, with spaces around it, with the hyphen an input
    // method or another page gives.
    QTest::newRow("with the postal mark") << u"〒100-0001"_s << u"1000001"_s;
    QTest::newRow("with the other postal marks") << u"\u3020100-0001"_s << u"1000001"_s;
    QTest::newRow("with the circled postal mark") << u"\u30361000001"_s << u"1000001"_s;
    QTest::newRow("postal mark and a space") << u"〒 100-0001"_s << u"1000001"_s;
    QTest::newRow("a space after") << u"100-0001 "_s << u"1000001"_s;
    QTest::newRow("spaces and a tab around") << u"  100-0001\t"_s << u"1000001"_s;
    QTest::newRow("full-width spaces around") << u"\u3000１００－０００１\u3000"_s << u"1000001"_s;
    QTest::newRow("all full width with the mark") << u"〒１００ー０００１"_s << u"1000001"_s;
    for (const auto& variant : nuvela::test::HyphenVariants) {
        QTest::addRow("hyphen: %s", variant.name) << u"100"_s + QChar(variant.c) + u"0001"_s << u"1000001"_s;
    }
    QTest::newRow("the postal mark alone") << u"〒"_s << QString();
    QTest::newRow("the postal mark after the code") << u"100-0001〒"_s << QString();
    QTest::newRow("two postal marks") << u"〒〒100-0001"_s << QString();
    QTest::newRow("a space inside the code") << u"100 0001"_s << QString();
    QTest::newRow("a wave dash is no hyphen") << u"100〜0001"_s << QString();
    QTest::newRow("other digits than ASCII and full width") << u"١٠٠-٠٠٠١"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void PostalDirectoryTest::digitsOfACode()
{
    QFETCH(QString, typed);
    QFETCH(QString, digits);
    const std::optional<QString> found = nuvela::postal::postalCodeDigits(typed);
    QCOMPARE(found.value_or(QString()), digits);
    QCOMPARE(found.has_value(), !digits.isEmpty());
}

void PostalDirectoryTest::shippedAddresses_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");

    QTest::newRow("one town") << u"100-0001"_s << u"東京都千代田区千代田"_s;
    QTest::newRow("one town, full width") << u"１００－０００１"_s << u"東京都千代田区千代田"_s;
    QTest::newRow("one town, no hyphen") << u"1000001"_s << u"東京都千代田区千代田"_s;
    QTest::newRow("a city without towns") << u"100-0000"_s << u"東京都千代田区"_s;
    QTest::newRow("two towns share the city, not a part of their names") << u"011-0951"_s << u"秋田県秋田市"_s;
    QTest::newRow("two cities share the prefecture") << u"004-0000"_s << u"北海道"_s;
    QTest::newRow("two prefectures share nothing") << u"498-0000"_s << QString();
    QTest::newRow("a business code") << u"100-8994"_s << u"東京都千代田区丸の内"_s;
    QTest::newRow("a note instead of a town") << u"409-0211"_s << u"山梨県北都留郡小菅村"_s;
    QTest::newRow("far north") << u"060-0001"_s << u"北海道札幌市中央区北一条西"_s;
    QTest::newRow("far south") << u"907-1801"_s << u"沖縄県八重山郡与那国町与那国"_s;
    QTest::newRow("unknown code") << u"000-0000"_s << QString();
    QTest::newRow("unknown code in a known prefix") << u"100-0099"_s << QString();
    QTest::newRow("no code") << u"03-1234-5678"_s << QString();
}

void PostalDirectoryTest::shippedAddresses()
{
    QFETCH(QString, code);
    QFETCH(QString, address);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    PostalDirectory directory(shippedFile);
    const std::optional<QString> found = directory.addressFor(code);
    QCOMPARE(found.value_or(QString()), address);
    QCOMPARE(found.has_value(), !address.isEmpty());
}

void PostalDirectoryTest::sampleAddresses_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");

    // The sample holds only these codes: the lookup must find each at the edges of its prefix and of
    // the file, and nothing next to them.
    QTest::newRow("first code of the file") << u"0040000"_s << u"北海道"_s;
    QTest::newRow("last code of the file") << u"9998531"_s << u"山形県飽海郡遊佐町菅里"_s;
    QTest::newRow("first code of a prefix") << u"1000000"_s << u"東京都千代田区"_s;
    QTest::newRow("inside a prefix") << u"1000002"_s << u"東京都千代田区皇居外苑"_s;
    QTest::newRow("last code of a prefix") << u"1008994"_s << u"東京都千代田区丸の内"_s;
    QTest::newRow("two towns") << u"0110951"_s << u"秋田県秋田市"_s;
    QTest::newRow("two prefectures") << u"4980000"_s << QString();
    QTest::newRow("before a prefix's first code") << u"0039999"_s << QString();
    QTest::newRow("between two codes") << u"1000003"_s << QString();
    QTest::newRow("after a prefix's last code") << u"1008995"_s << QString();
    QTest::newRow("a prefix without codes") << u"1010001"_s << QString();
    QTest::newRow("after the last code") << u"9999999"_s << QString();
    QTest::newRow("the prefix summaries are no codes") << u"000-0000"_s << QString();
}

void PostalDirectoryTest::sampleAddresses()
{
    QFETCH(QString, code);
    QFETCH(QString, address);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    PostalDirectory directory(sampleFile);
    QCOMPARE(directory.addressFor(code).value_or(QString()), address);
    // A second lookup in the same directory reads the same mapped file.
    QCOMPARE(directory.addressFor(u"1000001"_s), u"東京都千代田区千代田"_s);
}

void PostalDirectoryTest::shippedFileIsWhole()
{
    QFile file(shippedFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(prefixTableAt);
    const quint32 rows = qFromLittleEndian<quint32>(header.constData() + countsAt);
    // Residential and business codes: about 147 000 rows.
    QVERIFY2(rows > 140000, qPrintable(QString::number(rows)));
}

void PostalDirectoryTest::missingFileSaysSoOnce()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PostalDirectory directory(folder.filePath(u"postal-codes.bin"_s));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"^no address is filled in from postal codes: .*postal-codes.bin: .+$"_s));
    QCOMPARE(directory.addressFor(u"100-0001"_s), std::nullopt);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QCOMPARE(directory.addressFor(u"100-0001"_s), std::nullopt);
}

void PostalDirectoryTest::noCodeNeverOpensTheFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PostalDirectory directory(folder.filePath(u"postal-codes.bin"_s));
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QCOMPARE(directory.addressFor(u"100-00"_s), std::nullopt);
    QCOMPARE(directory.addressFor(u"山田"_s), std::nullopt);
}

void PostalDirectoryTest::damagedFile_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QString>("reason");

    // Damage as a disk or a copy makes it: the checksum no longer matches, so not even a code whose
    // bytes are whole is looked up.
    const auto byteAt = [](qsizetype (*at)(const QByteArray&), char (*change)(char)) {
        return Damage([at, change](QByteArray& file) { file[at(file)] = change(file[at(file)]); });
    };
    const auto flipLowBit = [](char byte) { return char(byte ^ 1); };
    const auto lastPoolByte = [](const QByteArray& file) { return file.size() - 1; };
    const auto firstRowsArea = [](const QByteArray& file) { return areasAt + qsizetype(u32At(file, countsAt + 4)) * 6 + 2; };
    const auto firstTownsLength = [](const QByteArray& file) {
        const qsizetype rowsAt = areasAt + qsizetype(u32At(file, countsAt + 4)) * 6;
        return file.size() - qsizetype(u32At(file, countsAt + 8)) + qsizetype(u24At(file, rowsAt + 4));
    };
    QTest::newRow("a bit flipped in a text") << byteAt(lastPoolByte, flipLowBit) << false << u"checksum"_s;
    QTest::newRow("a bit flipped in a row's area") << byteAt(firstRowsArea, flipLowBit) << false << u"checksum"_s;
    QTest::newRow("a text's length changed")
        << byteAt(firstTownsLength, [](char) { return char(0xFF); }) << false << u"checksum"_s;
    QTest::newRow("a bit flipped in the checksum") << byteAt([](const QByteArray&) { return checksumAt; }, flipLowBit)
                                                   << false << u"checksum"_s;
    QTest::newRow("cut short by one byte") << Damage([](QByteArray& file) { file.chop(1); }) << false << u"checksum"_s;
    QTest::newRow("one byte too many") << Damage([](QByteArray& file) { file.append('\0'); }) << false << u"checksum"_s;

    // Damage the checksum cannot see, as a faulty converter would write it.
    QTest::newRow("empty") << Damage([](QByteArray& file) { file.clear(); }) << true << u"too short"_s;
    QTest::newRow("only the header") << Damage([](QByteArray& file) { file.truncate(prefixTableAt); }) << true
                                     << u"too short"_s;
    QTest::newRow("cut short by one byte, sealed") << Damage([](QByteArray& file) { file.chop(1); }) << true
                                                   << u"size"_s;
    QTest::newRow("half of it, sealed") << Damage([](QByteArray& file) { file.truncate(file.size() / 2); }) << true
                                        << u"too short"_s;
    QTest::newRow("one byte too many, sealed") << Damage([](QByteArray& file) { file.append('\0'); }) << true
                                               << u"size"_s;
    QTest::newRow("another file") << Damage([](QByteArray& file) { file.replace(0, 8, "NVPOST01"); }) << true
                                  << u"not a postal-code file"_s;
    QTest::newRow("prefixes out of order") << Damage([](QByteArray& file) {
        qToLittleEndian<quint32>(0xFFFFFFFF, file.data() + prefixTableAt + 100 * 4);
    }) << true << u"prefixes"_s;
    // Every row of the sample: one of them is the one looked up.
    QTest::newRow("rows name areas that are not there") << Damage([](QByteArray& file) {
        forEachRow(file, [&file](qsizetype row) { qToLittleEndian<quint16>(0xFFFF, file.data() + row + 2); });
    }) << true << u"outside"_s;
    QTest::newRow("towns outside the file") << Damage([](QByteArray& file) {
        forEachRow(file, [&file](qsizetype row) { putU24(file, row + 4, 0xFFFFFF); });
    }) << true << u"outside"_s;
    QTest::newRow("a town longer than the file") << Damage([](QByteArray& file) {
        // Each row's town claims more characters than the sample holds after it.
        const qsizetype poolAt = file.size() - u32At(file, countsAt + 8);
        forEachRow(file, [&file, poolAt](qsizetype row) { file[poolAt + u24At(file, row + 4)] = char(0xFF); });
    }) << true << u"outside"_s;
}

void PostalDirectoryTest::damagedFile()
{
    QFETCH(Damage, damage);
    QFETCH(bool, sealed);
    QFETCH(QString, reason);
    QByteArray bytes = contents(sampleFile);
    damage(bytes);
    if (sealed)
        seal(bytes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"postal-codes.bin"_s);
    write(path, bytes);

    PostalDirectory directory(path);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^no address is filled in from postal codes: .+: .*"_s
                                                          + QRegularExpression::escape(reason) + u".*$"_s));
    QCOMPARE(directory.addressFor(u"100-0002"_s), std::nullopt);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QCOMPARE(directory.addressFor(u"100-0001"_s), std::nullopt);
}

void PostalDirectoryTest::fileChangedAfterTheFirstLookup_data()
{
    QTest::addColumn<Damage>("change");

    // The same file changed in place, as an install that rewrites it does: the lookup keeps what it
    // read at first.
    QTest::newRow("cut short to nothing") << Damage([](QByteArray& file) { file.clear(); });
    QTest::newRow("cut short to its header") << Damage([](QByteArray& file) { file.truncate(prefixTableAt); });
    QTest::newRow("rewritten with other bytes") << Damage([](QByteArray& file) { file.fill(char(0xA5)); });
}

void PostalDirectoryTest::fileChangedAfterTheFirstLookup()
{
    QFETCH(Damage, change);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"postal-codes.bin"_s);
    QVERIFY(QFile::copy(shippedFile, path));
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    PostalDirectory directory(path);
    QCOMPARE(directory.addressFor(u"100-0001"_s), u"東京都千代田区千代田"_s);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    QVERIFY(file.resize(bytes.size()));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    // Codes from the whole file, its last pages included.
    QCOMPARE(directory.addressFor(u"907-1801"_s), u"沖縄県八重山郡与那国町与那国"_s);
    QCOMPARE(directory.addressFor(u"060-0001"_s), u"北海道札幌市中央区北一条西"_s);
    QCOMPARE(directory.addressFor(u"100-0001"_s), u"東京都千代田区千代田"_s);
}

QTEST_GUILESS_MAIN(PostalDirectoryTest)
#include "PostalDirectoryTest.moc"
