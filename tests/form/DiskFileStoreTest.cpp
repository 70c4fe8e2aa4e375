// The real disk behind the documents and the offline file.
#include <QtTest>
#include <sys/stat.h>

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
};

QTEST_GUILESS_MAIN(DiskFileStoreTest)
#include "DiskFileStoreTest.moc"
