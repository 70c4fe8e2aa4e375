// Two windows on one folder: the real window's executable holds Config.ini,
// and a second window (this test's) or lamp-draw-ctl comes to the same file.
#include <QTest>

#include <QLineEdit>
#include <QProcess>

#include "TestShellHooks.h"
#include "app/MainWindow.h"

using namespace ld;

// Each test starts the real window as a child process and waits for its lock file, then lets a
// second comer try the same Config.ini: a MainWindow in this process or the ctl program. The child
// is ended by killing it, never by closing it, so it does not write Config.ini itself; a file
// found there comes from the second comer.
class SharedWorkingStateTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_start, m_userData;
    // One process object serves the tests in turn. It can start again only once the last child has
    // ended, which cleanup sees to.
    QProcess m_firstWindow;

    // m_start is the working folder of this process and of the child, so both come to this path.
    QString configIni() const { return m_start.filePath(QStringLiteral("Config.ini")); }

    // The first window, started as the operator starts it, holds the file once
    // its lock file is there.
    bool startFirstWindow(const QStringList &arguments = {}, const QString &held = {})
    {
        // The lock lies beside the file it guards, under the same name plus ".lock". An empty held
        // means the Config.ini of the start folder.
        const QString lockFile = (held.isEmpty() ? configIni() : held) + QStringLiteral(".lock");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Keeps the per-user data in a temporary folder, away from that of the person running the
        // tests.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_userData.path());
        m_firstWindow.setProcessEnvironment(environment);
        m_firstWindow.setWorkingDirectory(m_start.path());
        m_firstWindow.start(QStringLiteral(WINDOW_PATH), arguments);
        if (!m_firstWindow.waitForStarted(10000))
            return false;
        // A started process does not hold the file yet, so the lock is looked for every 50 ms, for
        // up to 20 seconds.
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(lockFile) && !deadline.hasExpired())
            QTest::qWait(50);
        return QFile::exists(lockFile);
    }
    // A crash: no close, no save, the lock file stays behind.
    void crashFirstWindow()
    {
        m_firstWindow.kill();
        // The process must be gone before the callers go on: they test what happens to a lock
        // whose owner is dead.
        m_firstWindow.waitForFinished(10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_start.isValid() && m_userData.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_userData.path()));
        QVERIFY(QDir::setCurrent(m_start.path()));
    }
    void cleanup()
    {
        // Killed before the files are removed, so that it cannot write them again or keep them
        // open.
        if (m_firstWindow.state() != QProcess::NotRunning)
            crashFirstWindow();
        QFile::remove(configIni());
        // A lock left here would make the next startFirstWindow return at once, before its window
        // holds the file.
        QFile::remove(configIni() + QStringLiteral(".lock"));
    }

    void secondWindowAsksFirst_data()
    {
        QTest::addColumn<bool>("openWithoutSaving");
        QTest::newRow("open without saving") << true;
        QTest::newRow("quit") << false;
    }
    void secondWindowAsksFirst()
    {
        QFETCH(bool, openWithoutSaving);
        QVERIFY(startFirstWindow());
        QList<MessageBoxRequest> questions;
        // Stays empty unless the exit hook is called, which tells "never asked to exit" from an
        // exit with status 0.
        std::optional<int> exitStatus;
        ShellHooks hooks = testShellHooks([](const MessageBoxRequest &m) { QFAIL(qPrintable(m.text)); });
        hooks.confirm = [&](const MessageBoxRequest &m) {
            questions << m;
            return openWithoutSaving;
        };
        // Records the status and returns, so the test process goes on and the constructor comes to
        // its end.
        hooks.exit = [&](int status) { exitStatus = status; };
        {
            MainWindow window(hooks);
            // The question comes from the constructor, before the window is shown.
            QCOMPARE(questions.size(), 1);
            QVERIFY2(questions.first().text.contains(QDir::toNativeSeparators(configIni())
                                                     + QStringLiteral(" 已在另一个窗口中打开")),
                     qPrintable(questions.first().text));
            // After "quit" there is no window to use; cleanup ends the first one.
            if (!openWithoutSaving) {
                QCOMPARE(exitStatus, std::optional<int>(0));
                return;
            }
            QCOMPARE(exitStatus, std::nullopt);
            QCOMPARE(window.windowTitle(),
                     QStringLiteral("VK-抽奖控制器设置软件v2.0（不保存：配置文件已在另一个窗口中打开）"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto *timeout = window.findChild<QLineEdit *>(QStringLiteral("timeoutSeconds"));
            // A changed setting gives the close something to save, so the missing file afterwards
            // means that saving was really held back.
            timeout->selectAll();
            QTest::keyClicks(timeout, QStringLiteral("42"));
            window.close();
        }
        // The first window, still open, writes the file at its close: this one left it alone.
        QVERIFY(!QFile::exists(configIni()));
        QCOMPARE(m_firstWindow.state(), QProcess::Running);
    }

    void lockOfACrashedWindowDoesNotBlock()
    {
        QVERIFY(startFirstWindow());
        crashFirstWindow();
        QVERIFY(QFile::exists(configIni() + QStringLiteral(".lock")));
        ShellHooks hooks = testShellHooks([](const MessageBoxRequest &m) { QFAIL(qPrintable(m.text)); });
        // No question is expected. If one came, its text would be logged and the answer would be
        // to quit.
        hooks.confirm = [](const MessageBoxRequest &m) {
            qWarning() << m.text;
            return false;
        };
        {
            MainWindow window(hooks);
            // The plain title, without the note about not saving, shows that the window took the
            // file over from the dead process.
            QCOMPARE(window.windowTitle(), QStringLiteral("VK-抽奖控制器设置软件v2.0"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        QVERIFY(QFile::exists(configIni()));
        // The window gave the file up at its end.
        QVERIFY(!QFile::exists(configIni() + QStringLiteral(".lock")));
    }

    // The desktop menu's start (--user-folder) holds the per-user file, and
    // leaves the start folder (the home folder) alone.
    void menuStartHoldsThePerUserFile()
    {
        const QString perUser = m_userData.filePath(QStringLiteral("LampDrawConfig/Config.ini"));
        // The lock to wait for is the per-user one. Once it is there, the start folder can be
        // checked for having none.
        QVERIFY(startFirstWindow({QStringLiteral("--user-folder")}, perUser));
        QVERIFY(!QFile::exists(configIni() + QStringLiteral(".lock")));
        crashFirstWindow();
        // cleanup removes just the lock in the start folder, so this one is removed here, after
        // its owner is dead.
        QFile::remove(perUser + QStringLiteral(".lock"));
    }

    void ctlLeavesTheWindowsFileAlone()
    {
        QTemporaryDir documents;
        const QString document = documents.filePath(QStringLiteral("hall.ini"));
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Config]\r\nComboBox_Type=0\r\n");
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Fixes the language of the program's messages, since the refusal is compared word for
        // word.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        // Runs the same command for both attempts and gives back its exit code and error text.
        const auto encode = [&] {
            QProcess ctl;
            ctl.setProcessEnvironment(environment);
            ctl.start(QStringLiteral(CTL_PATH),
                      {QStringLiteral("encode"), document, QStringLiteral("-o"), configIni()});
            ctl.waitForFinished(30000);
            return std::make_pair(ctl.exitCode(), QString::fromUtf8(ctl.readAllStandardError()));
        };

        QVERIFY(startFirstWindow());
        const auto [refused, refusal] = encode();
        QCOMPARE(refused, 3);
        // The message names the process that holds the file. It is compared while that process
        // runs, as processId() is 0 afterwards.
        QCOMPARE(refusal,
                 QStringLiteral("lamp-draw-ctl encode: %1 is open in another window (process %2): close that "
                                "window first\n")
                     .arg(QDir::toNativeSeparators(configIni()))
                     .arg(m_firstWindow.processId()));
        QVERIFY(!QFile::exists(configIni()));

        crashFirstWindow();
        // The lock file is still there but its owner is dead, so the same command now writes.
        const auto [written, message] = encode();
        // Compared before the exit code, so that a failure reports the program's own error text.
        QCOMPARE(message, QString());
        QCOMPARE(written, 0);
        QVERIFY(QFile::exists(configIni()));
    }
};

QTEST_MAIN(SharedWorkingStateTest)
#include "SharedWorkingStateTest.moc"
