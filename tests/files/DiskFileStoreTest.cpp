// The real disk behind the documents and the offline file.
#include <QtTest>

#include "files/DiskFileStore.h"

// Exercises DiskFileStore on a real temporary folder: replacing a file's content, failing with a
// reason, and telling an absent file from one that cannot be read. Each test makes its own folder
// and store, so no state passes between them.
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
        // The second content is shorter, 8 bytes against 23, so a write over the old bytes without
        // truncation would leave a tail and fail the comparison below.
        QVERIFY(store.replace(path, QByteArray("second\r\n"), &error));
        const FileRead read = store.read(path);
        QCOMPARE(read.status, FileRead::Read);
        QCOMPARE(read.content, QByteArray("second\r\n"));
        // Hidden files are listed too, so a leftover with a dot name would show.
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

    void readsTellMissingFromUnreadable()
    {
        QTemporaryDir dir;
        DiskFileStore store;
        QCOMPARE(store.read(dir.filePath(QStringLiteral("absent.ini"))).status, FileRead::Missing);
        const FileRead folder = store.read(dir.path()); // a folder is no file
        QCOMPARE(folder.status, FileRead::Failed);
        QVERIFY(!folder.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(DiskFileStoreTest)
#include "DiskFileStoreTest.moc"
