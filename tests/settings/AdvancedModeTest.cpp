/*
 * Checks the way into and out of the advanced mode: the first press of the button shows the
 * password row, the right password opens the wider window, and a further press returns to the
 * basic mode. The visible state is gathered into one Mode value, so each case compares the window
 * as a whole. The chosen model decides whether the remote keys appear. The password store works on
 * a file in a temporary folder, which is removed before each case.
 */
#include <QTest>

#include "FakeEffects.h"
#include "settings/AdvancedMode.h"
#include "form/MainForm.h"
#include "settings/ModelSwitch.h"

using namespace ld;

class AdvancedModeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Collects the messages the form would show, so a case can count them and look at their icon
    // and text.
    FakeEffects fx;
    std::unique_ptr<MainForm> form;

    struct Mode {
        int width;
        bool passwordRow, speed, remoteKeys;
        QString caption;
        // QCOMPARE needs this operator; the default one compares all members in turn.
        bool operator==(const Mode &) const = default;
    };
    // If the password row's controls disagree, the width comes back as -1. No expected mode has
    // that width, so the comparison fails in any case.
    Mode mode() const
    {
        const bool row = form->passwordLabel.visible;
        // The three controls of the password row always go together.
        if (form->passwordField.visible != row || form->passwordButton.visible != row)
            return {-1, row, false, false, QStringLiteral("password row split")};
        return {form->window.width(), row, form->speedPanel.visible, form->remoteKeyPanel.visible,
                form->advancedButton.caption};
    }
    const Mode basic{680, false, false, false, QStringLiteral("高级设置")};
    // Differs from basic in the password row alone; width, caption and panels do not change until
    // the password is accepted.
    const Mode passwordStep{680, true, false, false, QStringLiteral("高级设置")};

    void chooseModel(int position)
    {
        form->modelList.select(position);
        applyModel(*form);
    }
    // Must start from the basic mode: in the advanced mode the same toggle would leave it. The
    // default argument is the password accepted while no password file exists.
    void enterAdvanced(const QString &password = QStringLiteral("241753"))
    {
        toggleAdvancedMode(*form);
        form->passwordField.text = password;
        submitAdvancedPassword(*form);
    }

private slots:
    void init()
    {
        fx = FakeEffects();
        form = std::make_unique<MainForm>(fx);
        // Each case starts without a password file. The folder outlives the single case, and one
        // case stores a new password in it, so the file has to be removed here.
        form->advancedPassword.setFilePath(dir.filePath(QStringLiteral("AdvancedPassword.ini")));
        QFile::remove(form->advancedPassword.filePath());
        // Applying a model also limits the lane count, so that list needs its entries and a
        // readable selection; position 39 is "40".
        for (int i = 1; i <= 100; ++i)
            form->laneCountList.items << QString::number(i);
        form->laneCountList.select(39);
        form->modelList.select(0);
        enterBasicMode(*form);
    }

    void firstPressShowsThePasswordRowOnly()
    {
        toggleAdvancedMode(*form);
        QCOMPARE(mode(), passwordStep);
        // A second press while the row is open neither hides it again nor opens the advanced mode.
        toggleAdvancedMode(*form);
        QCOMPARE(mode(), passwordStep);
    }

    // Positions 1 and 2 are the models without remote keys; the other four show them.
    void rightPasswordOpensAdvancedModeByModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("remoteKeys");
        QTest::newRow("LD-100") << 0 << true;
        QTest::newRow("LD-12 has no remote keys") << 1 << false;
        QTest::newRow("LD-14 has no remote keys") << 2 << false;
        QTest::newRow("LD-16_MP3") << 3 << true;
        QTest::newRow("LD-CP01(彩票)") << 4 << true;
        QTest::newRow("LD-CP02(刮刮乐)") << 5 << true;
    }
    void rightPasswordOpensAdvancedModeByModel()
    {
        QFETCH(int, model);
        QFETCH(bool, remoteKeys);
        // The model is chosen while still in the basic mode, so opening the advanced mode has to
        // take the remote keys from the current selection.
        chooseModel(model);
        enterAdvanced();
        QCOMPARE(mode(), (Mode{898, false, true, remoteKeys, QStringLiteral("退出高级设置")}));
        // The row is hidden again, but the typed text stays in the field.
        QCOMPARE(form->passwordField.text, QStringLiteral("241753"));
        QVERIFY(fx.messages.isEmpty());
    }

    // The comparison is exact: a shorter, a longer and an empty text fail, and an added blank is
    // not trimmed away.
    void wrongPasswordChangesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("one character short") << "24175";
        QTest::newRow("one character more") << "2417530";
        QTest::newRow("blank added") << "241753 ";
        QTest::newRow("empty") << "";
    }
    // Said in the status line, beside the field; nothing else changes.
    void wrongPasswordChangesNothing()
    {
        QFETCH(QString, typed);
        enterAdvanced(typed);
        QCOMPARE(mode(), passwordStep);
        QCOMPARE(form->passwordField.text, typed);
        // A wrong password opens no message box, unlike the damaged file below.
        QVERIFY(fx.messages.isEmpty());
        QCOMPARE(form->statusLine.caption, QStringLiteral("密码错误，请重新输入"));
    }

    void leavingReturnsToBasicAndKeepsTheTypedText()
    {
        enterAdvanced();
        toggleAdvancedMode(*form);
        QCOMPARE(mode(), basic);
        QCOMPARE(form->passwordField.text, QStringLiteral("241753"));
    }

    void modelChangesInAdvancedModeShowAndHideTheRemoteKeys()
    {
        enterAdvanced();
        // A model change hides the remote keys while the speed panel stays, so the window remains
        // in the advanced mode.
        chooseModel(2);
        QVERIFY(!form->remoteKeyPanel.visible);
        QVERIFY(form->speedPanel.visible);
        chooseModel(0);
        QVERIFY(form->remoteKeyPanel.visible);
        QVERIFY(form->remoteKeyPanel.enabled);
    }

    void changedPasswordReplacesTheDefault()
    {
        enterAdvanced();
        // Works only from inside the advanced mode, which is why the case enters it first.
        changeAdvancedPassword(*form, QStringLiteral("7788"), QStringLiteral("7788"));
        QCOMPARE(fx.messages.size(), 1);
        QCOMPARE(fx.messages[0].icon, MessageIcon::Information);
        // Back to the basic mode, because enterAdvanced starts with a toggle and would otherwise
        // leave instead of enter.
        toggleAdvancedMode(*form);

        enterAdvanced(QStringLiteral("241753"));
        QCOMPARE(mode(), passwordStep);
        // The row is still open after the refusal, so a second try needs no further press.
        form->passwordField.text = QStringLiteral("7788");
        submitAdvancedPassword(*form);
        QCOMPARE(form->advancedButton.caption, QStringLiteral("退出高级设置"));
    }

    void passwordChangeIsRefused_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<int>("messages");
        // Outside the advanced mode the change is dropped without a message; in it, each refusal
        // is reported once.
        QTest::newRow("outside advanced mode") << false << "7788"
                                               << "7788" << 0;
        QTest::newRow("empty") << true << ""
                               << "" << 1;
        QTest::newRow("repeated differently") << true << "7788"
                                              << "7789" << 1;
    }
    void passwordChangeIsRefused()
    {
        QFETCH(bool, advanced);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(int, messages);
        if (advanced)
            enterAdvanced();
        changeAdvancedPassword(*form, newPassword, repeated);
        QCOMPARE(fx.messages.size(), messages);
        // A refusal must not write a file, and the default password must go on matching.
        QVERIFY(!QFile::exists(form->advancedPassword.filePath()));
        QCOMPARE(form->advancedPassword.check(QStringLiteral("241753")), PasswordStore::CheckResult::Match);
    }

    void damagedPasswordFileIsReportedAndKeepsTheWindowShut()
    {
        // The file is written and closed before the first try, so the check reads the damaged
        // contents.
        QFile f(form->advancedPassword.filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("garbage");
        f.close();
        // Even the default password is refused here: it counts when the file is absent, not when
        // it is unreadable.
        enterAdvanced();
        QCOMPARE(mode(), passwordStep);
        QCOMPARE(fx.messages.size(), 1);
        // The message must name the file, written with the platform's own separators.
        QVERIFY(fx.messages[0].text.contains(QDir::toNativeSeparators(form->advancedPassword.filePath())));
    }
};

QTEST_GUILESS_MAIN(AdvancedModeTest)
#include "AdvancedModeTest.moc"
