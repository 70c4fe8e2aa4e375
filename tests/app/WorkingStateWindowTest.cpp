// The window started from a folder it cannot write, closed and started again:
// the change made in between is kept, in the per-user folder.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>

#include "TestShellHooks.h"
#include "app/MainWindow.h"

using namespace ld;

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
        auto restore = qScopeGuard([&] { QFile::setPermissions(start.path(), writable); });
        QFile probe(start.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("a 0555 folder still takes files for this user (root); WorkingStateTest::readOnlyStartupDirectory "
                  "simulates the folder instead");
        }
        qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
        QVERIFY(QDir::setCurrent(start.path()));
        const QString perUser = userData.filePath(QStringLiteral("LampDrawConfig/Config.ini"));
        QStringList messages;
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
};

QTEST_MAIN(WorkingStateWindowTest)
#include "WorkingStateWindowTest.moc"
