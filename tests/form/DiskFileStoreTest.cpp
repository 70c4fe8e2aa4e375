// The real disk behind the documents and the offline file.
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "form/DiskFileStore.h"

class DiskFileStoreTest : public QObject {
    Q_OBJECT

private slots:
    void replaceWritesTheWholeFileAndLeavesNothingBeside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        DiskFileStore store;
        QString error;
        QVERIFY(store.replace(path, QByteArray("first, longer content\r\n"), &error));
        QVERIFY(store.replace(path, QByteArray("second\r\n"), &error));
        const FileRead read = store.read(path);
        QCOMPARE(read.status, FileRead::Read);
        QCOMPARE(read.content, QByteArray("second\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.ini"});
    }

    void missingFolderFailsWithTheSystemReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no/such/folder.ini"));
        DiskFileStore store;
        QString error;
        QVERIFY(!store.replace(path, QByteArray("x"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Only a regular file is read: a device or a pipe picked in the open dialog
    // would read as an empty document, or never end.
    void readsTellMissingFromUnreadable_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder, or an absolute path
        QTest::addColumn<int>("status");
        QTest::newRow("absent") << QStringLiteral("absent.ini") << int(FileRead::Missing);
        QTest::newRow("a folder") << QString() << int(FileRead::Failed);
        QTest::newRow("a device") << QStringLiteral("/dev/null") << int(FileRead::Failed);
        QTest::newRow("a pipe") << QStringLiteral("pipe.ini") << int(FileRead::Failed);
    }
    void readsTellMissingFromUnreadable()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = QDir::isAbsolutePath(name) ? name : dir.filePath(name);
        if (name == QStringLiteral("pipe.ini"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const FileRead read = DiskFileStore().read(path);
        QCOMPARE(int(read.status), status);
        QCOMPARE(read.error.isEmpty(), status != FileRead::Failed);
        QVERIFY(read.content.isEmpty());
    }

    // A save never puts a regular file in the place of something else: the
    // rename would have replaced a pipe or a device node and reported success.
    // A symbolic link to a regular file is followed and stays a link.
    void replaceOnlyOverRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("a regular file") << "file" << true;
        QTest::newRow("a link to a regular file") << "link to file" << true;
        QTest::newRow("a link to a missing file") << "dangling link" << true;
        QTest::newRow("a named pipe") << "pipe" << false;
        QTest::newRow("a device node") << "device" << false;
        QTest::newRow("a link to a named pipe") << "link to pipe" << false;
        QTest::newRow("a folder") << "folder" << false;
    }
    void replaceOnlyOverRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        const QString other = dir.filePath(QStringLiteral("other"));
        const QByteArray native = QFile::encodeName(path);
        if (kind == "file" || kind == "link to file")
            writeFile(kind == "file" ? path : other, "old");
        if (kind == "pipe" || kind == "link to pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(kind == "pipe" ? path : other).constData(), 0600), 0);
        if (kind.startsWith("link") || kind == "dangling link")
            QVERIFY(QFile::link(other, path));
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.ini")));
        if (kind == "device" && ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP(qPrintable(QStringLiteral("cannot make a device node here: %1").arg(qt_error_string(errno))));
        struct stat before {};
        QCOMPARE(::lstat(native.constData(), &before), 0);

        QString error;
        QCOMPARE(DiskFileStore().replace(path, QByteArray("new"), &error), replaced);
        struct stat after {};
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT); // still what it was
        if (replaced) {
            QCOMPARE(DiskFileStore().read(path).content, QByteArray("new"));
        } else {
            QCOMPARE(error, QStringLiteral("Not a regular file"));
            QCOMPARE(after.st_ino, before.st_ino);
        }
        QStringList expected{QStringLiteral("settings.ini")};
        if (kind.contains("link"))
            expected.prepend(QStringLiteral("other"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 expected);
    }

    // Settings files are a few kilobytes: anything above 16 MiB is refused
    // before a byte of it is read, with its size.
    void readRefusesFilesAboveTheLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("status");
        QTest::newRow("exactly 16 MiB") << FileStore::MaxFileBytes << int(FileRead::Read);
        QTest::newRow("one byte more") << FileStore::MaxFileBytes + 1 << int(FileRead::TooLarge);
        QTest::newRow("50 MB") << qint64(50'000'000) << int(FileRead::TooLarge);
    }
    void readRefusesFilesAboveTheLimit()
    {
        QFETCH(qint64, size);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size)); // sparse: no time or disk spent on the content
        file.close();
        const FileRead read = DiskFileStore().read(path);
        QCOMPARE(int(read.status), status);
        if (status == FileRead::Read) {
            QCOMPARE(read.content.size(), size);
            return;
        }
        QVERIFY(read.content.isEmpty());
        QVERIFY2(read.error.contains(QString::number(size)), qPrintable(read.error));
    }

private:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(DiskFileStoreTest)
#include "DiskFileStoreTest.moc"
