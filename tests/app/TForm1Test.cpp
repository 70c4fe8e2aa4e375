/*
 * Drives a TForm1 window and checks that its widgets and its MainForm state agree in both
 * directions. Keys, clicks and values set through the accessibility interface go from widget to
 * state and run the handlers, while values set on the state reach the widgets through
 * syncFromState() and run none. Message boxes end in a hook that records them, so nothing waits
 * for an answer. A new window is made for each test after the saved Config.ini is removed, so
 * tests do not inherit each other's values.
 */
#include <QtTest>

#include "TestShellHooks.h"

#include "StartedForm.h"
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "app/LinkRuntime.h"
#include "app/TForm1.h"
#include "prize/LaneCount.h"

class TForm1Test : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<MessageBoxRequest> m_messages;
    // Run by the hook in the middle of the code that opened the box, which lets a test look at the
    // window at that very moment. It is empty unless a test sets it.
    std::function<void()> m_whileTheBoxIsUp;
    std::unique_ptr<TForm1> m_window;

    ShellHooks hooks()
    {
        return testShellHooks([this](const MessageBoxRequest &m) {
            // The message is recorded first, so the callback already finds it in the list.
            m_messages << m;
            if (m_whileTheBoxIsUp)
                m_whileTheBoxIsUp();
        });
    }
    QComboBox *combo(const QString &name) { return m_window->findChild<QComboBox *>(name); }
    // A mouse click sent to a hidden or disabled button would be lost without a word, so both are
    // checked before it is sent.
    void click(const char *name)
    {
        auto *button = m_window->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // What an assistive tool reaches to give a field its value: an edit
    // itself, or the edit field of an editable list.
    QAccessibleInterface *accessibleValueField(const QString &name)
    {
        QWidget *widget = m_window->findChild<QWidget *>(name);
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(widget);
        // The accessible object of an editable QComboBox has the drop-down list as child 0 and the
        // edit field as child 1. The value is set on the field, where a tool would set it.
        if (field && qobject_cast<QComboBox *>(widget))
            field = field->child(1);
        return field;
    }
    // The memo as the widget shows it: one line break for CR LF, CR or LF.
    static QString shownAsLines(QString text)
    {
        // CR LF has to go first. Replacing CR first would turn "a\r\nb" into two line breaks, and
        // the comparison would expect an empty line the memo does not show.
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    }

private slots:
    // The window keeps Config.ini under a relative name, so the directory is changed before init()
    // makes the first one.
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }

    void init()
    {
        // A window closed by an earlier test has saved its values here. The result is ignored,
        // because for the first test there is no file to remove.
        QFile::remove(m_dir.filePath(QStringLiteral("Config.ini")));
        m_messages.clear();
        // The callback may still refer to local variables of the test that set it, which no longer
        // exist, so it is dropped before a new window can open a box.
        m_whileTheBoxIsUp = nullptr;
        m_window = std::make_unique<TForm1>(hooks());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void opensAt680By526WithTheGreeting()
    {
        // frameGeometry() includes the title bar and borders, so 680 x 526 is the outer size, not
        // the area for the controls.
        QCOMPARE(m_window->frameGeometry().size(), QSize(680, 526));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VK-抽奖控制器设置软件v2.0"));
        auto *status = m_window->findChild<QLabel *>(QStringLiteral("Label13"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("欢迎使用可编程抽奖控制器"));
        QVERIFY(status->isVisible());
        QVERIFY(m_messages.isEmpty());
    }

    void everyControlCarriesItsNameAndLabel()
    {
        // The state's maps are keyed by control name, and each key has to be the object name of a
        // widget. Lists, edits and check boxes also need an accessible name; for the other widgets
        // it is enough that they exist.
        MainForm &f = m_window->state();
        for (auto it = f.comboBoxes().cbegin(); it != f.comboBoxes().cend(); ++it) {
            auto *w = combo(it.key());
            QVERIFY2(w, qPrintable(it.key()));
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(it.key()));
        }
        for (auto it = f.edits().cbegin(); it != f.edits().cend(); ++it) {
            auto *w = m_window->findChild<QLineEdit *>(it.key());
            QVERIFY2(w, qPrintable(it.key()));
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(it.key()));
        }
        for (auto it = f.checkBoxes().cbegin(); it != f.checkBoxes().cend(); ++it) {
            auto *w = m_window->findChild<QCheckBox *>(it.key());
            QVERIFY2(w, qPrintable(it.key()));
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(it.key()));
        }
        for (auto it = f.widgets().cbegin(); it != f.widgets().cend(); ++it)
            QVERIFY2(m_window->findChild<QWidget *>(it.key()), qPrintable(it.key()));
        // The loops accept any name that is not empty, so one is compared word for word: it has to
        // say which mode the list belongs to as well as what it holds.
        QCOMPARE(combo(QStringLiteral("ComboBox_RedSum3"))->accessibleName(), QStringLiteral("模式3 红球总数"));
        // These names are written out rather than taken from the state, so a control missing from
        // both the maps and the window is still noticed.
        for (const char *name :
             {"BitBtn1",  "BitBtn2",     "BitBtn3",  "BitBtn4",  "BitBtn5",  "BitBtn6",       "BitBtn7",
              "BitBtn8",  "BitBtn9",     "BitBtn10", "BitBtn11", "BitBtn12", "BitBtn13",      "BitBtn14",
              "BitBtn15", "BitBtn16",    "BitBtn17", "BitBtn18", "BitBtn19", "BitBtn20",      "Button1",
              "Button2",  "StringGrid1", "HYEdit",   "Memo1",    "Shape1",   "cxProgressBar1"})
            QVERIFY2(m_window->findChild<QWidget *>(QLatin1String(name)), name);
    }

    void programSetValuesRunNoHandlerButTheOperatorsChoiceDoes()
    {
        MainForm &f = m_window->state();
        const QStringList keysBefore = f.remoteKeys[0].items;
        const int rowsBefore = f.StringGrid1.rowCount;

        // Positions count from 0, so 19 is the entry "20". The lists and the grid stay as they
        // were, because a value set from code runs no handler.
        f.ComboBox_Num.select(19); // from code
        m_window->syncFromState();
        QCOMPARE(combo(QStringLiteral("ComboBox_Num"))->currentText(), QStringLiteral("20"));
        QCOMPARE(f.remoteKeys[0].items, keysBefore);
        QCOMPARE(f.StringGrid1.rowCount, rowsBefore);

        QComboBox *laneCount = combo(QStringLiteral("ComboBox_Num"));
        laneCount->setFocus();
        // One step down from "20" gives "21", this time as the operator's choice. The handler then
        // fills the key lists with 1 to 21 and gives the grid 22 rows, one more than there are
        // lanes.
        QTest::keyClick(laneCount, Qt::Key_Down); // the operator picks the next entry
        QCOMPARE(f.ComboBox_Num.text, QStringLiteral("21"));
        QCOMPARE(f.remoteKeys[0].items, numbers(1, 21));
        QCOMPARE(f.StringGrid1.rowCount, 22);
        // The handler changes the state, and the widget has to follow without a call to
        // syncFromState() from the test.
        QCOMPARE(combo(QStringLiteral("ComboBox_Key2_3"))->count(), 21);
    }

    void typingTheLaneCountRunsTheHandlerOnEveryEdit()
    {
        MainForm &f = m_window->state();
        QComboBox *laneCount = combo(QStringLiteral("ComboBox_Num"));
        laneCount->setFocus();
        laneCount->lineEdit()->selectAll();
        // The handler runs for "2" and again for "20", and the second run has to replace what the
        // first one built.
        QTest::keyClicks(laneCount->lineEdit(), QStringLiteral("20"));
        QCOMPARE(f.ComboBox_Num.text, QStringLiteral("20"));
        // For the lane count, typed text that equals an entry takes that entry's position. The
        // lists of typedEntryTextSelectsNoEntry() keep -1 instead.
        QCOMPARE(f.ComboBox_Num.itemIndex, 19);
        QCOMPARE(f.remoteKeys[11].items, numbers(1, 20));
        // The lists are rebuilt while the operator is still typing, and the text in the field must
        // survive that.
        QCOMPARE(laneCount->lineEdit()->text(), QStringLiteral("20"));
        QVERIFY(m_messages.isEmpty());
    }

    void typedEntryTextSelectsNoEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        // Enter and the loss of focus are the two ways an edit in a list is finished, and at
        // either moment the widget could take up the matching entry by itself.
        QTest::addColumn<bool>("pressEnter"); // else the focus leaves
        QTest::newRow("model, then Enter") << "ComboBox_Type"
                                           << "LD-14" << true;
        QTest::newRow("model, then the focus leaves") << "ComboBox_Type"
                                                      << "LD-14" << false;
        QTest::newRow("idle effect, then Enter") << "ComboBox_XS"
                                                 << "全灯灭" << true;
        QTest::newRow("power-loss memory, then the focus leaves") << "ComboBox_DYS"
                                                                  << "关闭" << false;
    }
    void typedEntryTextSelectsNoEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, pressEnter);
        // Focus events are delivered in an active window. Without this wait the rows in which the
        // focus leaves might test nothing.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        ComboBoxState &state = *m_window->state().comboBox(name);
        QComboBox *list = combo(name);
        list->setFocus();
        list->lineEdit()->selectAll();
        // keyClicks() is made for Latin characters. Sending the event with the character as its
        // text, and no known key, works for the Chinese entries too.
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, list->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(state.text, typed);
        QCOMPARE(state.itemIndex, -1);

        if (pressEnter)
            QTest::keyClick(list, Qt::Key_Return);
        else
            combo(QStringLiteral("ComboBox_Init"))->setFocus();
        QCOMPARE(state.itemIndex, -1); // typed, not picked
        QCOMPARE(state.text, typed);
        // The widget has to agree with the state: an entry selected in the list alone would show
        // up as a pick at the next exchange between the two.
        QCOMPARE(list->currentIndex(), -1);
    }

    void flagsAreNamedByTheirCaptionOfTheModel()
    {
        QComboBox *model = combo(QStringLiteral("ComboBox_Type"));
        model->setCurrentIndex(3); // LD-16_MP3: the second caption set
        // setCurrentIndex() does not emit activated(), so the pick is completed by hand to run the
        // handler of the model change.
        emit model->activated(3);
        for (const char *name : {"CheckBox2", "CheckBox3", "CheckBox1", "CheckBox4", "CheckBox5", "CheckBox6"}) {
            auto *flag = m_window->findChild<QCheckBox *>(QLatin1String(name));
            QCOMPARE(flag->text(), m_window->state().checkBox(QLatin1String(name))->caption);
            // The accessible name has to change along with the caption, or a screen reader would
            // go on reading the old model's.
            QCOMPARE(flag->accessibleName(), flag->text());
        }
    }

    // A pick sets the list's text and then its position: one change, one run
    // of its handler.
    void pickingAnEntryRunsItsHandlerOnce()
    {
        MainForm &f = m_window->state();
        // The letter o makes this no number. The text is set from code, so it is not reported yet,
        // and the messages counted below come from the model change alone.
        f.ComboBox_Num.setText(QStringLiteral("4o")); // each run of the model change reports it
        m_window->syncFromState();
        QComboBox *model = combo(QStringLiteral("ComboBox_Type"));
        model->setFocus();
        QTest::keyClick(model, Qt::Key_Down);
        QCOMPARE(f.ComboBox_Type.itemIndex, 1);
        // Were the handler run for the text and again for the position, there would be two
        // messages.
        QCOMPARE(m_messages.size(), 1);
    }

    void ticketCountChangeRebuildsTheLaneLists()
    {
        MainForm &f = m_window->state();
        // Position 4 means five lanes. Set from code it rebuilds nothing, so the 1 to 5 found
        // below must come from the change of the ticket count.
        f.ComboBox_Num.select(4);
        m_window->syncFromState();
        QComboBox *count = combo(QStringLiteral("ComboBox_RedOut3"));
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Down);
        QCOMPARE(f.remoteKeys[0].items, numbers(1, 5));
    }

    void leavingTheResetTotalNormalisesIt()
    {
        QComboBox *total = combo(QStringLiteral("ComboBox12"));
        total->setFocus();
        total->lineEdit()->selectAll();
        // The value is above the limit but is left alone while the field has the focus, since
        // correcting a half-typed number would get in the operator's way.
        QTest::keyClicks(total->lineEdit(), QStringLiteral("70000"));
        QCOMPARE(m_window->state().ComboBox12.text, QStringLiteral("70000"));
        combo(QStringLiteral("ComboBox_Init"))->setFocus(); // focus leaves
        // Leaving the field brings 70000 down to 65535, in the state and in the widget alike.
        QCOMPARE(m_window->state().ComboBox12.text, QStringLiteral("65535"));
        QCOMPARE(total->currentText(), QStringLiteral("65535"));
    }

    void aBadLaneCountIsReportedAndTheWindowGoesOn()
    {
        QComboBox *laneCount = combo(QStringLiteral("ComboBox_Num"));
        laneCount->setFocus();
        laneCount->lineEdit()->selectAll();
        QTest::keyClicks(laneCount->lineEdit(), QStringLiteral("x"));
        // One key, one run of the handler, one message. The text stays in the field, so the
        // operator can see and correct it.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().text.contains(QStringLiteral("抽奖路数")));
        QVERIFY(m_window->isVisible());
        QCOMPARE(laneCount->lineEdit()->text(), QStringLiteral("x"));
    }

    void anchoredPanelsFollowTheWindowHeight()
    {
        auto *general = m_window->findChild<QWidget *>(QStringLiteral("GroupBox4"));
        auto *grid = m_window->findChild<QWidget *>(QStringLiteral("StringGrid1"));
        const int generalBefore = general->height(), gridBefore = grid->height();
        const int widthBefore = general->width();
        m_window->resize(m_window->width(), m_window->height() + 100);
        // The new size may reach the panels a little later than the call, so the first height is
        // waited for; the grid has then moved as well.
        QTRY_COMPARE(general->height(), generalBefore + 100);
        QCOMPARE(grid->height(), gridBefore + 100);
        QCOMPARE(general->width(), widthBefore);
        // Rearranged, the panel's height is the window's height less 92 (84 + 8). This checks the
        // height itself, where the lines above check only how much it grew.
        QCOMPARE(general->height() - (TForm1::DesignClientHeight - 84 - 8),
                 m_window->height() - TForm1::DesignClientHeight);
    }

    void closingTheWindowKeepsTheWorkingState()
    {
        QComboBox *laneCount = combo(QStringLiteral("ComboBox_Num"));
        laneCount->setFocus();
        QTest::keyClick(laneCount, Qt::Key_Down);
        QTest::keyClick(laneCount, Qt::Key_Down);
        // Two steps down from the first entry. The text "3" differs from its position 2, which
        // shows below which of them is saved.
        QCOMPARE(m_window->state().ComboBox_Num.text, QStringLiteral("3")); // list position 2
        QVERIFY(m_window->close());
        QVERIFY(!m_window->isVisible());
        QFile config(m_dir.filePath(QStringLiteral("Config.ini")));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray written = config.readAll();
        // The position is saved, not the text. Including the line end in the search keeps a value
        // such as 20 from passing for 2.
        QVERIFY2(written.contains("ComboBox_Num=2\r\n"), written.constData());
    }

    // The simulation writes its report to the status line, then opens the
    // box: while the box is up, the window shows this run's report.
    void statusLineIsCurrentWhileTheBoxIsUp()
    {
        MainForm &f = m_window->state();
        f.ComboBox_Num.select(1); // two lanes
        f.ComboBox12.setText(QStringLiteral("4"));
        // The columns are cleared first, so the simulation works with nothing but the two values
        // set below.
        for (int c = 1; c <= 3; ++c)
            f.prize.column(c).fill(0);
        f.prize.winTotal[1] = 2;
        f.prize.releaseInterval[2] = 1;
        m_window->syncFromState();
        auto *status = m_window->findChild<QLabel *>(QStringLiteral("Label13"));
        QStringList shownUnderTheBox;
        // The label is read from inside the hook. Read after the click, it would also look right
        // if the report were written only once the box had closed.
        m_whileTheBoxIsUp = [&] { shownUnderTheBox << status->text(); };

        click("BitBtn5");
        // The first run gets through all 4 draws. The second starts from where the first left the
        // rotation and stops after 3, so its report differs, and a status line still showing the
        // first run would be noticed.
        click("BitBtn5"); // the rotation goes on: this run fails
        QCOMPARE(shownUnderTheBox,
                 (QStringList{QStringLiteral("OK！共模拟次数：4"), QStringLiteral("模拟抽奖报错! 共抽次数：3")}));
    }

    void untickingAutoDownloadStopsItsTimer()
    {
        click("BitBtn14");
        // The timer belongs to the link runtime, so the test watches the one that really fires and
        // not just a flag in the state.
        auto *timer = m_window->linkRuntime().findChild<QTimer *>(QStringLiteral("Timer3"));
        QVERIFY(timer);
        click("CheckBox7");
        QVERIFY(timer->isActive());
        // In milliseconds: a download every ten seconds.
        QCOMPARE(timer->interval(), 10000);
        click("CheckBox7");
        QVERIFY(!timer->isActive());
    }

    // Screen readers, on-screen keyboards and automation tools set a value
    // through the accessibility interface: no key is pressed, and the value
    // is the operator's all the same.
    void valueSetThroughAccessibilityIsTheOperators_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("an edit") << "Edit_TimeOut"
                                 << "1500";
        QTest::newRow("an editable list") << "ComboBox_XS"
                                          << "全灯灭";
    }
    void valueSetThroughAccessibilityIsTheOperators()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        MainForm &f = m_window->state();
        QAccessibleInterface *field = accessibleValueField(name);
        QVERIFY(field);
        // No key event is sent, so a window listening for keys alone would miss the change.
        field->setText(QAccessible::Value, value);
        QCOMPARE(field->text(QAccessible::Value), value);
        // A name belongs to an edit or to a list. The lookup among the edits gives null for a
        // list, and the list is then asked for instead.
        const QString stateValue = f.edit(name) ? f.edit(name)->text : f.comboBox(name)->text;
        QCOMPARE(stateValue, value);
        QVERIFY(m_messages.isEmpty());
    }

    void changesThroughAccessibilityRunTheirHandlers()
    {
        MainForm &f = m_window->state();
        // The value arrives in one piece, not digit by digit, and has to do what typing does:
        // position 19, 21 grid rows and key lists from 1 to 20.
        accessibleValueField(QStringLiteral("ComboBox_Num"))->setText(QAccessible::Value, QStringLiteral("20"));
        QCOMPARE(f.ComboBox_Num.itemIndex, 19);
        QCOMPARE(f.StringGrid1.rowCount, 21);
        QCOMPARE(f.remoteKeys[0].items, numbers(1, 20));

        // A tool's toggle sets the check box without a click.
        QWidget *autoDownload = m_window->findChild<QCheckBox *>(QStringLiteral("CheckBox7"));
        QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(autoDownload)->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(f.CheckBox7.checked);
        QVERIFY(f.Timer3.enabled);
    }

    // Received text is added to what the memo shows: an operator reading
    // further up keeps the place, one at the end follows the text.
    void receivedTextIsAppendedToTheMemo()
    {
        MainForm &f = m_window->state();
        click("BitBtn14");
        click("BitBtn15"); // the port is closed: the header alone
        auto *memo = m_window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        QScrollBar *bar = memo->verticalScrollBar();
        // Appending inside handle() is enough for the memo to follow; the test never calls
        // syncFromState() here.
        const auto receive = [&](const QString &text) { m_window->handle([&] { f.Memo1.append(text); }); };
        // Enough lines to overflow the memo. Without a range to scroll in, the checks on the
        // position would hold whatever the window did.
        for (int lane = 1; lane <= 200; ++lane)
            receive(QStringLiteral("%1\t\t5\t\t3\t\t0\t 0\t\t0 \r\n ").arg(lane));
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        bar->setValue(10); // the operator scrolls up to read
        // This piece ends in CR and the next begins with LF. Shown one after the other they could
        // make two line breaks, where the whole text has one.
        receive(QStringLiteral("201\t\t5\r"));
        receive(QStringLiteral("\n202\t\t7\r\n ")); // a line end cut between two pieces
        // Two pieces have arrived and the view has not moved from where the operator put it.
        QCOMPARE(bar->value(), 10);
        // The whole text is compared, so a piece lost, doubled or appended in the wrong place
        // fails, even far from the part in view.
        QCOMPARE(memo->toPlainText(), shownAsLines(f.Memo1.text()));

        bar->setValue(bar->maximum());
        receive(QStringLiteral("203\t\t1\r\n "));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(memo->toPlainText(), shownAsLines(f.Memo1.text()));

        click("BitBtn15"); // starts again from the bare header
        // The text is now shorter than what the memo shows, so appending cannot bring the two
        // together: the old text has to be replaced.
        QCOMPARE(memo->toPlainText(), shownAsLines(f.Memo1.text()));
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("路数")));
        // The header line and the block after its line break; the lanes received before are gone.
        QCOMPARE(memo->blockCount(), 2);
    }
};

QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
