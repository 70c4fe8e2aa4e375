// The status line is read as the state things are in now: a text of this
// tool's own that reports a passing condition goes when the condition is
// over, and stays as long as it holds. The window's port is a pseudo-terminal,
// whose near end closing is an adapter pulled out.
#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TestShellHooks.h"
#include "app/MainWindow.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

using namespace ld;

namespace {

// One adapter: the window opens the device, the test holds the other end.
class PseudoTerminal {
public:
    // The near end has to be granted and unlocked before the window can open the far end by name.
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. If a step
    // fails the device name stays empty, which the test checks before it goes on.
    PseudoTerminal()
    {
#ifdef Q_OS_UNIX
        m_near = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_near >= 0 && ::grantpt(m_near) == 0 && ::unlockpt(m_near) == 0)
            m_device = QString::fromLocal8Bit(::ptsname(m_near));
#endif
    }
    ~PseudoTerminal()
    {
        unplug();
    }
    QString device() const
    {
        return m_device;
    }
    // Closing the near end is what the window sees as the adapter gone. The descriptor is then set
    // to -1, so the destructor can call this again after a test has already done so, without
    // closing a number that may by then belong to another file.
    void unplug()
    {
#ifdef Q_OS_UNIX
        if (m_near >= 0)
            ::close(m_near);
#endif
        m_near = -1;
    }

private:
    int m_near = -1;
    QString m_device;
};

// Both texts are expected word for word twice: in the message box and in the status line. This one
// quotes the value typed, so it must match the text the test puts into the field.
const QString NotConverted = QStringLiteral("“加速值:”的值 '1x0' 不是有效的整数");
const QString LinkLost = QStringLiteral("串口连接已断开！");

} // namespace

class StatusLineWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;

    template <typename T = QWidget> T *child(const QString &name) { return m_window->findChild<T *>(name); }
    QString status() { return child<QLabel>(QStringLiteral("statusLine"))->text(); }
    void click(const QString &name)
    {
        auto *button = child<QPushButton>(name);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Types the device name key by key over the old text, as an operator would, and checks that
    // the window's state took it, since a lost key would show up later as a port that does not
    // open.
    void typePort(const QString &device)
    {
        auto *port = child<QComboBox>(QStringLiteral("portList"));
        QVERIFY(port->isEnabled());
        port->lineEdit()->selectAll();
        QTest::keyClicks(port->lineEdit(), device);
        QCOMPARE(m_window->state().portList.text, device);
    }
    // The monitor button is pressed just when the panel is hidden, so this can run again in a test
    // that has already opened it. The port button reading 关闭串口 shows that the port did open.
    void openPortOf(const PseudoTerminal &adapter)
    {
        if (!child(QStringLiteral("monitorPanel"))->isVisible())
            click(QStringLiteral("monitorButton"));
        typePort(adapter.device());
        click(QStringLiteral("portButton"));
        QCOMPARE(child<QPushButton>(QStringLiteral("portButton"))->text(), QStringLiteral("关闭串口"));
    }

private slots:
    void initTestCase()
    {
#ifndef Q_OS_UNIX
        // A skip in initTestCase() skips all the tests of the class, so none runs where no
        // pseudo-terminal can be made.
        QSKIP("the adapter is a pseudo-terminal");
#endif
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void init()
    {
        m_messages.clear();
        m_window = std::make_unique<MainWindow>(
            testShellHooks([this](const MessageBoxRequest &m) { m_messages << m.text; }));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
    }

    void textGoesWhenItsCauseIsOver_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("remedy");
        QTest::addColumn<QString>("shown");
        // Two causes and three remedies. Opening a port ends a field error as well as a loss, and
        // a loss is also ended by switching the model, with no port opened.
        QTest::newRow("field corrected") << "not converted"
                                         << "field corrected" << NotConverted;
        QTest::newRow("port opened after a field error") << "not converted"
                                                         << "port opened" << NotConverted;
        QTest::newRow("port opened after a loss") << "link lost"
                                                  << "port opened" << LinkLost;
        QTest::newRow("model switched after a loss") << "link lost"
                                                     << "model switched" << LinkLost;
    }
    void textGoesWhenItsCauseIsOver()
    {
        QFETCH(QString, cause);
        QFETCH(QString, remedy);
        QFETCH(QString, shown);
        PseudoTerminal adapter;
        QVERIFY(!adapter.device().isEmpty());
        auto *acceleration = child<QLineEdit>(QStringLiteral("acceleration"));

        if (cause == QLatin1String("not converted")) {
            acceleration->setText(QStringLiteral("1x0"));
            typePort(adapter.device());
            click(QStringLiteral("sendSettingsButton"));
            QCOMPARE(m_messages, QStringList{NotConverted});
        } else {
            openPortOf(adapter);
            adapter.unplug();
            // The window learns of the loss while events are processed, some time after unplug()
            // has returned, so the message is waited for.
            QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList{LinkLost}, 5000);
        }
        QCOMPARE(status(), shown);

        // Something else the operator does leaves it: it still holds.
        child<QCheckBox>(QStringLiteral("powerOnSound"))->click();
        QCOMPARE(status(), shown);

        // The first adapter is gone after a loss, so the port is opened on a second one. It is
        // declared outside the branch because its destructor unplugs it: ending with the branch,
        // it could bring the loss back before the status line is read.
        PseudoTerminal another;
        if (remedy == QLatin1String("field corrected")) {
            // Correcting the text is enough; the settings need not be sent again.
            acceleration->setText(QStringLiteral("10"));
        } else if (remedy == QLatin1String("port opened")) {
            openPortOf(another);
        } else {
            auto *models = child<QComboBox>(QStringLiteral("modelList"));
            models->setCurrentIndex(1);
            // Setting the index from code does not emit activated(), the signal of an operator's
            // pick, so it is emitted by hand.
            emit models->activated(1);
        }
        QCOMPARE(status(), QString());
    }

    // The refused password stays while the field still holds it.
    void wrongPasswordStaysUntilTheRightOne()
    {
        click(QStringLiteral("advancedButton"));
        auto *password = child<QLineEdit>(QStringLiteral("passwordField"));
        password->setText(QStringLiteral("24175"));
        click(QStringLiteral("passwordButton"));
        QCOMPARE(status(), QStringLiteral("密码错误，请重新输入"));
        // No button is pressed after this edit. Unlike the acceleration error, the message does
        // not go merely because the text changed.
        password->setText(QStringLiteral("241753x"));
        QCOMPARE(status(), QStringLiteral("密码错误，请重新输入"));
    }
};

QTEST_MAIN(StatusLineWindowTest)
#include "StatusLineWindowTest.moc"
