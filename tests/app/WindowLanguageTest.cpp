// The window in each language: what it shows follows the language, what it
// writes does not.
#include <QTest>
#include <QTimer>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "TestShellHooks.h"
#include "app/InterfaceTranslators.h"
#include "app/MainWindow.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/StatisticsCsv.h"
#include "app/StatisticsWindow.h"

using namespace ld;

Q_DECLARE_METATYPE(ld::InterfaceLanguage)

namespace {

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every caption, label, list entry, field text and column of a window, named by its widget.
QStringList captionsOf(const QWidget &window)
{
    QStringList shown{QStringLiteral("window title: ") + window.windowTitle()};
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        const QString name
            = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (const auto *label = qobject_cast<const QLabel *>(w))
            shown << name + QStringLiteral(": ") + label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            shown << name + QStringLiteral(": ") + button->text();
        else if (const auto *box = qobject_cast<const QGroupBox *>(w))
            shown << name + QStringLiteral(": ") + box->title();
        else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                shown << name + QStringLiteral(" entry: ") + combo->itemText(i);
            shown << name + QStringLiteral(": ") + combo->currentText();
        } else if (const auto *text = qobject_cast<const QPlainTextEdit *>(w))
            shown << name + QStringLiteral(": ") + text->toPlainText();
        else if (const auto *header = qobject_cast<const QHeaderView *>(w)) {
            for (int i = 0; i < header->count(); ++i)
                shown << name + QStringLiteral(" column: ")
                        + header->model()->headerData(i, header->orientation()).toString();
        }
    }
    return shown;
}

// The port chooser as a refresh leaves it on a machine without serial ports,
// whatever this machine lists.
void showNoPort(MainWindow &window)
{
    window.findChild<QTimer *>(QStringLiteral("portPollTimer"))->stop();
    window.handle([&] {
        window.state().portList.items.clear();
        window.state().portList.setText(noPortText());
    });
}

} // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_userData;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_userData.path())); }

    void englishWindowShowsNoChineseCaption()
    {
        const InterfaceTranslators english(InterfaceLanguage::English);
        QVERIFY(english.complete());
        QTemporaryDir start;
        QVERIFY(QDir::setCurrent(start.path()));
        MainWindow window(testShellHooks([](const MessageBoxRequest &) {}));
        // A model's name keeps its code, with a gloss.
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("modelList"))->itemText(5),
                 QStringLiteral("LD-CP02 (scratch)"));
        // With no port the chooser says so in English, while the state keeps
        // the text Config.ini stores.
        showNoPort(window);
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("portList"))->currentText(), QStringLiteral("No port"));
        QCOMPARE(window.state().portList.text, QStringLiteral("没串口"));
        // The text box's header after a download request (the port closed:
        // the header alone). The state keeps it as the command line prints
        // it, and the CSV columns stay as written.
        window.findChild<QAbstractButton *>(QStringLiteral("monitorButton"))->click();
        window.findChild<QAbstractButton *>(QStringLiteral("downloadButton"))->click();
        QVERIFY(window.state().statisticsText.text().startsWith(DownloadHeader()));
        QCOMPARE(statisticsCsvHeader(),
                 QStringLiteral("时间,端口,路数,抽中数,间隔数,设置中奖数,放奖数,放奖间隔,状态\n"));
        // Every panel's captions, the hidden ones' (ticket table, speeds) too,
        // and the statistics window's.
        QStringList chinese;
        for (const QString &caption : captionsOf(window) + captionsOf(window.statisticsWindow())) {
            if (hasChinese(caption))
                chinese << caption;
        }
        QCOMPARE(chinese, QStringList{});
    }

    // The Chinese window is the source: its captions are as written.
    void chineseWindowKeepsItsCaptions()
    {
        const InterfaceTranslators chinese(InterfaceLanguage::Chinese);
        QTemporaryDir start;
        QVERIFY(QDir::setCurrent(start.path()));
        MainWindow window(testShellHooks([](const MessageBoxRequest &) {}));
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("modelList"))->itemText(5),
                 QStringLiteral("LD-CP02(刮刮乐)"));
        QCOMPARE(window.findChild<QAbstractButton *>(QStringLiteral("simulateButton"))->text(),
                 QStringLiteral("测试概率"));
    }

    // Why the port did not open: the system's reason, with what this tool
    // adds to it in the window's language; the box's own text and caption
    // stay as the controller's tool has always written them.
    void portFailureInTheLanguage_data()
    {
        QTest::addColumn<InterfaceLanguage>("language");
        QTest::addColumn<QString>("hint");
        QTest::newRow("English")
            << InterfaceLanguage::English
            << QStringLiteral(" (not found: is the adapter plugged in? The port list shows the ports there are)");
        QTest::newRow("Chinese") << InterfaceLanguage::Chinese
                                 << QStringLiteral("（未找到：转换器插好了吗？串口列表列出的是现有的串口）");
    }
    void portFailureInTheLanguage()
    {
#ifdef Q_OS_WIN
        QSKIP("a missing POSIX device names the hint; Windows ports fail otherwise");
#endif
        QFETCH(InterfaceLanguage, language);
        QFETCH(QString, hint);
        const InterfaceTranslators translators(language);
        QTemporaryDir start;
        QVERIFY(QDir::setCurrent(start.path()));
        QList<MessageBoxRequest> boxes;
        MainWindow window(testShellHooks([&](const MessageBoxRequest &m) { boxes << m; }));
        window.findChild<QTimer *>(QStringLiteral("portPollTimer"))->stop();
        window.handle([&] { window.state().portList.setText(QStringLiteral("/dev/ttyNoSuchAdapter9")); });
        window.findChild<QAbstractButton *>(QStringLiteral("sendSettingsButton"))->click();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().caption, QStringLiteral("Information hints"));
        QVERIFY2(boxes.first().text.startsWith(
                     QStringLiteral("The serial port has not been opened! \n/dev/ttyNoSuchAdapter9: ")),
                 qPrintable(boxes.first().text));
        QVERIFY2(boxes.first().text.endsWith(hint), qPrintable(boxes.first().text));
    }

    // Qt's own buttons speak the language too.
    void messageBoxButtonsFollowTheLanguage_data()
    {
        QTest::addColumn<InterfaceLanguage>("language");
        QTest::addColumn<QString>("ok");
        QTest::newRow("English") << InterfaceLanguage::English << QStringLiteral("&OK");
        QTest::newRow("Chinese") << InterfaceLanguage::Chinese << QStringLiteral("确定");
    }
    void messageBoxButtonsFollowTheLanguage()
    {
        QFETCH(InterfaceLanguage, language);
        QFETCH(QString, ok);
        const InterfaceTranslators translators(language);
        if (!translators.complete())
            QSKIP("Qt's Chinese translation (qtbase_zh_CN.qm, qt6-translations-l10n) is not installed");
        QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text().remove(u'&'), ok.remove(u'&'));
    }

    // A first close, with a list entry picked in between, writes the same
    // Config.ini whichever language the window spoke.
    void firstCloseWritesTheSameConfigInBothLanguages()
    {
        QByteArray written[2];
        for (InterfaceLanguage language : {InterfaceLanguage::Chinese, InterfaceLanguage::English}) {
            const InterfaceTranslators translators(language);
            QTemporaryDir start;
            QVERIFY(QDir::setCurrent(start.path()));
            {
                MainWindow window(testShellHooks([](const MessageBoxRequest &) {}));
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                for (const char *name : {"drawEffect", "idleEffect", "winStyle"}) {
                    auto *list = window.findChild<QComboBox *>(QLatin1String(name));
                    QVERIFY(list);
                    list->setCurrentIndex(1);
                    emit list->activated(1);
                }
                // The operator clears the port chooser and takes it back: what
                // it showed (with no port, in the window's language) returns
                // as the operator's own text.
                showNoPort(window);
                QLineEdit *port = window.findChild<QComboBox *>(QStringLiteral("portList"))->lineEdit();
                const QString shown = port->text();
                port->setFocus();
                port->selectAll();
                QTest::keyClick(port, Qt::Key_Delete);
                QTest::keyClick(port, Qt::Key_Z, Qt::ControlModifier);
                QCOMPARE(port->text(), shown);
                window.close();
            }
            QFile config(start.filePath(QStringLiteral("Config.ini")));
            QVERIFY(config.open(QIODevice::ReadOnly));
            written[int(language)] = config.readAll();
        }
        QVERIFY(!written[0].isEmpty());
        QCOMPARE(written[int(InterfaceLanguage::English)], written[int(InterfaceLanguage::Chinese)]);
    }

    // The choice is made in the title area's menu, kept in its own file and
    // said to apply at the next start.
    void choosingALanguageIsRememberedForTheNextStart()
    {
        QTemporaryDir config;
        const QString choiceFile = config.filePath(QStringLiteral("LampDrawConfig/LanguageChoice.ini"));
        QStringList messages;
        QTemporaryDir start;
        QVERIFY(QDir::setCurrent(start.path()));
        MainWindow window(testShellHooks([&](const MessageBoxRequest &m) { messages << m.text; }));
        window.setLanguageChoiceFile(choiceFile);
        auto *english = window.findChild<QAction *>(QStringLiteral("chooseEnglish"));
        QVERIFY(english);
        english->trigger();
        DiskFileStore files;
        QCOMPARE(LanguageChoice(files, choiceFile).chosen(), InterfaceLanguage::English);
        QCOMPARE(messages.size(), 1);
        QVERIFY(english->isChecked());
        // The window itself stays as it started until then.
        QCOMPARE(window.findChild<QAbstractButton *>(QStringLiteral("simulateButton"))->text(),
                 QStringLiteral("测试概率"));
        window.findChild<QAction *>(QStringLiteral("chooseChinese"))->trigger();
        QCOMPARE(LanguageChoice(files, choiceFile).chosen(), InterfaceLanguage::Chinese);
    }
};

QTEST_MAIN(WindowLanguageTest)
#include "WindowLanguageTest.moc"
