// "Config.ini" across start-up and close.
#include <QTest>

#include "StartedForm.h"

#include "FakeEffects.h"
#include "FaultyFileStore.h"
#include "files/OfflineFile.h"
#include "files/WorkingState.h"
#include "link/UploadExchange.h"
#include "link/FrameEncoding.h"
#include "prize/LaneCount.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

// One "section/key=value" per entry of an INI text, in file order.
QStringList entriesOf(const QByteArray &ini)
{
    // A header only switches the current section and yields no entry itself. For "[Config]",
    // mid(1, 6) cuts out "Config", so a following "COM=COM5" becomes "Config/COM=COM5".
    QStringList entries;
    QString section;
    // Latin-1 turns each byte into one character, so no byte is lost before the comparison.
    // Skipping empty parts drops the piece after the final line end, while a stray "\n" without
    // "\r" stays inside its entry and shows up as a difference.
    for (const QString &line : QString::fromLatin1(ini).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(u'['))
            section = line.mid(1, line.size() - 2);
        else
            entries << section + u'/' + line;
    }
    return entries;
}

} // namespace

// The usual case runs startUp on a form in a temporary directory, edits fields as an operator
// would, calls closeWindow, then judges the run by the message boxes, the exit status and the
// bytes left in Config.ini. What a case needs in the fake effects or the file store is set before
// startUp, because the load already uses it; faults meant for the close are switched on after it.
class WorkingStateTest : public QObject {
    Q_OBJECT

private slots:
    void firstRunWritesEveryEntryInOrder()
    {
        QTemporaryDir dir;
        FakeEffects fx;
        fx.workingDir = dir.path();
        fx.ports = QStringList{QStringLiteral("COM1")}; // a system that has the first-run default port
        MainForm form(fx);
        startUp(form);
        // A missing Config.ini is an ordinary first run and not a read failure, so no box may
        // appear.
        QVERIFY(fx.messages.isEmpty());
        QCOMPARE(form.startupDirectory, dir.path());
        // The first-run values differ from what the window holds before a load: a load that stops
        // early leaves 40 lanes and a timeout of 20, as lettersInTheModelStopTheLoad shows. Seeing
        // 1 and 1000 here proves that the first-run values were applied.
        QCOMPARE(form.laneCountList.text, QStringLiteral("1"));
        QCOMPARE(form.timeoutSeconds.text, QStringLiteral("1000"));
        QCOMPARE(form.prize.releaseInterval[5], 0);
        // No remote key designates a lane until the operator picks one: the
        // frame's last twelve bytes (the keys) are 0.
        for (const ComboBoxState &key : form.remoteKeys)
            QCOMPARE(key.text, QStringLiteral("0"));
        encodeSettingsFrame(form);
        QCOMPARE(form.frame.lastIndex, 648); // LD-100: 649 bytes
        // 649 bytes less the last twelve gives offset 637 as the first key byte. The mask compares
        // the low byte of the element alone.
        for (int offset = 637; offset <= 648; ++offset)
            QCOMPARE(form.frame.elements[offset] & 0xFF, 0);

        closeWindow(form);
        QVERIFY(fx.messages.isEmpty());
        // exitStatus is an optional that stays empty unless the program was told to end, so this
        // checks that the close went through without a failure exit.
        QVERIFY(!fx.exitStatus);
        // Written by hand from the tables of first-run values, not by the writer.
        const QByteArray expected = readAll(QStringLiteral(LD_GOLDEN_DIR "/first-run-Config.ini"));
        const QByteArray written = readAll(dir.filePath(QStringLiteral("Config.ini")));
        const QStringList want = entriesOf(expected), got = entriesOf(written);
        // Checks the golden file itself: if it were cut short or split wrongly, the comparison
        // below would be measuring against the wrong list.
        QCOMPARE(want.size(), 442);
        // Going entry by entry names the first one that differs, which a comparison of the whole
        // files would not. Running to the longer of the two lists catches missing entries as well
        // as surplus ones.
        for (int i = 0; i < std::max(want.size(), got.size()); ++i) {
            // value() with a default stands in for an entry past the end of the shorter list, so a
            // difference in length is reported as "(none)" instead of reading out of range.
            const QString w = want.value(i, QStringLiteral("(none)")), g = got.value(i, QStringLiteral("(none)"));
            QVERIFY2(w == g, qPrintable(QStringLiteral("entry %1: written %2, expected %3").arg(i + 1).arg(g, w)));
        }
        QCOMPARE(written, expected); // line ends and section lines too

        // A later start on that file keeps them so.
        FakeEffects again;
        again.workingDir = dir.path();
        MainForm restarted(again);
        startUp(restarted);
        QVERIFY(again.messages.isEmpty());
        for (const ComboBoxState &key : restarted.remoteKeys)
            QCOMPARE(key.text, QStringLiteral("0"));
        // The save may leave no temporary or lock file beside Config.ini; hidden files are listed
        // too, so that one with a leading dot would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.ini"});
    }

    // A count typed in and a key picked from its list are stored as list
    // positions; they must come back as the same texts, start after start.
    void laneCountAndRemoteKeySurviveRestarts()
    {
        // The directory lives outside the loop, so that each start after the first reads what the
        // previous close wrote. Start 0 makes the two choices and starts 1 to 3 must find them
        // again.
        QTemporaryDir dir;
        for (int start = 0; start < 4; ++start) {
            FakeEffects fx;
            fx.workingDir = dir.path();
            MainForm form(fx);
            startUp(form);
            if (start == 0) {
                form.laneCountList.setText(QStringLiteral("20"));
                // Setting the text alone is not taken as enough: the count is applied before a key
                // is picked, so that the pick is made under the new lane count.
                applyLaneCount(form);
                // Positions count from 0, so position 4 is the text "5". Mixing up position and
                // text would move the key by one at each restart, which several starts in a row
                // bring to light.
                form.remoteKeys[0].select(4);
                QCOMPARE(form.remoteKeys[0].text, QStringLiteral("5"));
            } else {
                QCOMPARE(form.laneCountList.text, QStringLiteral("20"));
                QCOMPARE(form.remoteKeys[0].text, QStringLiteral("5"));
                // The key lists must follow the lane count that was loaded: 20 lanes give 20 items
                // to pick from.
                QCOMPARE(form.remoteKeys[0].items.size(), 20);
            }
            closeWindow(form);
            QVERIFY(fx.messages.isEmpty());
        }
    }

    // A section and a key the program does not know must come through a load and a save unchanged
    // and in their old places.
    void foreignEntriesStayAcrossARun()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        writeAll(path, "[Mine]\r\nfoo=bar\r\n[Config]\r\nCOM=COM5\r\nextra=1\r\n");
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        startUp(form);
        QCOMPARE(form.portList.text, QStringLiteral("COM5"));
        closeWindow(form);
        const QByteArray after = readAll(path);
        // COM is rewritten on its own line, the unknown "extra" stays behind it, and the entries
        // the section lacked follow after its last line, beginning with ComboBox_Type.
        QVERIFY(after.startsWith("[Mine]\r\nfoo=bar\r\n[Config]\r\nCOM=COM5\r\nextra=1\r\nComboBox_Type=0\r\n"));
        QVERIFY(after.endsWith("CheckBox8=0\r\n"));
    }

    // The load takes the entries in a fixed order and stops at the first one that does not
    // convert. COM comes before the model and is applied; Edit_TimeOut=7 comes after it and must
    // not be, so the timeout stays at the window's 20.
    void lettersInTheModelStopTheLoad()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("Config.ini")),
                 "[Config]\r\nCOM=COM5\r\nComboBox_Type=abc\r\nComboBox_Init=0\r\nEdit_TimeOut=7\r\n"
                 "[DataS3]\r\n5=0\r\n");
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        startUp(form);
        // A failed QCOMPARE returns from the test, so first() below is never called on an empty
        // list.
        QCOMPARE(fx.messages.size(), 1);
        const MessageBoxRequest &box = fx.messages.first();
        QCOMPARE(box.text.split(u'\n').first(), QStringLiteral("读取配置文件config.ini失败!"));
        QVERIFY(box.text.contains(QStringLiteral("控制器型号：")));
        QCOMPARE(box.caption, QStringLiteral("信息提示!"));
        QCOMPARE(box.icon, MessageIcon::Information);
        QVERIFY(box.systemModal);
        // The port from the file, everything else as the window set it up.
        QCOMPARE(form.portList.text, QStringLiteral("COM5"));
        QCOMPARE(form.powerOnEffect.itemIndex, 1);
        QCOMPARE(form.timeoutSeconds.text, QStringLiteral("20"));
        QCOMPARE(form.laneCountList.text, QStringLiteral("40"));
        QCOMPARE(form.prize.releaseInterval[5], 5);
    }

    // The load stops before the ticket table; the fields it did not reach
    // still convert, so the close-time save keeps the operator's edits and the
    // encoders run.
    void loadStoppedEarlyKeepsEveryLaterSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        writeAll(path, "[Config]\r\nComboBox_Type=abc\r\n");
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        startUp(form);
        QCOMPARE(fx.messages.size(), 1);
        // The array counts from 0 and the file from 1, so ticket[4] is written as
        // ComboBox_RedSum5.
        form.ticket[4].redSum.setText(QStringLiteral("12"));
        form.runHandler([&] { encodeSettingsFrame(form); });
        form.runHandler([&] { encodeTicketFrame(form); });
        closeWindow(form);
        // The one message is still the read failure from start-up: neither the two encoders nor
        // the save may add another.
        QCOMPARE(fx.messageTexts().size(), 1);
        QVERIFY(!fx.exitStatus);
        const QByteArray saved = readAll(path);
        QVERIFY(saved.contains("\r\nComboBox_RedSum5=12\r\n"));
        // A ticket count that nobody touched and the load never reached must be saved as 0; the
        // last line checked below shows that the save ran through to its final entry.
        QVERIFY(saved.contains("\r\nComboBox_BlueOut10=0\r\n"));
        QVERIFY(saved.endsWith("\r\nCheckBox8=0\r\n"));
    }

    // A half-read Config.ini opens as it always did, but what the window then
    // shows is not what the file holds: the first upload and the first offline
    // file ask, naming the file and the entry; a "no" sends and writes nothing.
    void halfReadSettingsAskBeforeTheyLeave_data()
    {
        // Each row spoils one entry in a different part of the settings, and "entry" is the
        // "[section] key" text by which the question must name it.
        QTest::addColumn<QByteArray>("configIni");
        QTest::addColumn<QString>("entry");
        QTest::newRow("model") << QByteArray("[Config]\r\nComboBox_Type=abc\r\n") << "[Config] ComboBox_Type";
        QTest::newRow("lane count") << QByteArray("[Config]\r\nComboBox_Num=abc\r\n") << "[Config] ComboBox_Num";
        QTest::newRow("remote key") << QByteArray("[Config]\r\nComboBox_Key2_1=x\r\n") << "[Config] ComboBox_Key2_1";
        QTest::newRow("ticket row") << QByteArray("[ConfigChaiPiao]\r\nComboBox_RedSum1=x\r\n")
                                    << "[ConfigChaiPiao] ComboBox_RedSum1";
    }
    void halfReadSettingsAskBeforeTheyLeave()
    {
        QFETCH(QByteArray, configIni);
        QFETCH(QString, entry);
        StartedForm s(configIni);
        // Start-up has already run inside StartedForm. The port is offered and chosen afterwards,
        // so that the upload has one to open once the question is answered with yes.
        s.fx.ports = {QStringLiteral("COM3")};
        s.form.portList.setText(QStringLiteral("COM3"));
        QCOMPARE(s.fx.messages.size(), 1); // the read failure, as before
        // The name the fake save dialog will hand back when the offline file is written.
        s.fx.nextSaveName = s.path(QStringLiteral("VKLD.txt"));

        s.fx.confirmAnswer = false;
        s.form.runHandler([&] { startUpload(s.form); });
        QCOMPARE(s.fx.questions.size(), 1);
        const QString question = s.fx.questions.first().text;
        // The question shows the path with the platform's own separators, so the expected path is
        // converted in the same way.
        QVERIFY2(question.contains(QDir::toNativeSeparators(s.path(QStringLiteral("Config.ini")))),
                 qPrintable(question));
        QVERIFY2(question.contains(entry), qPrintable(question));
        // The question has to come before the upload takes any step: after a "no", no port has
        // been opened and the panel can still be used.
        QVERIFY(s.fx.openedPorts.isEmpty());
        QVERIFY(s.form.generalPanel.enabled);
        s.form.runHandler([&] { writeOfflineFile(s.form); });
        // A "no" is not remembered, so the offline file asks again, and it does so before the save
        // dialog appears.
        QCOMPARE(s.fx.questions.size(), 2);
        QVERIFY(s.fx.saveDialogs.isEmpty());
        QVERIFY(!QFile::exists(s.path(QStringLiteral("VKLD.txt"))));

        // Yes holds for the rest of the run.
        s.fx.confirmAnswer = true;
        s.form.runHandler([&] { startUpload(s.form); });
        // The questions so far are the refused upload, the refused offline file and now the
        // accepted upload. The offline file below must leave the count at 3.
        QCOMPARE(s.fx.questions.size(), 3);
        QCOMPARE(s.fx.openedPorts, QStringList{QStringLiteral("COM3")});
        s.form.runHandler([&] { writeOfflineFile(s.form); });
        QCOMPARE(s.fx.questions.size(), 3);
    }

    // Entries that are simply absent do not make the settings half-read: this file holds the model
    // alone, and the offline file is still written without a question.
    void wholeSettingsAskNothing()
    {
        StartedForm s("[Config]\r\nComboBox_Type=1\r\n");
        s.fx.nextSaveName = s.path(QStringLiteral("VKLD.txt"));
        s.form.runHandler([&] { writeOfflineFile(s.form); });
        QVERIFY(s.fx.questions.isEmpty());
        QVERIFY(QFile::exists(s.path(QStringLiteral("VKLD.txt"))));
    }

    // Read as before (the list keeps what it showed), but said on the status line.
    void aPositionOutsideItsListIsNamed_data()
    {
        QTest::addColumn<QByteArray>("configIni");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("laneCount");
        // Stored numbers are list positions. 150 converts as a number but lies past the end of the
        // list, so the list keeps the 40 it showed before.
        QTest::newRow("lane count 150") << QByteArray("[Config]\r\nComboBox_Num=150\r\n")
                                        << "ComboBox_Num 的值 150 不在列表中，仍为 40"
                                        << "40";
        // Position 4 is the fifth item, so the lane count becomes 5 and is not what the note
        // complains about; the key's position 500 is.
        QTest::newRow("remote key past its list") << QByteArray("[Config]\r\nComboBox_Num=4\r\nComboBox_Key3_2=500\r\n")
                                                  << "ComboBox_Key3_2 的值 500 不在列表中，仍为 0"
                                                  << "5";
        // The lane count stays at 40, and position 500 is past the key list as well. The status
        // line has room for the first of the two and a count of 1 for the rest.
        QTest::newRow("two of them: the first, and how many more")
            << QByteArray("[Config]\r\nComboBox_Num=150\r\nComboBox_Key3_2=500\r\n")
            << "Config.ini：ComboBox_Num 的值 150 不在列表中，仍为 40（另有 1 项）"
            << "40";
    }
    void aPositionOutsideItsListIsNamed()
    {
        QFETCH(QByteArray, configIni);
        QFETCH(QString, note);
        QFETCH(QString, laneCount);
        StartedForm s(configIni);
        QVERIFY(s.fx.messages.isEmpty());
        // Only the end of the caption is compared, so most rows leave open what stands in front of
        // the note.
        QVERIFY2(s.form.statusLine.caption.endsWith(note), qPrintable(s.form.statusLine.caption));
        QCOMPARE(s.form.laneCountList.text, laneCount);
        // A position outside its list is milder than a value that does not convert: no box is
        // shown and the form is not marked as half-read.
        QVERIFY(!s.form.halfRead);
    }

    void unreadableFileStartsLikeAFirstRun()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("Config.ini")), "[Config]\r\nEdit_TimeOut=7\r\n");
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        FaultyFileStore store;
        // The file exists and holds 7, but the store refuses to read it. The result must be the
        // first-run 1000 with no message, unlike a file that is read and turns out to be bad.
        store.failReads = true;
        form.files = &store;
        startUp(form);
        QVERIFY(fx.messages.isEmpty());
        QCOMPARE(form.timeoutSeconds.text, QStringLiteral("1000"));
    }

    // Anything above 16 MiB is no settings file: refused unread at start-up
    // with its size, and never written over at close.
    void configIniAboveTheSizeLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        writeAll(path, "[Config]\r\nEdit_TimeOut=7\r\n");
        // Growing the file keeps its text at the front and takes it one byte over the limit: 16 ×
        // 1024 × 1024 + 1 = 16777217, the number looked for in the message below.
        QVERIFY(QFile::resize(path, FileStore::MaxFileBytes + 1));
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        startUp(form);
        QCOMPARE(fx.messages.size(), 1);
        // The message is built in lines: the heading, the path, then the reason with the size.
        // value() gives an empty string for a line that is absent, so a shorter message fails the
        // comparison instead of reading out of range.
        const QStringList lines = fx.messages.first().text.split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("读取配置文件config.ini失败!"));
        QCOMPARE(lines.value(1), QDir::toNativeSeparators(path));
        QVERIFY2(lines.value(2).contains(QStringLiteral("16777217")), qPrintable(lines.value(2)));
        QCOMPARE(form.timeoutSeconds.text, QStringLiteral("1000")); // started as a first run

        closeWindow(form);
        QCOMPARE(fx.messages.size(), 2);
        QCOMPARE(fx.messages.last().text.split(u'\n').first(), QStringLiteral("写入配置文件config.ini失败!"));
        // The save at close refuses too and ends the program with -1. Going ahead would have
        // replaced a file whose contents were never read, which the size and the opening text
        // checked next rule out.
        QCOMPARE(fx.exitStatus, std::optional<int>(-1));
        QCOMPARE(QFileInfo(path).size(), FileStore::MaxFileBytes + 1);
        QVERIFY(readAll(path).startsWith("[Config]\r\nEdit_TimeOut=7\r\n"));
    }

    // The save can fail in two ways: the store refuses the write, or a field's text does not
    // convert to a number while the entries are being put together.
    void failedWriteAtCloseEndsTheProgram_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("disk full") << true;
        QTest::newRow("a ticket count that is no number") << false;
    }
    void failedWriteAtCloseEndsTheProgram()
    {
        QFETCH(bool, diskFull);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        const QByteArray before("[Config]\r\nCOM=COM5\r\n");
        writeAll(path, before);
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        FaultyFileStore store;
        form.files = &store;
        startUp(form);
        // Switched on after startUp, so that the load runs on a working store and the failure
        // falls on the close alone.
        store.failWrites = diskFull;
        if (!diskFull)
            form.ticket[0].redSum.setText(QStringLiteral("x"));
        closeWindow(form);
        QCOMPARE(fx.messages.size(), 1);
        QCOMPARE(fx.messages.first().text.split(u'\n').first(), QStringLiteral("写入配置文件config.ini失败!"));
        QCOMPARE(fx.exitStatus, std::optional<int>(-1));
        // The two failures leave different files behind. A refused write keeps the old bytes
        // whole, while a bad ticket count still saves the entries ahead of it.
        if (diskFull)
            QCOMPARE(readAll(path), before);
        else // the entries before the bad one are in the file, none after it
            QVERIFY(readAll(path).endsWith("\r\nComboBox_CSXG10=0\r\n"));
    }

    void writtenIntoTheStartupDirectory()
    {
        QTemporaryDir startDir, laterDir;
        FakeEffects fx;
        fx.workingDir = startDir.path();
        MainForm form(fx);
        startUp(form);
        // startUp has recorded its directory in the form, and the close must use that record
        // instead of asking for the working directory again.
        fx.workingDir = laterDir.path(); // a file dialog moved it
        closeWindow(form);
        QVERIFY(QFile::exists(startDir.filePath(QStringLiteral("Config.ini"))));
        QVERIFY(!QFile::exists(laterDir.filePath(QStringLiteral("Config.ini"))));
    }

    void startUpStoppedBeforeTheLoad()
    {
        QTemporaryDir dir;
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        QVERIFY(form.startupDirectory.isEmpty());
        // The save converts these texts to numbers, so they need a number in them; otherwise the
        // close would fail for a reason this test is not about.
        for (TicketRow &row : form.ticket) // start-up would have given them their texts
            for (ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
                count->setText(QStringLiteral("0"));
        // With no start-up directory recorded, the close falls back to the current working
        // directory.
        closeWindow(form);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Config.ini"))));
        QVERIFY(!fx.exitStatus);
    }

    void folderThatAllowsNoNewFileStillSaves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        writeAll(path, "[Config]\r\nCOM=COM5\r\n");
        FakeEffects fx;
        fx.workingDir = dir.path();
        MainForm form(fx);
        FaultyFileStore store;
        // The folder takes no new file but the existing one can be written, so a save that
        // depended on creating a second file beside it would fail here.
        store.folderRefusesNewFiles = true;
        form.files = &store;
        startUp(form);
        form.portList.setText(QStringLiteral("COM6"));
        closeWindow(form);
        QVERIFY(fx.messages.isEmpty());
        QVERIFY(!fx.exitStatus);
        QVERIFY(readAll(path).startsWith("[Config]\r\nCOM=COM6\r\nComboBox_Type=0\r\n"));
    }

    // A start-up directory that takes no file (Program Files, a read-only
    // share) would lose every change at close: the per-user folder keeps
    // them, the status line names it, and a failure names the file used.
    void readOnlyStartupDirectory_data()
    {
        // Three flags describe the setting and the outcome; the start-up directory itself is
        // read-only in all three rows.
        QTest::addColumn<bool>("userFolder");         // the system offers one
        QTest::addColumn<bool>("userFolderReadOnly"); // ...which takes nothing either
        QTest::addColumn<bool>("kept");               // the change survives the restart
        QTest::newRow("kept in the per-user folder") << true << false << true;
        QTest::newRow("no per-user folder") << false << false << false;
        QTest::newRow("per-user folder read-only too") << true << true << false;
    }
    void readOnlyStartupDirectory()
    {
        QFETCH(bool, userFolder);
        QFETCH(bool, userFolderReadOnly);
        QFETCH(bool, kept);
        QTemporaryDir startDir, userDir;
        const QString inStartDir = startDir.filePath(QStringLiteral("Config.ini"));
        const QString perUser = userDir.filePath(QStringLiteral("Config.ini"));
        // The per-user folder is chosen as soon as the system offers one, even if it turns out to
        // be read-only, so that is the path a failure has to name.
        const QString used = userFolder ? perUser : inStartDir;
        FaultyFileStore store;
        store.readOnlyFolders << startDir.path();
        if (userFolderReadOnly)
            store.readOnlyFolders << userDir.path();

        // The first start changes the timeout to 42 and the second shows whether that lasted. The
        // store is shared by both, so the folders stay read-only throughout.
        for (int start = 0; start < 2; ++start) {
            FakeEffects fx;
            fx.workingDir = startDir.path();
            fx.userDir = userFolder ? userDir.path() : QString();
            MainForm form(fx);
            form.files = &store;
            startUp(form);
            QCOMPARE(form.statusLine.caption,
                     userFolder ? QStringLiteral("配置文件：") + QDir::toNativeSeparators(perUser)
                                : QStringLiteral("欢迎使用可编程抽奖控制器"));
            // Only a second start after a kept save shows 42. When nothing could be written, the
            // second start is a first run again and shows 1000.
            QCOMPARE(form.timeoutSeconds.text, start == 1 && kept ? QStringLiteral("42") : QStringLiteral("1000"));
            form.timeoutSeconds.text = QStringLiteral("42");
            closeWindow(form);
            if (kept) {
                QVERIFY(fx.messages.isEmpty());
                QVERIFY(!fx.exitStatus);
                continue;
            }
            // Where the change cannot be kept, both starts end in the same way: one message naming
            // the file, and exit status -1.
            QCOMPARE(fx.messages.size(), 1);
            const QStringList lines = fx.messages.first().text.split(u'\n');
            QCOMPARE(lines.first(), QStringLiteral("写入配置文件config.ini失败!"));
            QCOMPARE(lines.value(1), QDir::toNativeSeparators(used));
            QCOMPARE(fx.exitStatus, std::optional<int>(-1));
        }
        QVERIFY(!QFile::exists(inStartDir));
        QCOMPARE(QFile::exists(perUser), kept);
    }
    // A second window on a Config.ini another window holds asks first: opened,
    // it reads the file and leaves it alone at close; else the program ends.
    void secondWindowOnTheFileAsksFirst_data()
    {
        QTest::addColumn<bool>("openWithoutSaving");
        QTest::newRow("open without saving") << true;
        QTest::newRow("quit") << false;
    }
    void secondWindowOnTheFileAsksFirst()
    {
        QFETCH(bool, openWithoutSaving);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        const QByteArray held = "[Config]\r\nCOM=COM5\r\n";
        writeAll(path, held);
        FakeEffects fx;
        fx.workingDir = dir.path();
        // Makes the fake system report this path as held by another window. It has to be in place
        // before startUp, which is where the question is asked.
        fx.heldElsewhere << path;
        fx.confirmAnswer = openWithoutSaving;
        MainForm form(fx);
        startUp(form);
        QCOMPARE(fx.questions.size(), 1);
        QVERIFY(fx.questions.first().text.startsWith(
            QStringLiteral("配置文件 %1 已在另一个窗口中打开。").arg(QDir::toNativeSeparators(path))));
        if (!openWithoutSaving) {
            // Choosing to quit is a normal end, so the status is 0 and not the -1 of a failed
            // save.
            QCOMPARE(fx.exitStatus, std::optional<int>(0));
            return;
        }
        QVERIFY(!fx.exitStatus);
        QCOMPARE(form.portList.text, QStringLiteral("COM5"));
        QCOMPARE(form.windowCaption,
                 QStringLiteral("VK-抽奖控制器设置软件v2.0（不保存：配置文件已在另一个窗口中打开）"));
        // The edit gives the close something to lose: the file must still hold COM5 afterwards,
        // and since not saving was agreed to, no failure is reported.
        form.portList.setText(QStringLiteral("COM6"));
        closeWindow(form);
        QVERIFY(fx.messages.isEmpty());
        QVERIFY(!fx.exitStatus);
        QCOMPARE(readAll(path), held);
    }

    // Started from the desktop menu (no folder of its own: the home folder),
    // the window keeps Config.ini in the per-user folder, beginning from the
    // file a menu start used to write into the start folder; a start from a
    // folder keeps it there, as ever.
    void menuStartWorksInTheUserFolder_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("from the menu") << true;
        QTest::newRow("from a folder") << false;
    }
    void menuStartWorksInTheUserFolder()
    {
        QFETCH(bool, fromMenu);
        QTemporaryDir home, userDir;
        const QString inHome = home.filePath(QStringLiteral("Config.ini"));
        const QString perUser = userDir.filePath(QStringLiteral("Config.ini"));
        const QByteArray earlier = "[Config]\r\nCOM=COM5\r\n";
        writeAll(inHome, earlier);
        // The first start has to show COM5 from the file in the home folder, whichever way it was
        // started. The second has to show the COM6 saved by the first, wherever that save went.
        for (const QString &expected : {QStringLiteral("COM5"), QStringLiteral("COM6")}) {
            FakeEffects fx;
            fx.workingDir = home.path();
            fx.userDir = userDir.path();
            MainForm form(fx);
            form.workingStateInUserFolder = fromMenu;
            startUp(form);
            QCOMPARE(form.statusLine.caption,
                     fromMenu ? QStringLiteral("配置文件：") + QDir::toNativeSeparators(perUser)
                              : QStringLiteral("欢迎使用可编程抽奖控制器"));
            QCOMPARE(form.portList.text, expected);
            form.portList.setText(QStringLiteral("COM6"));
            closeWindow(form);
            QVERIFY(fx.messages.isEmpty());
        }
        // A menu start leaves the home folder's file as it was and creates the per-user one. A
        // start from a folder does the opposite, even though a per-user folder is on offer.
        QCOMPARE(QFile::exists(perUser), fromMenu);
        QCOMPARE(readAll(inHome).contains("COM=COM6\r\n"), !fromMenu);
    }

    // The first start in the per-user folder begins from the start-up
    // directory's own file, which stays as it was.
    void readOnlyStartupDirectoryHandsItsFileOn()
    {
        QTemporaryDir startDir, userDir;
        const QString inStartDir = startDir.filePath(QStringLiteral("Config.ini"));
        const QByteArray prepared = "[Config]\r\nCOM=COM5\r\n";
        writeAll(inStartDir, prepared);
        FaultyFileStore store;
        // The start-up directory can be read but not written, so its file can be taken as the
        // beginning while later saves go to the per-user folder.
        store.readOnlyFolders << startDir.path();
        // On the second start both files exist, one with COM5 and one with COM6. Seeing COM6 shows
        // that the per-user file goes before the one it was begun from.
        const QStringList seen = {QStringLiteral("COM5"), QStringLiteral("COM6")};
        for (const QString &expected : seen) {
            FakeEffects fx;
            fx.workingDir = startDir.path();
            fx.userDir = userDir.path();
            MainForm form(fx);
            form.files = &store;
            startUp(form);
            QCOMPARE(form.portList.text, expected);
            form.portList.setText(QStringLiteral("COM6"));
            closeWindow(form);
            QVERIFY(fx.messages.isEmpty());
        }
        QCOMPARE(readAll(inStartDir), prepared);
        QVERIFY(readAll(userDir.filePath(QStringLiteral("Config.ini"))).contains("COM=COM6\r\n"));
    }
};

// The GUI-less main is enough because the tests set and read the form's state directly and no
// window is shown. The .moc include has to follow, since the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(WorkingStateTest)
#include "WorkingStateTest.moc"
