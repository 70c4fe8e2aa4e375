// The window's upload through a real Windows COM port: Qt SerialPort's Windows
// backend, the COMn naming and the port list, against a controller behind the
// port. Under Wine, scripts/wine-com-upload.sh maps the port to the controller
// simulator's pseudo-terminal and names it and the simulator's frame file in
// LD_COM_PORT and LD_SIM_FRAME; without them there is nothing to talk to.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainWindow.h"
#include "TestShellHooks.h"
#include "link/WireMessages.h"

using namespace ld;

class ComPortUploadTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_port;
    QString m_frameFile;
    QList<MessageBoxRequest> m_messages;
    std::unique_ptr<MainWindow> m_window;

    QString status() { return m_window->findChild<QLabel *>(QStringLiteral("statusLine"))->text(); }
    QComboBox *portBox() { return m_window->findChild<QComboBox *>(QStringLiteral("portList")); }
    void click(const char *name)
    {
        auto *button = m_window->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        m_port = qEnvironmentVariable("LD_COM_PORT");
        m_frameFile = qEnvironmentVariable("LD_SIM_FRAME");
        if (m_port.isEmpty() || m_frameFile.isEmpty())
            QSKIP("no controller behind a COM port: LD_COM_PORT and LD_SIM_FRAME are not set");
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void init()
    {
        m_messages.clear();
        m_window
            = std::make_unique<MainWindow>(testShellHooks([this](const MessageBoxRequest &m) { m_messages << m; }));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // The list comes from the system's serial-port map, by COMn name.
    void portListNamesTheMappedPort()
    {
        click("refreshPortsButton");
        QStringList items;
        for (int i = 0; i < portBox()->count(); ++i)
            items << portBox()->itemText(i);
        QVERIFY2(items.contains(m_port), qPrintable(items.join(u' ')));
        QCOMPARE(m_window->state().portList.items, items);
    }

    // The exchange closes the port from its reply handling; the port must then
    // open again for the next upload, and nothing may fire on the closed one.
    void uploadsReachTheControllerByteForByte()
    {
        portBox()->lineEdit()->selectAll();
        QTest::keyClicks(portBox()->lineEdit(), m_port);
        QCOMPARE(m_window->state().portList.text, m_port);
        for (int upload = 1; upload <= 2; ++upload) {
            QFile::remove(m_frameFile);
            click("sendSettingsButton");
            QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Send OK !!!!"), 15000);
            QVERIFY(!m_window->state().fx.isLinkOpen());
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_frameFile), 5000);
            QFile frame(m_frameFile);
            QVERIFY(frame.open(QIODevice::ReadOnly));
            QCOMPARE(frame.readAll(), frameBytes(m_window->state().frame));
            QCOMPARE(frame.size(), 649);
            QVERIFY(m_messages.isEmpty());
            // Let whatever the closed port still had queued run its course.
            QTest::qWait(500);
        }
    }
};

QTEST_MAIN(ComPortUploadTest)
#include "ComPortUploadTest.moc"
