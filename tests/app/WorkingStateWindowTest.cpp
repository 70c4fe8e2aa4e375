// The window started from a folder it cannot write, closed and started again:
// the change made in between is kept, in the per-user folder.
#include <QTest>
#include <QTimer>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "SmallFilesystem.h"
#include "TestShellHooks.h"
#include "app/MainWindow.h"

using namespace ld;

// Starts the real MainWindow in a folder that cannot take its Config.ini and checks where the
// settings go and what the operator is told. The first slot runs two sessions through one lambda,
// linked by nothing but the disk; the second closes a window on a full file system and answers the
// real message box from a timer. Both slots set XDG_DATA_HOME and the current folder, which belong
// to the whole process, before they build a window.
class WorkingStateWindowTest : public QObject {
    Q_OBJECT

private slots:
    void readOnlyStartFolderKeepsTheChange()
    {
        QTemporaryDir start, userData;
        const QFileDevice::Permissions writable = QFile::permissions(start.path());
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(start.path(), readOnly)); // 0555
        // Declared after the folder, so it runs before the folder is removed, and also when a
        // check returns early.
        auto restore = qScopeGuard([&] { QFile::setPermissions(start.path(), writable); });
        QFile probe(start.filePath(QStringLiteral("probe")));
        // The effect is tested, not the bits: where root can still create files, the window has no
        // reason to turn to the per-user folder.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("a 0555 folder still takes files for this user (root); WorkingStateTest::readOnlyStartupDirectory "
                  "simulates the folder instead");
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
        QVERIFY(QDir::setCurrent(start.path()));
        const QString perUser = userData.filePath(QStringLiteral("LampDrawConfig/Config.ini"));
        QStringList messages;
        // A new window is built and destroyed in each call, so the second session can know the
        // value from the disk alone. A failed check in here leaves the lambda, not the slot.
        const auto run = [&](const std::function<void(MainWindow &)> &session) {
            MainWindow window(testShellHooks([&](const MessageBoxRequest &m) { messages << m.text; }));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.findChild<QLabel *>(QStringLiteral("statusLine"))->text(),
                     QStringLiteral("配置文件：") + QDir::toNativeSeparators(perUser));
            session(window);
            window.close();
        };
        run([](MainWindow &window) {
            auto *timeout = window.findChild<QLineEdit *>(QStringLiteral("timeoutSeconds"));
            // Typed digits replace the selection; without it they would join the text already
            // there.
            timeout->selectAll();
            QTest::keyClicks(timeout, QStringLiteral("42"));
        });
        QVERIFY(QFile::exists(perUser));
        run([](MainWindow &window) {
            QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("timeoutSeconds"))->text(), QStringLiteral("42"));
        });
        QCOMPARE(messages, QStringList{});
        QVERIFY(!QFile::exists(start.filePath(QStringLiteral("Config.ini"))));
    }

    // A close that fails is shown, naming the file, even when the application
    // is already quitting (the session ends): a box opened then used to return
    // at once, unseen, and the window ended with status -1 without a word.
    // Runs last: the application stays told to quit.
    void aFailedCloseIsShownWhileTheApplicationQuits()
    {
        SmallFilesystem fs(64);
        if (!fs.mounted())
            QSKIP(qPrintable(fs.skipReason()));
        QTemporaryDir userData;
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
        QVERIFY(QDir::setCurrent(fs.path()));
        QVERIFY(fs.fill());
        ShellHooks hooks; // real message boxes
        // Empty until the hook is called, which tells "never ended" from an end with status 0.
        std::optional<int> exitStatus;
        hooks.exit = [&](int status) { exitStatus = status; };
        MainWindow window(hooks);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QStringList seen; // the boxes the operator saw, each answered
        QTimer operatorAnswers;
        operatorAnswers.setInterval(50);
        // The box holds up close() in an event loop of its own, where this timer still fires. The
        // text is taken before the click closes the box.
        connect(&operatorAnswers, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        operatorAnswers.start();
        QCoreApplication::exit(0);
        window.close();
        operatorAnswers.stop();

        QCOMPARE(seen.size(), 1);
        // One box is certain here, so first() is valid; value() gives an empty string for a
        // missing line, which then fails its comparison.
        const QStringList lines = seen.first().split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("写入配置文件config.ini失败!"));
        QCOMPARE(lines.value(1), QDir::toNativeSeparators(fs.filePath(QStringLiteral("Config.ini"))));
        QVERIFY2(lines.value(3).startsWith(QStringLiteral("本次运行的设置已另存到：")), qPrintable(seen.first()));
        QCOMPARE(exitStatus, std::optional<int>(-1));
        // The process leaves the small file system before fs goes out of scope, since a current
        // folder inside a mount keeps it busy.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }
};

QTEST_MAIN(WorkingStateWindowTest)
#include "WorkingStateWindowTest.moc"
