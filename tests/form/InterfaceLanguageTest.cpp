/*
 * Checks how the interface language is picked: a stored choice wins, and without a usable one the
 * first entry of the system's language list decides. The tests prepare a real file in a temporary
 * folder, then build a LanguageChoice on a FaultyFileStore, whose flags make reads or writes fail
 * on demand. A new LanguageChoice is often built for the same path, so that the answer has to come
 * from the stored file and not from the object that made the choice.
 */
#include <QTest>

#include "FaultyFileStore.h"
#include "form/InterfaceLanguage.h"
#include "form/PasswordStore.h"

using namespace ld;

// QFETCH and test columns carry values in QVariant, which needs the enum registered; the macro has
// to stand outside the namespace, hence the qualified name.
Q_DECLARE_METATYPE(ld::InterfaceLanguage)

class InterfaceLanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("cfg/LanguageChoice.ini")); }
    // The cfg folder is not part of the fresh temporary directory, so it is made first. The bytes
    // are flushed when f closes on return, before the test reads them.
    void writeFile(const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    // Runs before each test function and each data row. The directory is shared by the whole
    // class, so a choice left by one test would otherwise decide the next.
    void init() { QFile::remove(path()); }

    void systemLanguageFollowsTheFirstUiLanguage_data()
    {
        // An empty list, "C" and "POSIX" name no language and give Chinese; any other first entry
        // outside Chinese gives English. Later entries do not count: en-GB before zh-CN is
        // English.
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<InterfaceLanguage>("expected");
        const auto zh = InterfaceLanguage::Chinese;
        const auto en = InterfaceLanguage::English;
        QTest::newRow("none") << QStringList{} << zh;
        QTest::newRow("C locale") << QStringList{"C"} << zh;
        QTest::newRow("POSIX locale") << QStringList{"POSIX"} << zh;
        QTest::newRow("zh-CN") << QStringList{"zh-CN", "zh-Hans-CN", "zh"} << zh;
        QTest::newRow("zh-Hans-CN") << QStringList{"zh-Hans-CN"} << zh;
        QTest::newRow("zh-TW") << QStringList{"zh-TW"} << zh;
        QTest::newRow("zh_CN spelled with underscore") << QStringList{"zh_CN"} << zh;
        QTest::newRow("bare zh") << QStringList{"zh"} << zh;
        QTest::newRow("en-US") << QStringList{"en-US", "en"} << en;
        QTest::newRow("de-DE") << QStringList{"de-DE"} << en;
        QTest::newRow("English first, Chinese second") << QStringList{"en-GB", "zh-CN"} << en;
        QTest::newRow("Chinese first, English second") << QStringList{"zh-CN", "en-US"} << zh;
        QTest::newRow("a tag that only begins with zh") << QStringList{"zu-ZA"} << en;
    }
    void systemLanguageFollowsTheFirstUiLanguage()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(InterfaceLanguage, expected);
        QCOMPARE(systemLanguage(uiLanguages), expected);
    }

    void aChoiceOverridesTheSystemAndIsRemembered()
    {
        FaultyFileStore files;
        LanguageChoice choice(files, path());
        QCOMPARE(choice.chosen(), std::nullopt);
        QCOMPARE(choice.effective({"de-DE"}), InterfaceLanguage::English);

        QString error;
        QVERIFY(choice.choose(InterfaceLanguage::Chinese, &error));
        QCOMPARE(LanguageChoice(files, path()).effective({"de-DE"}), InterfaceLanguage::Chinese);
        QVERIFY(choice.choose(InterfaceLanguage::English, &error));
        QCOMPARE(LanguageChoice(files, path()).effective({"zh-CN"}), InterfaceLanguage::English);
        // An empty list alone would give Chinese, so English here can come only from the stored
        // choice.
        QCOMPARE(LanguageChoice(files, path()).effective({}), InterfaceLanguage::English);
    }

    // A damaged or foreign file is no choice: the system decides.
    void aFileNamingNoLanguageLeavesTheSystemsChoice_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unknown tag") << QByteArray("fr\n");
        // The length is given because the first byte is zero; without it the content would end
        // there and repeat the empty row.
        QTest::newRow("binary") << QByteArray("\x00\xff\x01", 3);
    }
    void aFileNamingNoLanguageLeavesTheSystemsChoice()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        FaultyFileStore files;
        LanguageChoice choice(files, path());
        QCOMPARE(choice.chosen(), std::nullopt);
        // Two opposite system lists show that the answer follows the system and is no fixed
        // fallback.
        QCOMPARE(choice.effective({"en-US"}), InterfaceLanguage::English);
        QCOMPARE(choice.effective({"zh-CN"}), InterfaceLanguage::Chinese);
    }

    void anUnreadableFileLeavesTheSystemsChoice()
    {
        // File and system disagree on purpose: Chinese below proves that the failed read was not
        // taken for a choice.
        writeFile("en\n");
        FaultyFileStore files;
        files.failReads = true;
        QCOMPARE(LanguageChoice(files, path()).effective({"zh-CN"}), InterfaceLanguage::Chinese);
    }

    void aFailedWriteSaysWhyAndKeepsTheOldChoice()
    {
        writeFile("zh\n");
        FaultyFileStore files;
        files.failWrites = true;
        QString error;
        QVERIFY(!LanguageChoice(files, path()).choose(InterfaceLanguage::English, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(LanguageChoice(files, path()).chosen(), InterfaceLanguage::Chinese);
    }

    void theChoiceLivesBesideTheAdvancedPassword()
    {
        QCOMPARE(QFileInfo(LanguageChoice::defaultLocation()).path(),
                 QFileInfo(PasswordStore::defaultLocation()).path());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a source file, not in
// a header.
QTEST_GUILESS_MAIN(InterfaceLanguageTest)
#include "InterfaceLanguageTest.moc"
