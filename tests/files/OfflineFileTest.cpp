// "保存脱机设置文件": the raw settings frame in a file.
#include <QTest>

#include "StartedForm.h"

#include "FakeEffects.h"
#include "FaultyFileStore.h"
#include "files/OfflineFile.h"
#include "link/WireMessages.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

// Runs writeOfflineFile on a started form and checks the dialog it asks for, the bytes it writes
// and what it tells the operator. saveOffline() presets the dialog's answer, makes the call inside
// runHandler() and hands back the result, which keeps its default when an error ends the handler
// early. Each test makes its own StartedForm. The store can be told to fail, and its replacedPaths
// must stay empty where no write may be tried.
OfflineFileWrite saveOffline(StartedForm &f, const QString &name)
{
    f.fx.nextSaveName = f.path(name);
    OfflineFileWrite result;
    f.form.runHandler([&] { result = writeOfflineFile(f.form); });
    return result;
}

} // namespace

class OfflineFileTest : public QObject {
    Q_OBJECT

private slots:
    void dialogSetUpAndCancel()
    {
        StartedForm s;
        // Starts as Written, so that Cancelled can only come from the call.
        OfflineFileWrite result{OfflineFileWrite::Written, {}, {}};
        s.form.runHandler([&] { result = writeOfflineFile(s.form); });
        QCOMPARE(result.code, OfflineFileWrite::Cancelled);
        QCOMPARE(s.fx.saveDialogs.size(), 1);
        const FileDialogRequest &d = s.fx.saveDialogs.first();
        QVERIFY(d.allowMultiSelect);
        QVERIFY(d.fileMustExist);
        QCOMPARE(d.initialFolder, QStringLiteral("VKLDconfig.txt"));
        QCOMPARE(d.filter, QStringLiteral("All files (*.*)|*.*|txt files (VKLDconfig.txt)|*.txt"));
        QCOMPARE(d.filterIndex, 2);
        QCOMPARE(d.fileName, QStringLiteral("VKLD.txt"));
        // Cancelling is silent: no box and no write.
        QVERIFY(s.fx.messages.isEmpty());
        QVERIFY(s.store.replacedPaths.isEmpty());
    }

    void fileHoldsTheBlockPayloads()
    {
        StartedForm s;
        s.form.prize.winTotal[1] = 10; // 0x00 0x0A: a line feed stays one byte
        // The two bytes of this value are CR and LF, a pair that a text-mode write could alter.
        s.form.prize.releaseInterval[1] = 0x0D0A;
        // 13 is 0x0D and ends up as the last byte of the file, where trimming line ends would lose
        // it.
        s.form.remoteKeys[11].setText(QStringLiteral("13"));
        const OfflineFileWrite result = saveOffline(s, QStringLiteral("settings.dat"));
        QCOMPARE(result.code, OfflineFileWrite::Written);
        // The extension chosen in the dialog gives way to .txt, and the result carries the path
        // that was really written.
        QCOMPARE(result.path, s.path(QStringLiteral("settings.txt")));

        QVERIFY(!QFile::exists(s.path(QStringLiteral("settings.dat"))));
        const QByteArray file = readAll(s.path(QStringLiteral("settings.txt")));
        QCOMPARE(file.size(), 649);
        QByteArray payloads;
        // 200 + 200 + 200 + 49 = 649, the size of the file checked above.
        const QList<int> sizes{200, 200, 200, 49};
        for (int k = 0; k < 4; ++k) {
            const FrameBlockMessage block = frameBlock(s.form.frame, k);
            // A block has four bytes more than its payload, three in front and one behind, so
            // mid(3, 200) cuts the payload out of a block of 204 bytes.
            QCOMPARE(block.bytes.size(), sizes[k] + 4);
            payloads += block.bytes.mid(3, sizes[k]);
        }
        QCOMPARE(file, payloads);
        // Values are stored high byte first: 10 as 00 0a, then two zero bytes, then 0x0D0A as 0d
        // 0a.
        QCOMPARE(file.mid(37, 6), QByteArray::fromHex("000a00000d0a"));
        QCOMPARE(file.right(1), QByteArray::fromHex("0d"));
        QCOMPARE(s.fx.messageTexts(), QStringList{"写入文件成功!"});
    }

    void secondWriteReplacesTheFirst()
    {
        StartedForm s;
        saveOffline(s, QStringLiteral("twice.txt"));
        // Another model gives a shorter file, so any rest of the first write would show in the
        // size.
        s.form.modelList.select(1);
        saveOffline(s, QStringLiteral("twice.txt"));
        QCOMPARE(readAll(s.path(QStringLiteral("twice.txt"))).size(), 121);
    }

    void badFieldLeavesTheFileAlone_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("existing file") << true;
        QTest::newRow("no file yet") << false;
    }
    void badFieldLeavesTheFileAlone()
    {
        QFETCH(bool, fileExists);
        StartedForm s;
        const QString path = s.path(QStringLiteral("offline.txt"));
        const QByteArray before = QByteArray::fromHex("01020304");
        if (fileExists)
            writeAll(path, before);
        // The emptied field ends the save before the store is reached, and the one message carries
        // the field's label.
        s.form.timeoutSeconds.text.clear();
        saveOffline(s, QStringLiteral("offline.txt"));

        QCOMPARE(s.fx.messages.size(), 1);
        QVERIFY(s.fx.messages.first().text.contains(QStringLiteral("超时时间：")));
        QVERIFY(s.store.replacedPaths.isEmpty());
        QCOMPARE(QFile::exists(path), fileExists);
        if (fileExists)
            QCOMPARE(readAll(path), before);
    }

    void writeFailureNamesTheFile_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("disk full") << true;
        QTest::newRow("no such folder") << false;
    }
    void writeFailureNamesTheFile()
    {
        QFETCH(bool, diskFull);
        StartedForm s;
        s.store.failWrites = diskFull;
        // The rows fail in different ways: the store refuses the write, or the folder does not
        // exist. Only the first has a fixed reason text to compare.
        const QString name = diskFull ? QStringLiteral("full.txt") : QStringLiteral("missing/folder.txt");
        const OfflineFileWrite result = saveOffline(s, name);
        QCOMPARE(result.code, OfflineFileWrite::WriteFailed);
        QCOMPARE(result.path, s.path(name));
        QVERIFY(!result.reason.isEmpty());
        QCOMPARE(s.fx.messages.size(), 1);
        const MessageBoxRequest &box = s.fx.messages.first();
        QVERIFY(box.text.contains(QDir::toNativeSeparators(s.path(name))));
        QVERIFY(!box.text.contains(QStringLiteral("写入文件成功!")));
        if (diskFull)
            QVERIFY(box.text.contains(QStringLiteral("No space left on device")));
        QVERIFY(!QFile::exists(s.path(name)));
        // A failed offline save leaves the program running.
        QVERIFY(!s.fx.exitStatus);
    }
};

QTEST_GUILESS_MAIN(OfflineFileTest)
#include "OfflineFileTest.moc"
