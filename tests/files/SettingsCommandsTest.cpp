// The four save and load buttons.
#include <QTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "StartedForm.h"

#include "FakeEffects.h"
#include "FaultyFileStore.h"
#include "FillEverySetting.h"
#include "FormSnapshot.h"
#include "IniEntries.h"
#include "files/SettingsCommands.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

using Command = void (*)(MainForm &);
// Test data columns hold their values in a QVariant, so the function pointer type must be
// registered before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Command)

namespace {

// The failure boxes carry a fixed heading on the first line and the path and reason after it, so
// the heading is compared exactly and the rest with contains(). Text without a line break comes
// back whole.
QString firstLine(const MessageBoxRequest &box)
{
    return box.text.section(u'\n', 0, 0);
}

} // namespace

// Runs the save and load commands on a started form with fake dialogs, message boxes and file
// store. A test puts the dialog's answer in nextSaveName or nextOpenName, calls the command, and
// then reads from fx and store what was asked, shown and written. An answer left unset acts as
// Cancel. snapshot() turns the form's state into text lines, so whole windows can be compared
// before and after.
class SettingsCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // The cast gives the value the column's exact type, which a bare function name would not have.
    // The save flag decides which of the two dialog lists must hold the request.
    void dialogSetUpAndCancel_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("save");
        QTest::newRow("BitBtn3Click") << Command(saveSettings) << true;
        QTest::newRow("BitBtn20Click") << Command(saveTicketSettings) << true;
        QTest::newRow("BitBtn4Click") << Command(loadSettings) << false;
        QTest::newRow("BitBtn19Click") << Command(loadTicketSettings) << false;
    }
    void dialogSetUpAndCancel()
    {
        QFETCH(Command, command);
        QFETCH(bool, save);
        StartedForm s;
        // Both baselines are taken after start-up, so the repaints that belong to starting the
        // form are not counted against the command.
        const QStringList before = snapshot(s.form);
        const int repaints = s.form.prizeGrid.repaints;
        command(s.form);

        // The expected list must hold one request and the opposite list none, so a save that
        // opened the load dialog would fail here.
        const QList<FileDialogRequest> &dialogs = save ? s.fx.saveDialogs : s.fx.openDialogs;
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE((save ? s.fx.openDialogs : s.fx.saveDialogs).size(), 0);
        const FileDialogRequest &d = dialogs.first();
        QVERIFY(d.allowMultiSelect);
        QVERIFY(d.fileMustExist);
        QCOMPARE(d.filter, QStringLiteral("All files (*.*)|*.*|ini files (*.ini)|*.ini"));
        // The filter string holds two pairs of description and pattern. The index counts from 1,
        // so 2 preselects the ini files.
        QCOMPARE(d.filterIndex, 2);
        // A save starts in a relative folder with a pattern as its file name, a load in an
        // absolute folder with no name.
        QCOMPARE(d.initialFolder, save ? QStringLiteral("保存设置") : QStringLiteral("/opt/lamp/ini"));
        QCOMPARE(d.fileName, save ? QStringLiteral("*.ini") : QString());

        // Cancelled: nothing written, nothing shown; a load still repaints the grid.
        QVERIFY(s.fx.messages.isEmpty());
        QVERIFY(s.store.replacedPaths.isEmpty());
        QCOMPARE(snapshot(s.form), before);
        // The expected count is one higher for a load and unchanged for a save.
        QCOMPARE(s.form.prizeGrid.repaints, repaints + (save ? 0 : 1));
    }

    // The entry counts come from the key lists: 41 keys in Config plus 3 tables of 100 lanes give
    // 341, and the ticket scope adds 10 settings for 10 modes and one checkbox, so 341 + 101 =
    // 442. The ticket save succeeds without a message.
    void saveForcesIniAndWritesOnlyItsScope_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("BitBtn3Click, settings.txt") << Command(saveSettings) << "settings.txt"
                                                    << "settings.ini" << 341 << true;
        QTest::newRow("BitBtn20Click, settings.txt") << Command(saveTicketSettings) << "settings.txt"
                                                     << "settings.ini" << 442 << false;
        QTest::newRow("a name without extension") << Command(saveSettings) << "mine"
                                                  << "mine.ini" << 341 << true;
        QTest::newRow("over a file with sections of its own") << Command(saveSettings) << "old.ini"
                                                              << "old.ini" << 341 << true;
    }
    void saveForcesIniAndWritesOnlyItsScope()
    {
        QFETCH(Command, command);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(int, entries);
        QFETCH(bool, confirms);
        StartedForm s;
        // This file exists in all rows, but only the last one saves over it. The save must replace
        // it as a whole: had its entries been merged, x, mine and the ticket CheckBox8 would raise
        // the count from 341 to 344.
        writeAll(s.path(QStringLiteral("old.ini")),
                 "[Other]\r\nx=1\r\n[Config]\r\nmine=2\r\n[ConfigChaiPiao]\r\nCheckBox8=1\r\n");
        s.fx.nextSaveName = s.path(chosen);
        command(s.form);

        // One path means one write, made under the forced name: settings.txt becomes settings.ini,
        // and no settings.txt may appear beside it.
        QCOMPARE(s.store.replacedPaths, QStringList{s.path(written)});
        const IniEntries file(readAll(s.path(written)));
        QCOMPARE(file.keys.size(), entries);
        QCOMPARE(file.sections.first(), QStringLiteral("Config"));
        QVERIFY(!file.sections.contains(QStringLiteral("Other")));
        QVERIFY(!QFile::exists(s.path(QStringLiteral("settings.txt"))));
        QCOMPARE(s.fx.messageTexts(), confirms ? QStringList{"写入文件成功!"} : QStringList{});
        if (confirms)
            QCOMPARE(s.fx.messages.first().icon, MessageIcon::None);
    }

    // One file with all 442 entries is loaded twice into a second form, first by the ordinary
    // command and then by the ticket command, to show what each takes from the same content.
    void loadsRepaintAndKeepTheirScope()
    {
        StartedForm source;
        fillEverySetting(source.form);
        const QString full = source.path(QStringLiteral("full.ini"));
        source.fx.nextSaveName = full;
        // The ticket save is used because its scope includes the ticket section; a file from
        // saveSettings would have no ticket rows for the first load to ignore.
        saveTicketSettings(source.form);

        // The ordinary panel's load takes the main settings and leaves the ticket rows.
        StartedForm target;
        target.fx.nextOpenName = full;
        const QStringList ticketBefore = snapshot(target.form).filter(QRegularExpression("^(mode\\d+\\.|manualDraw)"));
        // Ten rows of ten controls plus manualDraw give 101 lines. The count guards the loop
        // below, which would pass without checking anything if the pattern matched no line.
        QCOMPARE(ticketBefore.size(), 101);
        const int repaints = target.form.prizeGrid.repaints;
        loadSettings(target.form);
        QVERIFY(target.fx.messages.isEmpty());
        QCOMPARE(target.form.portList.text, QStringLiteral("COM7"));
        // The last lane of the last table shows that the load ran through to the end of the main
        // settings.
        QCOMPARE(target.form.prize.releaseInterval[100], 100100);
        for (const QString &line : ticketBefore)
            QVERIFY2(snapshot(target.form).contains(line), qPrintable(line));
        QCOMPARE(target.form.prizeGrid.repaints, repaints + 2); // applyLaneCount and the load's repaint

        // The ticket panel's load takes everything.
        loadTicketSettings(target.form);
        // The dialog answer set earlier still applies, so this load reads the same file, and now
        // the ticket rows must match as well.
        QCOMPARE(snapshot(target.form), snapshot(source.form));
    }

    // The main file has no ticket section, and a ticket load then resets those rows to defaults.
    // Filling the form first matters, because otherwise rows that were left untouched could look
    // like defaults.
    void ticketLoadOfAMainFileGivesTicketDefaults()
    {
        StartedForm s;
        fillEverySetting(s.form);
        const QString main = s.path(QStringLiteral("main.ini"));
        s.fx.nextSaveName = main;
        saveSettings(s.form);
        s.fx.nextOpenName = main;
        loadTicketSettings(s.form);
        for (const TicketRow &row : s.form.ticket) {
            for (const ComboBoxState *list : {&row.powerOnEffect, &row.drawEffect, &row.winEffect, &row.timeoutEffect})
                QCOMPARE(list->itemIndex, 0);
            for (const ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
                QCOMPARE(count->text, QStringLiteral("0"));
            QCOMPARE(row.timeoutSeconds.text, QStringLiteral("30"));
            QVERIFY(row.append.checked);
        }
        QVERIFY(!s.form.manualDraw.checked);
        // The port comes from the file; a port missing there would have become COM1.
        QCOMPARE(s.form.portList.text, QStringLiteral("COM7"));
    }

    // A save the operator asked for never ends the program: it says which file
    // and why, and the window keeps everything.
    void failedSaveIsReportedAndTheProgramGoesOn_data()
    {
        // The bad count is paired with the ticket save because the main scope holds no ticket
        // keys. Its reason must be the label of the field that failed, here the red total of mode
        // 3.
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("reason");
        QTest::newRow("BitBtn20Click, a ticket count that is no number")
            << Command(saveTicketSettings) << false << QStringLiteral("模式3 红球总数");
        QTest::newRow("BitBtn3Click, disk full")
            << Command(saveSettings) << true << QStringLiteral("No space left on device");
        QTest::newRow("BitBtn20Click, disk full")
            << Command(saveTicketSettings) << true << QStringLiteral("No space left on device");
    }
    void failedSaveIsReportedAndTheProgramGoesOn()
    {
        QFETCH(Command, command);
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        StartedForm s;
        const QString path = s.path(QStringLiteral("kept.ini"));
        const QByteArray before("[Config]\r\nCOM=COM3\r\n");
        writeAll(path, before);
        fillEverySetting(s.form);
        // This must follow fillEverySetting, which would overwrite the text. Index 2 is the third
        // row, hence mode 3 in the expected label.
        if (!diskFull)
            s.form.ticket[2].redSum.setText(QStringLiteral("abc"));
        s.store.failWrites = diskFull;
        // Taken after the bad text is in place, so the later comparison also proves that the
        // operator's "abc" stays in the window.
        const QStringList window = snapshot(s.form);
        s.fx.nextSaveName = path;
        command(s.form);

        QCOMPARE(s.fx.messages.size(), 1);
        const MessageBoxRequest &box = s.fx.messages.first();
        // The settings-file write report, in a plain box, then the file and the reason.
        QCOMPARE(firstLine(box), QStringLiteral("写入配置文件config.ini失败!"));
        QCOMPARE(box.caption, QString());
        QCOMPARE(box.icon, MessageIcon::None);
        QVERIFY(box.text.contains(QDir::toNativeSeparators(path))); // the path as the system spells it
        QVERIFY(box.text.contains(reason));
        // An empty exitStatus means that no exit was requested.
        QVERIFY(!s.fx.exitStatus);
        QCOMPARE(snapshot(s.form), window);
        // The old bytes are promised only when the disk is full. The row with the bad count makes
        // no claim here about what the file holds.
        if (diskFull)
            QCOMPARE(readAll(path), before);
    }

#ifdef Q_OS_UNIX // named pipes among the files
    // A save onto a named pipe used to put a regular file in its place and
    // report success.
    void saveOntoANamedPipeIsRefused()
    {
        StartedForm s;
        const QString path = s.path(QStringLiteral("pipe.ini"));
        // The result is checked so that a pipe that could not be made fails here and not as a
        // misleading error further down.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        s.fx.nextSaveName = path;
        saveTicketSettings(s.form);
        QCOMPARE(s.fx.messages.size(), 1);
        const MessageBoxRequest &box = s.fx.messages.first();
        QCOMPARE(firstLine(box), QStringLiteral("写入配置文件config.ini失败!"));
        QVERIFY(box.text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(box.text.contains(QStringLiteral("Not a regular file")));
        struct stat st { };
        // lstat looks at the directory entry without opening it. Opening a pipe to read it could
        // block until a writer appears.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
#endif

    // Every settings file that cannot be read gets the one read-failure box.
    void failedLoad_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("trouble"); // "letters", "unreadable" or "too large"
        QTest::newRow("BitBtn4Click, letters in the model") << Command(loadSettings) << "letters";
        QTest::newRow("BitBtn19Click, letters in the model") << Command(loadTicketSettings) << "letters";
        QTest::newRow("BitBtn4Click, a file that cannot be read") << Command(loadSettings) << "unreadable";
        QTest::newRow("BitBtn19Click, a file above 16 MiB") << Command(loadTicketSettings) << "too large";
    }
    // One file serves all three troubles: it has a valid port, then a model with letters, then a
    // valid power-on effect. The order of these keys decides which settings change before the read
    // stops.
    void failedLoad()
    {
        QFETCH(Command, command);
        QFETCH(QString, trouble);
        StartedForm s;
        const QString path = s.path(QStringLiteral("bad.txt"));
        writeAll(path, "[Config]\r\nCOM=COM9\r\nComboBox_Type=L100\r\nComboBox_Init=1\r\n");
        s.store.failReads = trouble == "unreadable";
        // The limit is 16 MiB, or 16777216 bytes, so one byte more is the smallest refused size
        // and gives the 16777217 in the reason.
        if (trouble == "too large")
            QVERIFY(QFile::resize(path, FileStore::MaxFileBytes + 1));
        s.fx.nextOpenName = path;
        const int repaints = s.form.prizeGrid.repaints;
        const QString startPort = s.form.portList.text;
        command(s.form);

        QCOMPARE(s.fx.messages.size(), 1);
        const MessageBoxRequest &box = s.fx.messages.first();
        QCOMPARE(firstLine(box), QStringLiteral("读取配置文件config.ini失败!"));
        QVERIFY(box.text.contains(QDir::toNativeSeparators(path))); // the path as the system spells it
        const QString reason = trouble == "letters" ? QStringLiteral("控制器型号：")
            : trouble == "unreadable"               ? QStringLiteral("Permission denied")
                                                    : QStringLiteral("16777217 bytes");
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        QCOMPARE(box.caption, QStringLiteral("信息提示!"));
        QCOMPARE(box.icon, MessageIcon::Information);
        QVERIFY(box.systemModal);
        // COM stands before the bad model and is already applied when the read stops. In the other
        // two cases no content is applied, so the port from start-up stays.
        QCOMPARE(s.form.portList.text, trouble == "letters" ? QStringLiteral("COM9") : startPort);
        // The file asks for 1, but this key comes after the model and is not reached.
        QCOMPARE(s.form.powerOnEffect.itemIndex, 0);
        // A failed load still repaints once. The successful load above gives two, because
        // applyLaneCount also runs there.
        QCOMPARE(s.form.prizeGrid.repaints, repaints + 1);
        QVERIFY(!s.fx.exitStatus);
    }
};

// The form is plain state, so a core application without a display is enough.
QTEST_GUILESS_MAIN(SettingsCommandsTest)
#include "SettingsCommandsTest.moc"
