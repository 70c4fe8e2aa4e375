/*
 * Checks the password that opens the advanced part: how it is derived, compared, stored and
 * changed. Each test starts without a password file, the state in which the factory default opens;
 * a change then writes a salted digest, and later checks are made against that file. Damaged files
 * are written by hand and have to give Unreadable, which is kept apart from Mismatch. The failure
 * tests first store a known password, make the next write fail in different ways, and then require
 * the same file bytes and the same working password as before.
 */
#include <QTest>

#include "FaultyFileStore.h"
#include "form/PasswordStore.h"

using namespace ld;

class PasswordStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("cfg/AdvancedPassword.ini")); }
    // A missing file and an empty one both give an empty array, so tests that compare contents
    // first make sure that a change succeeded.
    QByteArray fileContent() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Makes the cfg folder when needed, so a test can plant a file before any store has written
    // one. A failed QVERIFY in here returns from this helper only; the test is marked failed but
    // runs on.
    void writeFile(const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    // Removing the file brings back the factory default for each test and each data row; the
    // folder itself may stay.
    void init() { QFile::remove(path()); }

    // Published PBKDF2-HMAC-SHA256 vectors (RFC 7914 section 11 and widely
    // quoted ones), first 32 bytes.
    void derivationMatchesPublishedVectors_data()
    {
        // The counts cover different paths through the derivation: 1 uses just the first HMAC
        // result, 2 adds one chained round combined by XOR, and 4096 repeats that many times. A
        // key of 32 bytes is exactly one SHA-256 output, so one PBKDF2 block is enough.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("passwd/salt/1") << "passwd" << QByteArray("salt") << 1
                                       << QByteArray::fromHex("55ac046e56e3089fec1691c22544b605"
                                                              "f94185216dde0465e68b9d57c20dacbc");
        QTest::newRow("password/salt/2") << "password" << QByteArray("salt") << 2
                                         << QByteArray::fromHex("ae4d0c95af6b46d32d0adff928f06dd0"
                                                                "2a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("password/salt/4096") << "password" << QByteArray("salt") << 4096
                                            << QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d"
                                                                   "962893a001ce4e11a4963873aa98134a");
    }
    void derivationMatchesPublishedVectors()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        // Compared as hex so that a failure prints readable text instead of raw bytes.
        QCOMPARE(PasswordStore::derive(password, salt, iterations).toHex(), key.toHex());
    }

    void withoutAFileTheFactoryDefaultOpens_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("exact") << "241753" << true;
        QTest::newRow("one digit short") << "24175" << false;
        QTest::newRow("one digit more") << "2417533" << false;
        QTest::newRow("trailing blank") << "241753 " << false;
        QTest::newRow("leading blank") << " 241753" << false;
        // These look like the right digits but are other Unicode characters. The row fails if the
        // typed text is ever folded to plain digits before it is compared.
        QTest::newRow("full-width digits") << "２４１７５３" << false;
        QTest::newRow("empty") << "" << false;
    }
    void withoutAFileTheFactoryDefaultOpens()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        PasswordStore store(path());
        QCOMPARE(store.check(typed) == PasswordStore::CheckResult::Match, opens);
        // Checking must not create the file: its absence is what keeps the factory default in
        // force.
        QVERIFY(!QFile::exists(path()));
    }

    void aChangedPasswordIsStoredOnlyAsSaltedDigest()
    {
        PasswordStore store(path());
        QVERIFY2(store.change(QStringLiteral("k3y-门")), qPrintable(store.errorString()));

        const QByteArray first = fileContent();
        QVERIFY(!first.contains("k3y"));
        // Salt and hash are kept as hex, so the password's own bytes in hex are looked for as well
        // as its clear text.
        QVERIFY(!first.contains(QStringLiteral("k3y-门").toUtf8().toHex()));
        QVERIFY(!first.contains("241753"));

        QCOMPARE(store.check(QStringLiteral("k3y-门")), PasswordStore::CheckResult::Match);
        // Once a file exists the factory default no longer opens; it is not a second password
        // beside the chosen one.
        QCOMPARE(store.check(QStringLiteral("241753")), PasswordStore::CheckResult::Mismatch);
        QCOMPARE(store.check(QStringLiteral("k3y-门 ")), PasswordStore::CheckResult::Mismatch);
        // A new store has nothing in memory, so this match proves that the file alone is enough.
        QCOMPARE(PasswordStore(path()).check(QStringLiteral("k3y-门")), PasswordStore::CheckResult::Match);

        // A fresh salt every time: the same password never gives the same file.
        QVERIFY(store.change(QStringLiteral("k3y-门")));
        QVERIFY(fileContent() != first);
        QCOMPARE(store.check(QStringLiteral("k3y-门")), PasswordStore::CheckResult::Match);
    }

    void damagedFileRefusesEveryPasswordAndNamesTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("clear text") << QByteArray("241753\n");
        // The hash decodes to 3 bytes where 32 are needed. A shortened hash has to count as
        // damage, not as a password that does not match.
        QTest::newRow("hash cut short") << QByteArray("[AdvancedPassword]\nAlgorithm=PBKDF2-HMAC-SHA256\n"
                                                      "Iterations=20000\nSalt=00112233\nHash=abcdef\n");
        // Everything but the count is well formed. It has to be refused before deriving starts,
        // since two billion rounds would hold up the caller for a very long time.
        QTest::newRow("endless iterations")
            << QByteArray("[AdvancedPassword]\nAlgorithm=PBKDF2-HMAC-SHA256\nIterations=2000000000\n"
                          "Salt=00112233\nHash=c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a\n");
        QTest::newRow("unknown algorithm")
            << QByteArray("[AdvancedPassword]\nAlgorithm=MD5\nIterations=1\n"
                          "Salt=00112233\nHash=c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a\n");
    }
    void damagedFileRefusesEveryPasswordAndNamesTheFile()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        PasswordStore store(path());
        // The factory default is tried on purpose: it opens when the file is missing, but a file
        // that is present and damaged must not fall back to it.
        QCOMPARE(store.check(QStringLiteral("241753")), PasswordStore::CheckResult::Unreadable);
        QVERIFY2(store.errorString().contains(QDir::toNativeSeparators(path())), qPrintable(store.errorString()));
    }

    void aDigestWrittenByHandIsRead()
    {
        // "password" with salt "salt" and 4096 rounds, the published vector.
        // Keys of the same names in other sections, before and after, are not its own.
        writeFile("; note\n[Other]\nHash=00\n[AdvancedPassword]\nAlgorithm=PBKDF2-HMAC-SHA256\nIterations=4096\n"
                  "Salt=73616c74\nHash=c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a\n"
                  "[Later]\nSalt=00112233\nHash=2d8c0b8f5f0b7f1c4e6a3d9b1a7e5c2f8b4d6a0e9c3f7b1d5a8e2c6f0b4d7a91\n");
        // Taking Hash=00 from the first section would leave a one-byte hash, and letting the last
        // section win would replace both salt and hash. A match therefore shows that keys are read
        // from their own section only.
        PasswordStore store(path());
        QCOMPARE(store.check(QStringLiteral("password")), PasswordStore::CheckResult::Match);
        QCOMPARE(store.check(QStringLiteral("Password")), PasswordStore::CheckResult::Mismatch);
    }

    void failedChangeKeepsTheOldPassword()
    {
        PasswordStore store(path());
        QVERIFY(store.change(QStringLiteral("first")));
        const QByteArray before = fileContent();

        // The folder is made read-only, so the new file cannot be put in place.
        QFile::setPermissions(QFileInfo(path()).absolutePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The result is kept and judged only after the permissions are restored. A check that
        // returned at once would leave the folder read-only for the following tests and for the
        // removal of the temporary directory.
        const bool changed = store.change(QStringLiteral("second"));
        QFile::setPermissions(QFileInfo(path()).absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Folder modes do not stop root, so the change may really succeed there; the test then has
        // no failure to look at and is skipped.
        if (changed)
            QSKIP("the folder stays writable for this user (running as root?)");

        QVERIFY2(store.errorString().contains(QDir::toNativeSeparators(path())), qPrintable(store.errorString()));
        QCOMPARE(fileContent(), before);
        QCOMPARE(store.check(QStringLiteral("first")), PasswordStore::CheckResult::Match);
    }

    // The password file goes through the settings files' checked store: a
    // disk that refuses the write leaves the old file, and the old password opens.
    void changeOntoAFullDiskKeepsTheOldPassword()
    {
        PasswordStore store(path());
        // Written before the faulty store is set, so the first password is really on disk when the
        // second write is refused.
        QVERIFY(store.change(QStringLiteral("first")));
        const QByteArray before = fileContent();
        FaultyFileStore disk;
        disk.failWrites = true;
        // The object lives on the stack, so the store may only borrow this pointer and must not
        // delete it.
        store.setFileStore(&disk);
        QVERIFY(!store.change(QStringLiteral("second")));
        // One entry means one attempt, aimed at the password file itself: no retry and no other
        // location after the failure.
        QCOMPARE(disk.replacedPaths, QStringList{path()});
        QVERIFY2(store.errorString().contains(QDir::toNativeSeparators(path())), qPrintable(store.errorString()));
        QVERIFY2(store.errorString().contains(QStringLiteral("No space left on device")),
                 qPrintable(store.errorString()));
        QCOMPARE(fileContent(), before);
        // The faulty store is still set here; failWrites refuses writes, and the old password has
        // to stay usable meanwhile.
        QCOMPARE(store.check(QStringLiteral("first")), PasswordStore::CheckResult::Match);
    }

    void changeThatCannotBeWrittenKeepsTheDefault()
    {
        // The folder's place is taken by a plain file.
        writeFile("not a folder");
        // path() is now a plain file, so a path below it can be neither created nor opened.
        PasswordStore store(path() + QStringLiteral("/AdvancedPassword.ini"));
        QVERIFY(!store.change(QStringLiteral("second")));
        QVERIFY2(store.errorString().contains(QDir::toNativeSeparators(store.filePath())),
                 qPrintable(store.errorString()));
        // The path below a plain file has to count as a missing password file, not as an
        // unreadable one; otherwise the factory default would not open.
        QCOMPARE(store.check(QStringLiteral("241753")), PasswordStore::CheckResult::Match);
    }
};

QTEST_GUILESS_MAIN(PasswordStoreTest)
#include "PasswordStoreTest.moc"
