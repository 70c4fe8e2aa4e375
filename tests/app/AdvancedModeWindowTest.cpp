/*
 * Drives a real main window through its child widgets to check how advanced mode is entered, left
 * and protected by its password. A fresh window is built for each test, message boxes are
 * collected in m_messages instead of being shown, and the password file lives in a temporary
 * directory. The mode is judged by the frame's width, 680 in basic and 898 in advanced mode, and
 * by which panels can be seen. Widgets are found by object name, so renaming one breaks these
 * tests.
 */
#include <QTest>
#include <QTimer>

#include "TestShellHooks.h"
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/PasswordChangeDialog.h"
#include "app/MainWindow.h"

using namespace ld;

class AdvancedModeWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;

    ShellHooks hooks()
    {
        // Recording the text keeps a message from blocking the run and lets a test check that none
        // came.
        return testShellHooks([this](const MessageBoxRequest &m) { m_messages << m.text; });
    }
    template <typename T = QWidget> T *child(const QString &name) { return m_window->findChild<T *>(name); }
    // Works in basic mode only, since in advanced mode the first click would leave it. A failed
    // check here ends just this helper, and the calling test runs on.
    void enterWith(const QString &password)
    {
        child<QPushButton>(QStringLiteral("advancedButton"))->click();
        auto *edit = child<QLineEdit>(QStringLiteral("passwordField"));
        QVERIFY(edit->isVisible());
        // A refused password stays in the field, so a second try must clear it before typing.
        edit->clear();
        QTest::keyClicks(edit, password);
        child<QPushButton>(QStringLiteral("passwordButton"))->click();
    }
    // Fills the modal dialog once it is up, then confirms it.
    void answerPasswordDialog(const QString &first, const QString &second)
    {
        // Must be called before the click that opens the dialog, because that click does not
        // return until the dialog is closed. The timer fires inside the dialog's own event loop.
        // The strings are captured by value, as this method has returned by then.
        QTimer::singleShot(0, this, [=] {
            auto *dialog = qobject_cast<PasswordChangeDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const auto fields = dialog->findChildren<QLineEdit *>();
            // Both fields must hide what is typed.
            for (QLineEdit *field : fields)
                QCOMPARE(field->echoMode(), QLineEdit::Password);
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("NewPassword")), first);
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("RepeatedPassword")), second);
            dialog->accept();
        });
    }

private slots:
    // Relative paths now resolve inside the temporary directory, away from the place the test was
    // started in.
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }

    void init()
    {
        m_messages.clear();
        m_window = std::make_unique<MainWindow>(hooks());
        m_window->state().advancedPassword.setFilePath(m_dir.filePath(QStringLiteral("pw/AdvancedPassword.ini")));
        // The directory outlasts a single test. Without this, the password set in
        // changedPasswordOpensAdvancedModeFromThenOn would still hold in
        // mistypedRepetitionChangesNothing, which runs after it.
        QFile::remove(m_window->state().advancedPassword.filePath());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // A password given through the accessibility interface (a screen
    // reader's or an on-screen keyboard's way) presses no key.
    void passwordGivenThroughAccessibilityIsChecked()
    {
        child<QPushButton>(QStringLiteral("advancedButton"))->click();
        auto *edit = child<QLineEdit>(QStringLiteral("passwordField"));
        QVERIFY(edit->isVisible());
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(field);
        // Sets the field's text without any key event, so a check that relied on key presses would
        // miss it.
        field->setText(QAccessible::Value, QStringLiteral("241753"));
        child<QPushButton>(QStringLiteral("passwordButton"))->click();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_window->frameGeometry().width(), 898);
        QCOMPARE(child<QPushButton>(QStringLiteral("advancedButton"))->text(), QStringLiteral("退出高级设置"));
    }

    void rightPasswordWidensTheWindowAndOffersThePasswordChange()
    {
        auto *change = child<QPushButton>(QStringLiteral("changePasswordButton"));
        QVERIFY(change);
        QVERIFY(!change->isVisible());

        // One digit short: the typed text stays in the field, masked as five stars, and the window
        // keeps its basic width.
        enterWith(QStringLiteral("24175"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("passwordField"))->displayText(), QStringLiteral("*****"));
        QCOMPARE(m_window->frameGeometry().width(), 680);
        QVERIFY(!change->isVisible());

        // The password row is still up from the refusal; pressing the advanced button again leaves
        // it showing, so the helper works a second time.
        enterWith(QStringLiteral("241753"));
        QCOMPARE(m_window->frameGeometry().width(), 898);
        QVERIFY(child(QStringLiteral("speedPanel"))->isVisible());
        QVERIFY(child(QStringLiteral("remoteKeyPanel"))->isVisible());
        QVERIFY(!child(QStringLiteral("passwordField"))->isVisible());
        QVERIFY(change->isVisible());
        QCOMPARE(child<QPushButton>(QStringLiteral("advancedButton"))->text(), QStringLiteral("退出高级设置"));
        // Covers the refusal as well, which belongs in the status line and not in a message box.
        QVERIFY(m_messages.isEmpty());

        child<QPushButton>(QStringLiteral("advancedButton"))->click();
        QCOMPARE(m_window->frameGeometry().width(), 680);
        QVERIFY(!change->isVisible());
    }

    // From the keyboard alone: the field has the focus as soon as it shows,
    // Enter presses "进入", and a wrong password is said in the status line.
    void passwordFromTheKeyboard()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        child<QPushButton>(QStringLiteral("advancedButton"))->click();
        auto *edit = child<QLineEdit>(QStringLiteral("passwordField"));
        // Focus may arrive only after events are processed, hence the waiting form of the check.
        QTRY_VERIFY(edit->hasFocus());

        // Keys go to whatever holds the focus, not to the field directly, so the test fails if the
        // focus is elsewhere.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("24175"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(child<QLabel>(QStringLiteral("statusLine"))->text(), QStringLiteral("密码错误，请重新输入"));
        QCOMPARE(m_window->frameGeometry().width(), 680);
        QVERIFY(edit->hasFocus());

        // Adds just the missing last digit. This completes the password only because the refused
        // text was kept and the cursor stayed behind it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        // The keypad's Enter is a different key from Return, used above, and both must press the
        // button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_window->frameGeometry().width(), 898);
        QVERIFY(m_messages.isEmpty());
        // The refusal is over: the line shows again what it showed before it.
        QCOMPARE(child<QLabel>(QStringLiteral("statusLine"))->text(), QStringLiteral("欢迎使用可编程抽奖控制器"));
    }

    void advancedPanelsStayOutsideTheBasicWindow()
    {
        // The operator's model choice shows the remote keys in basic mode too, but
        // they lie right of the basic width and must not peek into the window.
        auto *model = child<QComboBox>(QStringLiteral("modelList"));
        model->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test emits it itself.
        emit model->activated(3);
        auto *remoteKeys = child(QStringLiteral("remoteKeyPanel"));
        // The form's state and the widget differ on purpose here: the model wants the panel, but
        // the window is too narrow for it.
        QVERIFY(m_window->state().remoteKeyPanel.visible);
        QVERIFY(!remoteKeys->isVisible());

        enterWith(QStringLiteral("241753"));
        QVERIFY(remoteKeys->isVisible());
        child<QPushButton>(QStringLiteral("advancedButton"))->click();
        QVERIFY(!remoteKeys->isVisible());

        // Widened by hand, the window uncovers what the model shows.
        model->setCurrentIndex(0);
        // Leaving advanced mode cleared the panel's flag; choosing a model sets it again, still
        // without showing the widget at basic width.
        emit model->activated(0);
        QVERIFY(!remoteKeys->isVisible());
        m_window->resize(m_window->width() + 120, m_window->height());
        QTRY_VERIFY(remoteKeys->isVisible());
        // Width alone does not reveal this panel: its flag was cleared on leaving advanced mode,
        // and a model switch does not set it.
        QVERIFY(!child(QStringLiteral("speedPanel"))->isVisible());
    }

    // A window manager may frame the window only after its first resize: the
    // inside then keeps the basic width and the frame comes around it. The
    // remote keys a model switch shows stay out of the window all the same.
    void remoteKeysStayOutWhenTheFrameCameLate_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("LD-100") << 0;
        QTest::newRow("LD-16_MP3") << 3;
    }
    void remoteKeysStayOutWhenTheFrameCameLate()
    {
        QFETCH(int, model);
        m_window->resize(BasicWindowWidth, m_window->height());
        // A precondition: the case exists only where the platform draws a frame, which makes the
        // outer width larger than the basic width.
        QVERIFY(m_window->frameGeometry().width() > m_window->width());
        auto *models = child<QComboBox>(QStringLiteral("modelList"));
        // Index 2 turns the remote key flag off first, so the second choice has to turn it on
        // again.
        for (const int index : {2, model}) { // from LD-14, which has no remote keys
            models->setCurrentIndex(index);
            emit models->activated(index);
        }
        QVERIFY(m_window->state().remoteKeyPanel.visible);
        QVERIFY(!child(QStringLiteral("remoteKeyPanel"))->isVisible());
        QVERIFY(!child(QStringLiteral("speedPanel"))->isVisible());
    }

    void changedPasswordOpensAdvancedModeFromThenOn()
    {
        enterWith(QStringLiteral("241753"));
        answerPasswordDialog(QStringLiteral("5566"), QStringLiteral("5566"));
        child<QPushButton>(QStringLiteral("changePasswordButton"))->click();
        // Comparing the whole list proves both the success text and that no other message came.
        QCOMPARE(m_messages, QStringList{QStringLiteral("高级设置密码已修改。")});
        child<QPushButton>(QStringLiteral("advancedButton"))->click();

        // The old password must now be refused, which leaves the row open for the new one.
        enterWith(QStringLiteral("241753"));
        QCOMPARE(m_window->frameGeometry().width(), 680);
        enterWith(QStringLiteral("5566"));
        QCOMPARE(m_window->frameGeometry().width(), 898);
    }

    void mistypedRepetitionChangesNothing()
    {
        enterWith(QStringLiteral("241753"));
        answerPasswordDialog(QStringLiteral("5566"), QStringLiteral("5567"));
        child<QPushButton>(QStringLiteral("changePasswordButton"))->click();
        QCOMPARE(m_messages.size(), 1);
        // init() removed the file, so finding one here would mean the refused change had been
        // stored.
        QVERIFY(!QFile::exists(m_window->state().advancedPassword.filePath()));
    }
};

QTEST_MAIN(AdvancedModeWindowTest)
#include "AdvancedModeWindowTest.moc"
