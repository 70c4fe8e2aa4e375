// The real disk behind the documents and the offline file.
#include <QTest>
#include <QCryptographicHash>
#include <functional>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "form/DiskFileStore.h"

using namespace ld;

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
#ifdef Q_OS_UNIX // devices and named pipes do not live among the files on Windows
        QTest::newRow("a device") << QStringLiteral("/dev/null") << int(FileRead::Failed);
        QTest::newRow("a pipe") << QStringLiteral("pipe.ini") << int(FileRead::Failed);
#endif
    }
    void readsTellMissingFromUnreadable()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = QDir::isAbsolutePath(name) ? name : dir.filePath(name);
#ifdef Q_OS_UNIX
        if (name == QStringLiteral("pipe.ini"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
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
        QTest::newRow("a folder") << "folder" << false;
#ifdef Q_OS_UNIX // devices, named pipes and links among the files
        QTest::newRow("a link to a regular file") << "link to file" << true;
        QTest::newRow("a link to a missing file") << "dangling link" << true;
        QTest::newRow("a named pipe") << "pipe" << false;
        QTest::newRow("a link to a named pipe") << "link to pipe" << false;
#endif
#ifdef Q_OS_LINUX
        QTest::newRow("a device node") << "device" << false;
#endif
    }
    void replaceOnlyOverRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        const QString other = dir.filePath(QStringLiteral("other"));
        if (kind == "file" || kind == "link to file")
            writeFile(kind == "file" ? path : other, "old");
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings.ini")));
#ifdef Q_OS_UNIX
        if (kind == "pipe" || kind == "link to pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(kind == "pipe" ? path : other).constData(), 0600), 0);
        if (kind.contains("link"))
            QVERIFY(QFile::link(other, path));
#endif
#ifdef Q_OS_LINUX
        if (kind == "device" && ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP(qPrintable(QStringLiteral("cannot make a device node here: %1").arg(qt_error_string(errno))));
#endif
        const QString before = identity(path);

        QString error;
        QCOMPARE(DiskFileStore().replace(path, QByteArray("new"), &error), replaced);
        if (replaced) {
            QCOMPARE(DiskFileStore().read(path).content, QByteArray("new"));
            QCOMPARE(identity(path).section(u' ', 0, 0), before.section(u' ', 0, 0)); // a link stays a link
        } else {
            QCOMPARE(error, QStringLiteral("Not a regular file"));
            QCOMPARE(identity(path), before); // the very same node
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

    // Where the folder allows no new file, a file that may be written still
    // can be, and is written in place. A write that fails half way (here at a
    // file-size limit) leaves the old bytes, not the first part of the new ones.
    void inPlaceWrite_data()
    {
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("replaced");
        // The old file is 3000 bytes; the limit is 4096.
        QTest::newRow("shorter text: written and cut to its length") << 100 << true;
        QTest::newRow("longer text within the limit") << 4000 << true;
        QTest::newRow("text past the limit: the old bytes stay") << 10000 << false;
    }
    void inPlaceWrite()
    {
        QFETCH(int, newSize);
        QFETCH(bool, replaced);
#ifndef Q_OS_LINUX
        QSKIP("a folder that refuses new files to a process that may write its file: Linux only here");
#else
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        const QByteArray old = oldContent();
        writeFile(path, old);
        const QByteArray content(newSize, 'n');
        const ChildEnd end = writeInPlaceAsNobody(dir.path(), [&](QString &error) {
            // Writable where it is, so it is not moved to the per-user folder.
            if (!DiskFileStore().canWrite(path)) {
                error = QStringLiteral("canWrite refuses a file that can be written in place");
                return false;
            }
            return DiskFileStore().replace(path, content, &error);
        });
        QVERIFY2(WIFEXITED(end.status), end.error.constData());
        const QByteArray &error = end.error;
        QVERIFY2((WEXITSTATUS(end.status) == 0) == replaced, error.constData());
        QCOMPARE(readFile(path), replaced ? content : old);
        if (!replaced)
            QVERIFY2(error.contains("large"), error.constData()); // the system's reason: File too large
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.ini"});
#endif
    }

    // A kill at any step of a write in place leaves the old file or, once the
    // new content is kept aside, the new one whole after the next read: never
    // the new bytes followed by the old tail.
    void inPlaceWriteKilledAtEachStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("newSize");
        // The old file is 3000 bytes; the copy kept aside, too, takes no more than 4096.
        for (const int newSize : {100, 3500}) {
            const QByteArray size = newSize < 3000 ? "shorter" : "longer";
            QTest::addRow("%s text, killed when the copy is kept", size.constData())
                << int(DiskFileStore::InPlaceStep::CopyKept) << newSize;
            QTest::addRow("%s text, killed when the new bytes are written", size.constData())
                << int(DiskFileStore::InPlaceStep::NewBytesWritten) << newSize;
            QTest::addRow("%s text, killed when cut to length", size.constData())
                << int(DiskFileStore::InPlaceStep::CutToLength) << newSize;
        }
    }
    void inPlaceWriteKilledAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(int, newSize);
#ifndef Q_OS_LINUX
        QSKIP("a folder that refuses new files to a process that may write its file: Linux only here");
#else
        QTemporaryDir dir;
        QTemporaryDir userFolder;
        const QString pending = userFolder.filePath(QStringLiteral("pending"));
        QVERIFY(QFile::setPermissions(userFolder.path(),
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                          | QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        const QByteArray old = oldContent();
        writeFile(path, old);
        const QByteArray content(newSize, 'n');
        const ChildEnd killed = writeInPlaceAsNobody(dir.path(), [&](QString &error) {
            DiskFileStore store(pending);
            store.afterInPlaceStep = [step](DiskFileStore::InPlaceStep done) {
                if (int(done) == step)
                    ::kill(::getpid(), SIGKILL);
            };
            return store.replace(path, content, &error);
        });
        QVERIFY2(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL, killed.error.constData());

        // The next start, as the same user, reads the new content and finds it in the file.
        const ChildEnd next = writeInPlaceAsNobody(dir.path(), [&](QString &error) {
            const FileRead read = DiskFileStore(pending).read(path);
            error = QString::fromLatin1(read.content);
            return read.status == FileRead::Read;
        });
        QVERIFY(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0);
        QCOMPARE(next.error, content);
        QCOMPARE(readFile(path), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.ini"});
        QCOMPARE(QDir(pending).entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::Hidden), QStringList());
#endif
    }

    // What a write killed before its rename left beside the file goes at the
    // next write to that file; other files that only look alike stay.
    void leftoversOfAKilledWriteGoAtTheNextWrite()
    {
        QTemporaryDir dir, userFolder;
        const QString path = dir.filePath(QStringLiteral("out.bin"));
        writeFile(path, "old");
        const QStringList left{"out.bin.a1B2c3", "out.bin.ZZZZZZ"};
        const QStringList others{"out.bin.abcdefg", "out.bin.ab-def", "out.bin.txt", "other.bin.a1B2c3", "out.bin"};
        for (const QString &name : left + others.mid(0, 4))
            writeFile(dir.filePath(name), "part of a frame");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.bin.folder")));
        QString error;
        QVERIFY2(DiskFileStore(userFolder.path()).replace(path, "new", &error), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("new"));
        QStringList expected = others;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("out.bin.folder"))).isDir());
    }

    // A later whole write wins over a write in place still pending.
    void aPendingCopyGivesWayToALaterWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        const QString pending = dir.filePath(QStringLiteral("pending"));
        writeFile(path, oldContent());
        DiskFileStore store(pending);
        QString error;
        QVERIFY(QDir().mkpath(pending));
        // A pending copy as a kill during a write in place leaves it.
        const QByteArray hash
            = QCryptographicHash::hash(QFileInfo(path).canonicalFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
        writeFile(pending + u'/' + QString::fromLatin1(hash) + QStringLiteral(".pending"),
                  "lamp-draw-config pending write\n" + QFileInfo(path).canonicalFilePath().toUtf8() + "\nstale");
        QCOMPARE(store.read(path).content, QByteArray("stale")); // the copy is what counts until then
        writeFile(pending + u'/' + QString::fromLatin1(hash) + QStringLiteral(".pending"),
                  "lamp-draw-config pending write\n" + QFileInfo(path).canonicalFilePath().toUtf8() + "\nstale");
        QVERIFY2(store.replace(path, "newer", &error), qPrintable(error));
        QCOMPARE(store.read(path).content, QByteArray("newer"));
        QCOMPARE(QDir(pending).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

private:
    static QByteArray oldContent()
    {
        QByteArray old;
        for (int i = 0; old.size() < 3000; ++i)
            old += "Old" + QByteArray::number(i) + "=an old value\r\n";
        old.truncate(3000);
        return old;
    }

#ifdef Q_OS_LINUX
    struct ChildEnd {
        int status = 0;   // as waitpid gives it
        QByteArray error; // what the work said
    };
    // Runs work in a child process that may write the file in folder, not make
    // a new one there: the file writable by all, the folder by its owner only,
    // the child as nobody (root writes anywhere), files limited to 4096 bytes.
    static ChildEnd writeInPlaceAsNobody(const QString &folder, const std::function<bool(QString &error)> &work)
    {
        ChildEnd end;
        const QString path = folder + QStringLiteral("/Config.ini");
        if (!QFile::setPermissions(path,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                       | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup)
            || !QFile::setPermissions(folder,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                          | QFileDevice::ExeGroup)) {
            end.error = "could not set the modes";
            return end;
        }
        int channel[2];
        if (::pipe(channel) != 0)
            return end;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            bool ok = !(::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0));
            const rlimit limit{4096, 4096};
            ok = ok && ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
            QString error = QStringLiteral("could not become a process that may not make files here");
            ok = ok && QFileInfo(folder).isWritable() == false;
            ok = ok && work(error);
            const QByteArray text = error.toUtf8();
            [[maybe_unused]] const ssize_t n = ::write(channel[1], text.constData(), size_t(text.size()));
            ::_exit(ok ? 0 : 1);
        }
        ::close(channel[1]);
        char buffer[512];
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            end.error.append(buffer, n);
        ::close(channel[0]);
        if (child < 0 || ::waitpid(child, &end.status, 0) != child)
            end.error = "no child process";
        return end;
    }
#endif

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What the path itself is (not what a link points to), and which node.
    static QString identity(const QString &path)
    {
#ifdef Q_OS_UNIX
        struct stat st { };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return QStringLiteral("missing");
        return QStringLiteral("%1 %2").arg(st.st_mode & S_IFMT).arg(st.st_ino);
#else
        const QFileInfo info(path);
        return QString::fromLatin1(info.isDir() ? "folder" : info.isFile() ? "file" : "other");
#endif
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(DiskFileStoreTest)
#include "DiskFileStoreTest.moc"
