/*
 * Checks the help window together with the main window whose buttons open it. A button press
 * changes the form's helpWindow state, and the attached window must follow by showing the right
 * one of three pictures; closing it must carry back into that state. An event filter counts how
 * often the window is shown, which tells a swap of pictures from a reopening. Size, scrolling and
 * language are tested on the window directly.
 */
#include <QTest>
#include <QSignalSpy>

#include "TestShellHooks.h"
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app/HelpPicture.h"
#include "app/MainWindow.h"
#include "app/HelpWindow.h"

using namespace ld;

// Lets the enum serve as a column of test data, whose values are stored by metatype.
Q_DECLARE_METATYPE(ld::InterfaceLanguage)

class HelpWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<HelpWindow> m_help;
    int m_shows = 0;

    ShellHooks hooks()
    {
        // No help action should raise a message box, so one that appears fails the test with its
        // text.
        return testShellHooks([](const MessageBoxRequest &m) { QFAIL(qPrintable(m.text)); });
    }
    void press(const QString &button)
    {
        auto *b = m_window->findChild<QPushButton *>(button);
        QVERIFY2(b, qPrintable(button));
        b->click();
    }
    // Call it only after a picture has been shown: the pictures do not exist before that, and
    // findChild would return null.
    QList<bool> picturesShown() const
    {
        QList<bool> shown;
        for (int i = 1; i <= 3; ++i)
            shown << m_help->findChild<HelpPicture *>(QStringLiteral("Image%1").arg(i))->isVisible();
        return shown;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counts show events and returns false, so that the window still handles them itself.
        if (watched == m_help.get() && event->type() == QEvent::Show)
            ++m_shows;
        return false;
    }

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }

    void init()
    {
        m_window = std::make_unique<MainWindow>(hooks());
        m_help = std::make_unique<HelpWindow>();
        // Installed before anything can show the window, so the first showing is counted too.
        m_help->installEventFilter(this);
        m_shows = 0;
        m_window->attachHelpWindow(m_help.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The main window goes first because it was given a plain pointer to the help window. Left
        // to the members' own destruction, which runs in reverse order, the help window would go
        // first.
        m_window.reset();
        m_help.reset();
    }

    void startsHiddenAtItsDesignPlace()
    {
        QVERIFY(!m_help->isVisible());
        // Its pictures wait for the first showing.
        QVERIFY(!m_help->findChild<HelpPicture *>());
        QCOMPARE(m_help->windowTitle(), QStringLiteral("设置帮助"));
        const QRect area = m_help->screen()->availableGeometry();
        // The design size is cut to the free screen area: with 1366 x 600 available, 972 x 600 is
        // expected.
        QCOMPARE(m_help->size(), QSize(972, 651).boundedTo(area.size()));
        QCOMPARE(m_help->pos(), area.topLeft());
        QCOMPARE(m_help->windowModality(), Qt::NonModal);
        QVERIFY(m_help->isWindow());
    }

    void eachButtonShowsItsOwnPicture_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("BitBtn9: general settings") << "generalHelpButton" << QList<bool>{true, false, false};
        QTest::newRow("BitBtn8: prize table") << "prizeHelpButton" << QList<bool>{false, true, false};
        QTest::newRow("BitBtn10: speed and remote keys") << "speedHelpButton" << QList<bool>{false, false, true};
    }
    void eachButtonShowsItsOwnPicture()
    {
        QFETCH(QString, button);
        QFETCH(QList<bool>, shown);
        press(button);
        QVERIFY(m_help->isVisible());
        QVERIFY(!m_help->isModal());
        QCOMPARE(m_help->pos(), m_help->screen()->availableGeometry().topLeft());
        QCOMPARE(picturesShown(), shown);
        // The list counts from 0 and the picture names from 1: {false, true, false} gives index 1
        // and so Image2.
        const int index = int(shown.indexOf(true));
        auto *image = m_help->findChild<HelpPicture *>(QStringLiteral("Image%1").arg(index + 1));
        // The whole picture, with the window's room where that is more.
        QCOMPARE(image->size(), image->pictureSize().expandedTo(m_help->size()));
        QVERIFY(image->isValid());
        // About the window's size, drawn unstretched from the top left.
        QVERIFY(qAbs(image->pictureSize().width() - 972) <= 50);
        QVERIFY(qAbs(image->pictureSize().height() - 651) <= 50);
    }

    void picturesAreDrawnAtTheirOwnSize()
    {
        m_help->showPicture(2);
        // Larger than the picture in both directions, so a stretched picture would cover the two
        // points checked for white, one to its right and one below it.
        m_help->resize(1200, 800);
        const QImage shot = m_help->grab().toImage();
        QCOMPARE(shot.pixelColor(10, 10), QColor(0x1f, 0x4e, 0x79)); // the picture's title bar
        QCOMPARE(shot.pixelColor(1100, 10), QColor(Qt::white));      // beyond the picture
        QCOMPARE(shot.pixelColor(10, 700), QColor(Qt::white));
    }

    // A screen smaller than the picture (a laptop at 150 %): the picture
    // scrolls to its bottom rather than being cut off. Esc closes the window.
    void smallerThanThePictureItScrolls()
    {
        press(QStringLiteral("prizeHelpButton"));
        // Too small in both directions, so both scroll bars have a range to move through.
        m_help->resize(500, 300);
        auto *scroll = m_help->findChild<QScrollArea *>(QStringLiteral("helpScroll"));
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        auto *image = m_help->findChild<HelpPicture *>(QStringLiteral("Image2"));
        QCOMPARE(image->size(), image->pictureSize());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        // Maps the corner just past the picture's last pixel. Scrolled to the end, it must meet
        // the viewport's corner exactly, with nothing cut off and no empty strip beyond.
        const QPoint bottomRight = image->mapTo(scroll->viewport(), QPoint(image->width(), image->height()));
        QCOMPARE(bottomRight, QPoint(scroll->viewport()->width(), scroll->viewport()->height()));

        QTest::keyClick(m_help.get(), Qt::Key_Escape);
        QVERIFY(!m_help->isVisible());
        // The state must follow the closing, since it is what the buttons set to bring the window
        // up.
        QVERIFY(!m_window->state().helpWindow.visible);
    }

    void anotherButtonSwapsThePictureWithoutReopening()
    {
        press(QStringLiteral("generalHelpButton"));
        QCOMPARE(m_shows, 1);
        press(QStringLiteral("speedHelpButton"));
        QCOMPARE(picturesShown(), (QList<bool>{false, false, true}));
        // Still one show event: the second button changed the picture in the open window without
        // hiding it in between.
        QCOMPARE(m_shows, 1);
    }

    void closingOnlyHidesAndTheMainWindowStaysUsable()
    {
        press(QStringLiteral("prizeHelpButton"));
        QSignalSpy closed(m_help.get(), &HelpWindow::closed);
        QVERIFY(m_help->close());
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m_help->isVisible());
        QVERIFY(!m_window->state().helpWindow.visible);
        // The test owns the window through a unique_ptr; a window that deleted itself on closing
        // would be deleted twice.
        QVERIFY(!m_help->testAttribute(Qt::WA_DeleteOnClose));

        // Any later handler leaves it closed; the next help button brings it back.
        press(QStringLiteral("advancedButton"));
        QVERIFY(!m_help->isVisible());
        press(QStringLiteral("prizeHelpButton"));
        QVERIFY(m_help->isVisible());
        QCOMPARE(picturesShown(), (QList<bool>{false, true, false}));
    }

    // Each language has its pictures, laid out alike; the English ones hold
    // no Chinese text.
    void picturesFollowTheWindowsLanguage_data()
    {
        QTest::addColumn<InterfaceLanguage>("language");
        QTest::addColumn<QString>("pictures");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("Chinese") << InterfaceLanguage::Chinese << ":/help/Image%1.svg" << true;
        QTest::newRow("English") << InterfaceLanguage::English << ":/help/Image%1_en.svg" << false;
    }
    void picturesFollowTheWindowsLanguage()
    {
        QFETCH(InterfaceLanguage, language);
        QFETCH(QString, pictures);
        QFETCH(bool, chinese);
        HelpWindow help(language);
        // A single showing creates all three pictures, so the loop below can find each without
        // showing it.
        help.showPicture(1);
        // Matches Chinese punctuation, ideographs and full-width forms, so a leftover full-width
        // comma counts as well as a character.
        static const QRegularExpression han(
            QStringLiteral("[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        for (int i = 1; i <= 3; ++i) {
            const auto *picture = help.findChild<HelpPicture *>(QStringLiteral("Image%1").arg(i));
            // For English, picture 2 must come from :/help/Image2_en.svg.
            QCOMPARE(picture->resource(), pictures.arg(i));
            QVERIFY(picture->isValid());
            // One fixed size for both languages keeps their layouts alike.
            QCOMPARE(picture->pictureSize(), HelpWindow::ClientSize);
            QFile svg(picture->resource());
            QVERIFY(svg.open(QIODevice::ReadOnly));
            // Checks both directions: the Chinese pictures must contain such text and the English
            // ones must not. It reads the SVG source, so text drawn as outlines would not be
            // found.
            QCOMPARE(QString::fromUtf8(svg.readAll()).contains(han), chinese);
        }
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
