// Every file the tool writes, saved onto a disk that is really full: the old
// file stays byte for byte and the failure names the file and the reason.
#include <QTest>

#include "FakeEffects.h"
#include "SmallFilesystem.h"
#include "StartedForm.h"
#include "files/OfflineFile.h"
#include "files/ProfileFile.h"
#include "files/SettingsCommands.h"
#include "form/MainForm.h"
#include "form/PasswordStore.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

// Saves through five routes onto a small filesystem that is filled beforehand, then checks the
// bytes left on it and the text shown to the operator. A Target picks the route, and Rig starts a
// form whose working folder is that filesystem. Both tests save once while there is room, change
// the form, fill the disk and save again. The second test adds the places where a failed close can
// still put the settings. Where the filesystem cannot be mounted, the tests are skipped.
enum class Target {
    WorkingState,
    SaveSettings,
    SaveSettingsFile,
    OfflineFile,
    PasswordFile
};

// The form is constructed from fx, so fx must stay declared before it. The filesystem is held by
// reference and has to outlive the Rig; the tests declare it first.
struct Rig {
    SmallFilesystem &fs;
    FakeEffects fx;
    MainForm form{fx};
    PasswordStore password;
    explicit Rig(SmallFilesystem &f)
        : fs(f)
        , password(f.filePath(QStringLiteral("AdvancedPassword.ini")))
    {
        // Set before startUp, so the form starts with the small filesystem as its working folder.
        fx.workingDir = fs.path();
        fx.confirmAnswer = false; // a close that fails offers to save elsewhere: declined
        startUp(form);
    }

    // Gives the name of the file a target leaves on the disk. save() offers the same name to the
    // dialog, so the tests know the path to read beforehand.
    static QString fileName(Target target)
    {
        switch (target) {
        case Target::WorkingState:
            return QStringLiteral("Config.ini");
        case Target::SaveSettings:
        case Target::SaveSettingsFile:
            return QStringLiteral("settings.ini");
        case Target::OfflineFile:
            return QStringLiteral("settings.txt");
        case Target::PasswordFile:
            return QStringLiteral("AdvancedPassword.ini");
        }
        return {};
    }

    // Runs the save; returns the failure the operator was shown, empty when none.
    QString save(Target target, const QString &newPassword)
    {
        // Boxes of an earlier save are dropped, otherwise the search at the end could return an
        // old failure.
        fx.messages.clear();
        fx.nextSaveName = fs.filePath(fileName(target));
        switch (target) {
        case Target::WorkingState:
            closeWindow(form);
            break;
        case Target::SaveSettings:
            form.runHandler([this] { saveSettings(form); });
            break;
        case Target::SaveSettingsFile:
            form.runHandler([this] { saveTicketSettings(form); });
            break;
        case Target::OfflineFile:
            form.runHandler([this] { writeOfflineFile(form); });
            break;
        case Target::PasswordFile:
            // The password file is written without the form, so its failure comes from
            // errorString() and not from a message box.
            return password.change(newPassword) ? QString() : password.errorString();
        }
        // The other routes report through message boxes. The first text containing 失败 ("failed")
        // is returned; a success box such as 写入文件成功! does not contain it and counts as no failure.
        for (const MessageBoxRequest &m : fx.messages)
            if (m.text.contains(QStringLiteral("失败")))
                return m.text;
        return {};
    }
};

} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT

private slots:
    void saveOntoAFullDisk_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<bool>("fits");

        const QList<std::pair<const char *, Target>> targets{{"Config.ini at close", Target::WorkingState},
                                                             {"保存设置", Target::SaveSettings},
                                                             {"保存设置文件", Target::SaveSettingsFile},
                                                             {"offline file", Target::OfflineFile},
                                                             {"password file", Target::PasswordFile}};
        for (const auto &[name, target] : targets)
            QTest::addRow("%s, no room", name) << target << qint64(0) << false;
        // The full-scope documents are larger than a page: a save that stopped at
        // the full page used to leave them cut at 4096 bytes.
        QTest::addRow("Config.ini at close, 4 KB free") << Target::WorkingState << qint64(4096) << false;
        QTest::addRow("保存设置文件, 4 KB free") << Target::SaveSettingsFile << qint64(4096) << false;
        // Where the new file fits it is written, so the failures above are the disk's.
        QTest::addRow("保存设置, 4 KB free") << Target::SaveSettings << qint64(4096) << true;
        QTest::addRow("offline file, 4 KB free") << Target::OfflineFile << qint64(4096) << true;
        QTest::addRow("password file, 4 KB free") << Target::PasswordFile << qint64(4096) << true;
    }
    // The first save, with room, supplies the bytes to compare with. After the changes the disk is
    // filled up to freeBytes, and the same target is saved again.
    void saveOntoAFullDisk()
    {
        QFETCH(Target, target);
        QFETCH(qint64, freeBytes);
        QFETCH(bool, fits);
        SmallFilesystem fs(64);
        if (!fs.mounted())
            QSKIP(qPrintable(fs.skipReason()));

        Rig rig(fs);
        const QString path = fs.filePath(Rig::fileName(target));
        QCOMPARE(rig.save(target, QStringLiteral("first")), QString());
        const QByteArray before = readAll(path);
        QVERIFY(!before.isEmpty());

        // A form field, a prize value and the password all change, so the second save has
        // something new to write. Without a change the rows that fit could not show that the file
        // was rewritten.
        rig.form.portList.setText(QStringLiteral("COM9"));
        rig.form.prize.winTotal[1] = 7;
        QVERIFY(fs.fill(freeBytes));
        const QString failure = rig.save(target, QStringLiteral("second"));

        QCOMPARE(fs.files(), QStringList{Rig::fileName(target)}); // no temporary file left behind
        if (fits) {
            QCOMPARE(failure, QString());
            QVERIFY(readAll(path) != before);
            return;
        }
        QCOMPARE(readAll(path), before);
        // The message shows the path with the platform's own separators, so the expected path is
        // converted before the search.
        QVERIFY2(failure.contains(QDir::toNativeSeparators(path)), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("No space left on device")), qPrintable(failure));
        // A failed close still ends the run, with status -1. The comparison with an optional also
        // fails when no exit was asked for at all.
        if (target == Target::WorkingState)
            QCOMPARE(rig.fx.exitStatus, std::optional<int>(-1));
        // A failure box is not enough: no success box may stand beside it.
        for (const MessageBoxRequest &m : rig.fx.messages)
            QVERIFY(m.text != QStringLiteral("写入文件成功!"));
        if (target == Target::PasswordFile) // advanced mode still opens with the old password
            QCOMPARE(rig.password.check(QStringLiteral("first")), PasswordStore::CheckResult::Match);
    }

    // A close that cannot write Config.ini names it and the reason, and the
    // settings of the run survive: in the per-user folder, or, where there is
    // none, in a file the operator is offered to save.
    void closeOntoAFullDiskKeepsTheSettings_data()
    {
        QTest::addColumn<bool>("userFolder");
        QTest::addColumn<bool>("accepts"); // the offer to save elsewhere
        // No row joins a per-user folder with an accepted offer, because with such a folder no
        // question is asked, as the count of questions below confirms.
        QTest::newRow("a copy in the per-user folder") << true << false;
        QTest::newRow("no per-user folder: saved where the operator says") << false << true;
        QTest::newRow("no per-user folder: the operator declines") << false << false;
    }
    void closeOntoAFullDiskKeepsTheSettings()
    {
        QFETCH(bool, userFolder);
        QFETCH(bool, accepts);
        SmallFilesystem fs(64);
        if (!fs.mounted())
            QSKIP(qPrintable(fs.skipReason()));
        QTemporaryDir elsewhere;
        Rig rig(fs);
        const QString path = fs.filePath(QStringLiteral("Config.ini"));
        // Puts a good Config.ini on the disk while there is room, before the answers for the
        // failing close are set.
        QCOMPARE(rig.save(Target::WorkingState, QString()), QString());
        const QByteArray before = readAll(path);

        // An empty userDir stands for a run without a per-user folder.
        rig.fx.userDir = userFolder ? elsewhere.path() : QString();
        rig.fx.confirmAnswer = accepts;
        // This folder lies outside the small filesystem, so a copy saved there still finds room.
        rig.fx.nextSaveName = elsewhere.filePath(QStringLiteral("settings.ini"));
        rig.form.portList.setText(QStringLiteral("COM9"));
        QVERIFY(fs.fill());
        rig.fx.messages.clear();
        // Called directly and not through Rig::save(), which would set nextSaveName back to a path
        // on the full disk.
        closeWindow(rig.form);

        QCOMPARE(readAll(path), before);
        QCOMPARE(rig.fx.exitStatus, std::optional<int>(-1));
        QVERIFY(!rig.fx.messages.isEmpty());
        // The lines of the first box are the heading, the path, the reason and, with a per-user
        // folder, the place of the copy. value() yields an empty string past the end, so a message
        // that is too short fails a comparison instead of reading out of range.
        const QStringList lines = rig.fx.messages.first().text.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("写入配置文件config.ini失败!"));
        QCOMPARE(lines.value(1), QDir::toNativeSeparators(path));
        QVERIFY2(lines.value(2).contains(QStringLiteral("No space left on device")), qPrintable(lines.value(2)));

        const QStringList saved = QDir(elsewhere.path()).entryList(QDir::Files);
        if (userFolder) {
            // With a per-user folder the copy is made without asking. Its name is taken from the
            // folder listing, since only the number of files is fixed here.
            QCOMPARE(rig.fx.questions.size(), 0);
            QCOMPARE(saved.size(), 1);
            QCOMPARE(lines.value(3),
                     QStringLiteral("本次运行的设置已另存到：")
                         + QDir::toNativeSeparators(elsewhere.filePath(saved.first())));
        } else {
            // The offer is made once whatever the answer, but only an accepted one leaves a file.
            // The failure box then has no fourth line.
            QCOMPARE(rig.fx.questions.size(), 1);
            QCOMPARE(lines.size(), 3);
            QCOMPARE(saved, accepts ? QStringList{"settings.ini"} : QStringList());
        }
        if (!saved.isEmpty()) {
            // COM9 was set after the last good save, so finding it proves that the copy holds the
            // settings of the run and not the older content of Config.ini.
            const ProfileFile copy(readAll(elsewhere.filePath(saved.first())));
            QCOMPARE(copy.value(QStringLiteral("Config"), QStringLiteral("COM")),
                     std::optional<QString>(QStringLiteral("COM9")));
        }
    }
};

QTEST_GUILESS_MAIN(FullDiskTest)
#include "FullDiskTest.moc"
