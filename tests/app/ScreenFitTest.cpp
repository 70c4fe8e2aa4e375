// Every window within the part of a laptop's screen (1366 x 768) left to
// windows, at 100 % and, run again with QT_SCALE_FACTOR=1.5, at 150 %. Where
// the design fits, the window has the design's size and no scroll bar; where
// it does not, its lowest and rightmost parts can still be scrolled into view.
#include <QTest>

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "TestShellHooks.h"
#include "app/HelpWindow.h"
#include "app/StatisticsWindow.h"
#include "app/MainWindow.h"

using namespace ld;

class ScreenFitTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static void press(QWidget *window, const QString &name)
    {
        auto *button = window->findChild<QPushButton *>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        button->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSizeF pixels = QSizeF(screen->size()) * screen->devicePixelRatio();
        QVERIFY2(qAbs(pixels.width() - 1366) <= 1 && qAbs(pixels.height() - 768) <= 1, "not the laptop's screen");
    }

    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("lowest"); // the part that ends lowest
        QTest::addColumn<QSize>("design");
        QTest::addColumn<bool>("inside"); // the design gives the inside's size, not the outer one
        QTest::newRow("basic") << "basic"
                               << "prizeBox" << QSize(680, 526) << false;
        QTest::newRow("advanced with live data") << "advanced"
                                                 << "monitorPanel" << QSize(898, 526) << false;
        QTest::newRow("help") << "help"
                              << "Image1" << QSize(972, 651) << true;
    }
    void windowFitsTheScreen()
    {
        QFETCH(QString, shown);
        QFETCH(QString, lowest);
        QFETCH(QSize, design);
        QFETCH(bool, inside);
        MainWindow main(testShellHooks([](const MessageBoxRequest &m) { QFAIL(qPrintable(m.text)); }));
        HelpWindow help;
        main.attachHelpWindow(&help);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget *window = &main;
        if (shown == QLatin1String("advanced")) {
            press(&main, QStringLiteral("advancedButton"));
            main.findChild<QLineEdit *>(QStringLiteral("passwordField"))->setText(QStringLiteral("241753"));
            press(&main, QStringLiteral("passwordButton"));
            press(&main, QStringLiteral("monitorButton"));
        } else if (shown == QLatin1String("help")) {
            press(&main, QStringLiteral("generalHelpButton"));
            QVERIFY(QTest::qWaitForWindowExposed(&help));
            window = &help;
        }
        auto *scroll = window->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QWidget *part = window->findChild<QWidget *>(lowest);
        QVERIFY2(part && part->isVisible(), qPrintable(lowest));

        const QRect area = window->screen()->availableGeometry();
        QVERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())));
        const QSize outer = inside ? design + window->frameGeometry().size() - window->size() : design;
        if (outer.width() <= area.width() && outer.height() <= area.height()) {
            // Unchanged where the design fits. The scroll bars follow a
            // change of size on the next turn of the event loop.
            QCOMPARE(inside ? window->size() : window->frameGeometry().size(), design);
            QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
            QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
        }
        // The part's lower right corner scrolls into the window.
        const QPoint corner = part->mapTo(scroll->widget(), part->rect().bottomRight());
        scroll->ensureVisible(corner.x(), corner.y(), 1, 1);
        const QPoint seen = scroll->widget()->mapTo(scroll->viewport(), corner);
        QVERIFY2(scroll->viewport()->rect().contains(seen),
                 qPrintable(QStringLiteral("%1,%2 outside the %3x%4 view")
                                .arg(seen.x())
                                .arg(seen.y())
                                .arg(scroll->viewport()->width())
                                .arg(scroll->viewport()->height())));
    }

    // The statistics window's usual size is more than a laptop at 150 % has:
    // it keeps within the screen, its export buttons in view.
    void statisticsWindowFitsTheScreen()
    {
        MainWindow main(testShellHooks([](const MessageBoxRequest &m) { QFAIL(qPrintable(m.text)); }));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget *window = &main.statisticsWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = window->screen()->availableGeometry();
        QVERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(area.width())
                                .arg(area.height())));
        for (const char *name : {"exportCsvButton", "exportPictureButton"}) {
            auto *button = window->findChild<QPushButton *>(QLatin1String(name));
            QVERIFY2(button && button->isVisible(), name);
            const QRect placed(button->mapTo(window, QPoint()), button->size());
            QVERIFY2(window->rect().contains(placed), name);
        }
    }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
