// The settings document: keys, order, value forms, defaults, and what a failure
// leaves behind.
#include <QTest>

#include "StartedForm.h"

#include "FakeEffects.h"
#include "FaultyFileStore.h"
#include "FillEverySetting.h"
#include "FormSnapshot.h"
#include "IniEntries.h"
#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/ConversionError.h"
#include "prize/LaneCount.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

// Spells out the complete key list by hand, as "section/key" in the order of writing, so that a
// key renamed, dropped or moved in the program shows up as a difference. Order matters beyond
// looks: a read or write that meets a bad value stops there, and the entries before it have
// already taken effect.
QStringList expectedKeys(DocumentScope scope, ConfigKeyOrder order)
{
    QStringList config{"COM",
                       "ComboBox_Type",
                       "ComboBox_Init",
                       "ComboBox_CJ",
                       "ComboBox_ZJ",
                       "ComboBox_XS",
                       "ComboBox_SD",
                       "ComboBox_Num",
                       "ComboBox_YS",
                       "ComboBox_GL",
                       "ComboBox_DYS",
                       "ComboBox_UerType",
                       "ComboBox14",
                       "ComboBox1",
                       "JaShu_Edit",
                       "JS_Edit",
                       "JSBS_Edit",
                       "BCQS_Edit",
                       "ZKSD_Edit",
                       "ZMSD_Edit",
                       "INIT_Edit",
                       "ComboBox_Key1_1",
                       "ComboBox_Key1_2",
                       "ComboBox_Key1_3",
                       "ComboBox_Key2_1",
                       "ComboBox_Key2_2",
                       "ComboBox_Key2_3",
                       "ComboBox_Key3_1",
                       "ComboBox_Key3_2",
                       "ComboBox_Key3_3",
                       "ComboBox_Key4_1",
                       "ComboBox_Key4_2",
                       "ComboBox_Key4_3",
                       "Edit_TimeOut",
                       "ComboBox12",
                       "CheckBox2",
                       "CheckBox3",
                       "CheckBox4",
                       "CheckBox5",
                       "CheckBox1",
                       "CheckBox6"};
    // The working state differs in one place: ComboBox1 follows ComboBox_DYS directly. With
    // ComboBox_DYS at index 10 and ComboBox1 at 13, move(13, 11) puts it at 11 and shifts
    // ComboBox_UerType and ComboBox14 back by one.
    if (order == ConfigKeyOrder::WorkingState)
        config.move(config.indexOf("ComboBox1"), config.indexOf("ComboBox_DYS") + 1);
    QStringList keys;
    for (const QString &k : config)
        keys << "Config/" + k;
    // The tables are written one after the other, so all 100 lanes of DataS1 come before lane 1 of
    // DataS2.
    for (const QString section : {"DataS1", "DataS2", "DataS3"})
        for (int lane = 1; lane <= 100; ++lane)
            keys << section + "/" + QString::number(lane);
    if (scope == FullScope) {
        // The setting is the outer loop and the mode the inner one: ComboBox_Open1 to
        // ComboBox_Open10 come first, then ComboBoxCJJG1. A bad value in one mode therefore also
        // holds back the later settings of all modes.
        for (const QString family :
             {"ComboBox_Open", "ComboBoxCJJG", "ComboBox_ZJJG", "ComboBox_CSXG", "ComboBox_RedSum", "ComboBox_RedOut",
              "ComboBox_BlueSum", "ComboBox_BlueOut", "Edit_CSSJ", "CheckZJ"})
            for (int n = 1; n <= 10; ++n)
                keys << "ConfigChaiPiao/" + family + QString::number(n);
        keys << "ConfigChaiPiao/CheckBox8";
    }
    return keys;
}

} // namespace

// Checks how the form's settings turn into an ini document and back. The store and apply functions
// work on a ProfileFile in memory, while writeSettingsDocument and readSettingsDocument go through
// the file store, whose failures the tests switch on. IniEntries parses the resulting bytes
// separately, and snapshot() compares form states. Most cases first fill or mark the form, so that
// a setting the code skipped can be told from one it set.
class SettingsDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Both full-scope rows have the same counts and sections; they differ only in key order, which
    // expectedKeys() checks.
    void newDocumentLayout_data()
    {
        QTest::addColumn<DocumentScope>("scope");
        QTest::addColumn<ConfigKeyOrder>("order");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("sections");
        const QStringList main{"Config", "DataS1", "DataS2", "DataS3"};
        QTest::newRow("MainScope") << MainScope << ConfigKeyOrder::Document << 341 << main;
        QTest::newRow("FullScope") << FullScope << ConfigKeyOrder::Document << 442
                                   << (main + QStringList{"ConfigChaiPiao"});
        QTest::newRow("working state") << FullScope << ConfigKeyOrder::WorkingState << 442
                                       << (main + QStringList{"ConfigChaiPiao"});
    }
    // The document starts empty, so the order in the output is the order in which the entries were
    // stored.
    void newDocumentLayout()
    {
        QFETCH(DocumentScope, scope);
        QFETCH(ConfigKeyOrder, order);
        QFETCH(int, entries);
        QFETCH(QStringList, sections);
        StartedForm s;
        ProfileFile document;
        QVERIFY(storeSettingsDocument(s.form, document, scope, order));
        const IniEntries written(document.toBytes());
        QCOMPARE(written.sections, sections);
        QCOMPARE(written.keys.size(), entries);
        QCOMPARE(written.keys, expectedKeys(scope, order));

        // The listed keys are the written ones, without a form of the caller's.
        QStringList listed;
        // settingsDocumentKeys() must agree with the writer entry by entry; a key added to one and
        // not the other breaks one of the two comparisons.
        for (const DocumentKey &k : settingsDocumentKeys(scope, order))
            listed << k.section + u'/' + k.key;
        QCOMPARE(listed, expectedKeys(scope, order));
    }

    // Compares raw bytes, so line ends, spelling and order count too. Most lists are stored as a
    // position from 0, with -1 for no selection: ComboBox_Num=29 means 30 lanes. Edits keep their
    // text, as in Edit_TimeOut=0999, and checkboxes become 1 or 0.
    void writtenValueForms()
    {
        StartedForm s;
        fillEverySetting(s.form);
        ProfileFile document;
        QVERIFY(storeSettingsDocument(s.form, document, FullScope));
        const QByteArray bytes = document.toBytes();
        QVERIFY(bytes.startsWith(
            "[Config]\r\n"
            "COM=COM7\r\nComboBox_Type=3\r\nComboBox_Init=1\r\nComboBox_CJ=2\r\nComboBox_ZJ=1\r\n"
            "ComboBox_XS=4\r\nComboBox_SD=1\r\nComboBox_Num=29\r\nComboBox_YS=1\r\n"
            "ComboBox_GL=1\r\nComboBox_DYS=1\r\nComboBox_UerType=1\r\nComboBox14=1\r\n"
            "ComboBox1=-1\r\n"
            "JaShu_Edit=101\r\nJS_Edit=31\r\nJSBS_Edit=2\r\nBCQS_Edit=4\r\nZKSD_Edit=51\r\n"
            "ZMSD_Edit=81\r\nINIT_Edit=701\r\n"
            "ComboBox_Key1_1=0\r\nComboBox_Key1_2=2\r\nComboBox_Key1_3=4\r\n"
            "ComboBox_Key2_1=6\r\nComboBox_Key2_2=8\r\nComboBox_Key2_3=10\r\n"
            "ComboBox_Key3_1=12\r\nComboBox_Key3_2=14\r\nComboBox_Key3_3=16\r\n"
            "ComboBox_Key4_1=18\r\nComboBox_Key4_2=20\r\nComboBox_Key4_3=22\r\n"
            "Edit_TimeOut=0999\r\nComboBox12=65535\r\n"
            "CheckBox2=1\r\nCheckBox3=0\r\nCheckBox4=1\r\nCheckBox5=0\r\nCheckBox1=1\r\nCheckBox6=0\r\n"
            "[DataS1]\r\n1=3\r\n2=6\r\n"));
        // Each check spans the end of one table and the start of the next, which also shows that
        // no blank line separates new sections. The filled values differ by table: lane n holds
        // 3n, then -n, then 100000 + n, so swapped tables or lanes would be noticed.
        QVERIFY(bytes.contains("\r\n100=300\r\n[DataS2]\r\n1=-1\r\n"));
        QVERIFY(bytes.contains("\r\n100=-100\r\n[DataS3]\r\n1=100001\r\n"));
        QVERIFY(bytes.contains("\r\n100=100100\r\n[ConfigChaiPiao]\r\nComboBox_Open1=1\r\nComboBox_Open2=0\r\n"));
        // A mode's list without a selection is written as -1, like one in the main section.
        QVERIFY(bytes.contains("\r\nComboBox_ZJJG9=0\r\nComboBox_ZJJG10=-1\r\n"));
        QVERIFY(bytes.contains("\r\nComboBox_RedSum3=3\r\n"));
        QVERIFY(bytes.contains("\r\nComboBox_BlueOut10=13\r\nEdit_CSSJ1=10\r\n"));
        // The final bytes fix CheckBox8 as the last entry, with nothing after its line end.
        QVERIFY(bytes.endsWith("\r\nCheckZJ9=0\r\nCheckZJ10=1\r\nCheckBox8=1\r\n"));
    }

    // The values are read into a second form, so nothing left over in the source can hide a
    // setting that was not written or not read.
    void everySettingSurvivesWriteAndRead()
    {
        StartedForm source;
        fillEverySetting(source.form);
        const QString file = source.path(QStringLiteral("all.ini"));
        QVERIFY(writeSettingsDocument(source.form, file, FullScope));

        StartedForm target;
        // Without this check the test would prove nothing if both forms started out equal.
        QVERIFY(snapshot(target.form) != snapshot(source.form));
        QVERIFY(readSettingsDocument(target.form, file, FullScope));
        QCOMPARE(snapshot(target.form), snapshot(source.form));
        QCOMPARE(target.form.prizeGrid.rowCount, 31); // applyLaneCount ran for 30 lanes
    }

    // Ticket counts pass through a number, so "0010" is stored as 10 and the zeros are lost,
    // unlike the timeout edit, which is stored as typed.
    void numberTextWithLeadingZeros()
    {
        StartedForm s;
        s.form.ticket[0].redSum.setText(QStringLiteral("0010"));
        ProfileFile document;
        QVERIFY(storeSettingsDocument(s.form, document, FullScope));
        QCOMPARE(document.value(QStringLiteral("ConfigChaiPiao"), QStringLiteral("ComboBox_RedSum1")),
                 QStringLiteral("10"));
        // A different text in between shows that the 10 comes from the document and was not simply
        // left in the control.
        s.form.ticket[0].redSum.setText(QStringLiteral("7"));
        QVERIFY(applySettingsDocument(s.form, document, FullScope));
        QCOMPARE(s.form.ticket[0].redSum.text, QStringLiteral("10"));
    }

    // A file that does not exist reads as an empty document: the call succeeds and the settings
    // fall back to defaults. The form is filled first, so a setting that was skipped would keep
    // its filled value and fail.
    void emptyDocumentGivesTheDefaults()
    {
        StartedForm s;
        fillEverySetting(s.form);
        const int repaints = s.form.prizeGrid.repaints;
        QVERIFY(readSettingsDocument(s.form, s.path(QStringLiteral("missing.ini")), FullScope));
        MainForm &f = s.form;
        for (ComboBoxState *list : {&f.modelList, &f.powerOnEffect, &f.drawEffect, &f.winEffect, &f.idleEffect,
                                    &f.chaseLight, &f.laneCountList, &f.winStyle, &f.winProbability, &f.powerLossSave,
                                    &f.startMode, &f.stopMode, &f.runOption})
            QCOMPARE(list->itemIndex, 0);
        QCOMPARE(f.winEffect.text, QStringLiteral("常亮")); // not the past-the-end entry
        QCOMPARE(f.portList.text, QStringLiteral("COM1"));
        QStringList speeds;
        // The expected texts below follow the order of speedEdits().
        for (EditState *e : f.speedEdits())
            speeds << e->text;
        QCOMPARE(speeds, (QStringList{"100", "30", "1", "3", "50", "80", "700"}));
        QCOMPARE(f.timeoutSeconds.text, QStringLiteral("1000"));
        QCOMPARE(f.resetTotalList.text, QStringLiteral("800"));
        for (CheckBoxState *c :
             {&f.stepSound, &f.powerOnSound, &f.startSound, &f.winSound, &f.advertSound, &f.displayOffOrBuzzer})
            QVERIFY(c->checked);
        QVERIFY(!f.manualDraw.checked);
        for (const TicketRow &row : f.ticket) {
            for (const ComboBoxState *list : {&row.powerOnEffect, &row.drawEffect, &row.winEffect, &row.timeoutEffect})
                QCOMPARE(list->itemIndex, 0);
            for (const ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
                QCOMPARE(count->text, QStringLiteral("0"));
            QCOMPARE(row.timeoutSeconds.text, QStringLiteral("30"));
            QVERIFY(row.append.checked);
        }
        // Table entries that are absent become 0, so the old values of all 100 lanes are cleared.
        for (int lane = 1; lane <= 100; ++lane)
            QVERIFY(!f.prize.winTotal[lane] && !f.prize.releaseStart[lane] && !f.prize.releaseInterval[lane]);
        QCOMPARE(f.prizeGrid.repaints, repaints + 1); // applyLaneCount once
        // The lane count is back at position 0, whose text is "1", and the first remote key ends
        // on "1" too.
        QCOMPARE(f.remoteKeys[0].text, QStringLiteral("1"));
    }

    // Each row applies a small document to the marked form. Keys absent from it take their
    // defaults up to the point where reading stops; those after that point keep their marks. The
    // expected lines name just the settings that tell these outcomes apart.
    void readEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("expected"); // lines of snapshot() that must hold afterwards

        // Section and key names match regardless of case. The final 1 in lane 1 is the mark: the
        // tables were not reached, or the line would read 5 0 0.
        QTest::newRow("letters in ComboBox_Type: the port is applied, nothing after it")
            << QByteArray("[config]\r\ncom=COM9\r\ncomboBox_type=abc\r\nComboBox_Init=0\r\n[DataS1]\r\n1=5\r\n")
            << false << QStringList{"portList #-1 'COM9'", "powerOnEffect #1 '内置效果'", "lane 1: 0 0 1"};
        // The list loses its selection and its text, yet this does not count as a bad value, so
        // the later idle effect is still set.
        QTest::newRow("a list position past the end removes the selection and reading goes on")
            << QByteArray("[Config]\r\nComboBox_CJ=9\r\nComboBox_XS=3\r\n") << true
            << QStringList{"drawEffect #-1 ''", "idleEffect #3 '全灯亮'"};
        // Letters fall back to the setting's own default, which is checked for the sounds and
        // unchecked for manualDraw. 0x10 is read as hexadecimal 16, and any value other than 0
        // checks the box.
        QTest::newRow("flags: letters give the default, 2 and 0x10 check, 0 unchecks")
            << QByteArray("[Config]\r\nCheckBox2=abc\r\nCheckBox3=2\r\nCheckBox4=0\r\nCheckBox5=0x10\r\n"
                          "[ConfigChaiPiao]\r\nCheckBox8=yes\r\n")
            << true << QStringList{"powerOnSound 1", "startSound 1", "winSound 0", "advertSound 1", "manualDraw 0"};
        // The whole text must be a number, so 12abc gives 0 and not 12. 0xFFFFFFFF fills all 32
        // bits and comes out as -1.
        QTest::newRow("table values: letters give 0, 0x10 gives 16")
            << QByteArray("[DataS2]\r\n7=abc\r\n8=0x10\r\n9=-5\r\n10=0xFFFFFFFF\r\n11=12abc\r\n") << true
            << QStringList{"lane 7: 0 0 0", "lane 8: 0 16 0", "lane 9: 0 -5 0", "lane 10: 0 -1 0", "lane 11: 0 0 0"};
        // Position 11 stands for 12 lanes. The lane count limits what is in use, not what is
        // loaded.
        QTest::newRow("twelve lanes in use: lanes 13 to 100 still restored")
            << QByteArray("[Config]\r\nComboBox_Num=11\r\n[DataS1]\r\n13=4\r\n[DataS3]\r\n100=9\r\n") << true
            << QStringList{"laneCountList #11 '12'", "lane 13: 4 0 0", "lane 100: 0 0 9"};
        // Lists whose text is a number the tool converts never lose it to a
        // position outside the list: an empty lane count or key would fail
        // every later lane-count change, model change and upload.
        QTest::newRow("lane count 150 keeps the count and reading goes on")
            << QByteArray("[Config]\r\nComboBox_Num=150\r\nComboBox_YS=1\r\nComboBox_Key1_1=3\r\n[DataS1]\r\n1=5\r\n")
            << true
            << QStringList{"laneCountList #0 '1'", "winStyle #1 '累加'", "remoteKey1_1 #-1 '0'", "lane 1: 5 0 0"};
        // The list has positions 0 to 99, so 100 is the first one outside and tests the boundary
        // itself.
        QTest::newRow("lane count at position 100, one past the list, keeps the count")
            << QByteArray("[Config]\r\nComboBox_Num=100\r\nComboBox_YS=1\r\n") << true
            << QStringList{"laneCountList #0 '1'", "winStyle #1 '累加'"};
        // For most lists -1 means no selection, but the lane count is needed as a number, so it
        // stays at 1.
        QTest::newRow("a lane count read as -1 keeps the count")
            << QByteArray("[Config]\r\nComboBox_Num=-1\r\nComboBox_YS=1\r\n") << true
            << QStringList{"laneCountList #0 '1'", "winStyle #1 '累加'"};
        QTest::newRow("a remote key read as -1 keeps its lane")
            << QByteArray("[Config]\r\nComboBox_Key1_2=-1\r\n") << true << QStringList{"remoteKey1_2 #-1 '0'"};
        // Position 9 sets 10 lanes, far fewer than 500. The lane count itself is still accepted,
        // which shows that the two are judged separately.
        QTest::newRow("a remote key past its list keeps its lane")
            << QByteArray("[Config]\r\nComboBox_Num=9\r\nComboBox_Key3_2=500\r\n") << true
            << QStringList{"remoteKey3_2 #-1 '0'", "laneCountList #9 '10'"};
        // Ten lanes give the key list positions 0 to 9, so 10 is the first one outside.
        QTest::newRow("a remote key at its list's size, one past the end, keeps its lane")
            << QByteArray("[Config]\r\nComboBox_Num=9\r\nComboBox_Key3_2=10\r\n") << true
            << QStringList{"remoteKey3_2 #-1 '0'", "laneCountList #9 '10'"};
        // A key that is present but empty is not treated like an absent one: it stops the read,
        // and winStyle, the next key in order, stays at 0.
        QTest::newRow("an empty entry number fails") << QByteArray("[Config]\r\nComboBox_SD=\r\nComboBox_YS=1\r\n")
                                                     << false << QStringList{"winStyle #0 '循环'"};
        // Mode 1 is applied, mode 2 fails and keeps its blank mark, and mode 3 is not reached
        // although its 6 is valid.
        QTest::newRow("a number text with letters fails")
            << QByteArray("[ConfigChaiPiao]\r\nComboBox_RedSum1=5\r\nComboBox_RedSum2=x\r\nComboBox_RedSum3=6\r\n")
            << false << QStringList{"mode1.redSum #-1 '5'", "mode2.redSum #-1 ''", "mode3.redSum #-1 ''"};
        // Text edits are not converted, so neither 0x10 nor an empty text can stop the read here.
        QTest::newRow("a text value is taken unchanged, an empty value too")
            << QByteArray("[Config]\r\nEdit_TimeOut=0x10\r\nJS_Edit=\r\n") << true
            << QStringList{"timeoutSeconds '0x10'", "deceleration ''"};
    }
    void readEdgeCases()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, complete);
        QFETCH(QStringList, expected);
        // Marks that show which settings the read did not reach.
        StartedForm s;
        MainForm &form = s.form;
        // Both an applied ComboBox_Init=0 and its default would change this selection, so a
        // surviving 1 means that the read stopped earlier.
        form.powerOnEffect.select(1);
        for (TicketRow &row : form.ticket)
            row.redSum.setText(QString()), row.redOut.setText(QString());
        // The table is cleared and then lane 1 alone gets a mark. A read that reaches DataS3
        // without an entry for lane 1 turns the 1 into 0.
        for (int lane = 1; lane <= 100; ++lane)
            form.prize.releaseInterval[lane] = 0;
        form.prize.releaseInterval[1] = 1;

        const DocumentStatus status = applySettingsDocument(form, ProfileFile(content), FullScope);
        // The status converts to true for a complete read. The code is compared as well, since a
        // file error would also be false.
        QCOMPARE(bool(status), complete);
        QCOMPARE(status.code, complete ? DocumentStatus::Done : DocumentStatus::BadValue);
        const QStringList state = snapshot(form);
        for (const QString &line : expected)
            QVERIFY2(state.contains(line), qPrintable(line));
        // Whatever the document held, the lane count and the keys still convert.
        try {
            // applyLaneCount converts the texts of the lane count and the remote keys and throws
            // when one is no number. An emptied list would pass the checks above and fail only
            // here.
            applyLaneCount(form);
        } catch (const ConversionError &error) {
            QFAIL(qPrintable(error.message()));
        }
    }

    // The reason holds the field's label and the rejected text, so the operator can find the entry
    // to correct.
    void failedReadNamesTheField()
    {
        StartedForm s;
        const DocumentStatus status
            = applySettingsDocument(s.form, ProfileFile("[Config]\r\nComboBox_Type=L1\r\n"), MainScope);
        QCOMPARE(status.code, DocumentStatus::BadValue);
        QVERIFY(status.reason.contains(QStringLiteral("控制器型号：")));
        QVERIFY(status.reason.contains(QStringLiteral("L1")));
    }

    // A key above the lane count has text but no position, so the file gets -1 and the 57 itself
    // is not stored. Reading -1 leaves the control alone, which is why the text survives in this
    // form.
    void minusOneKeepsAListWithoutSelection()
    {
        StartedForm s;
        // Position 11 gives 12 lanes. applyLaneCount must run before the key is set, so that 57 is
        // judged against lists of the new size.
        s.form.laneCountList.select(11);
        applyLaneCount(s.form);
        s.form.remoteKeys[0].setText(QStringLiteral("57")); // above the lane count: no entry
        ProfileFile document;
        QVERIFY(storeSettingsDocument(s.form, document, MainScope));
        QCOMPARE(document.value(QStringLiteral("Config"), QStringLiteral("ComboBox_Key1_1")), QStringLiteral("-1"));
        QVERIFY(applySettingsDocument(s.form, document, MainScope));
        QCOMPARE(s.form.remoteKeys[0].text, QStringLiteral("57"));
    }

    // Writing to an existing file merges into it. Entries already there change their value but
    // keep their place and spelling, missing ones are added, and sections, keys and comments that
    // are not settings stay as they were.
    void foreignSectionsAndKeysStay()
    {
        StartedForm s;
        const QString file = s.path(QStringLiteral("Config.ini"));
        // These bytes are not valid UTF-8. They must come back unchanged, so a writer that decoded
        // and re-encoded the whole file could damage them.
        const QByteArray gbkComment("; \xd7\xa2\xca\xcd\r\n");
        writeAll(file,
                 QByteArray("[Vendor]\r\nSerial=42\r\n\r\n") + gbkComment
                     + "[config]\r\ncom=COM3\r\nMyOwnKey=keep me\r\nCOMBOBOX_TYPE=5\r\n\r\n[Other]\r\nx=1\r\n");
        s.form.portList.setText(QStringLiteral("COM4"));
        QVERIFY(writeSettingsDocument(s.form, file, FullScope));
        const QByteArray after = readAll(file);
        // The value of COMBOBOX_TYPE goes from 5 to 0 under its old spelling. ComboBox_Init is new
        // to the section and follows the last entry there, ahead of the blank line.
        QVERIFY(
            after.startsWith(QByteArray("[Vendor]\r\nSerial=42\r\n\r\n") + gbkComment
                             + "[config]\r\ncom=COM4\r\nMyOwnKey=keep me\r\nCOMBOBOX_TYPE=0\r\nComboBox_Init=0\r\n"));
        // New keys fill up the section before its closing blank line, while whole new sections go
        // to the end of the file, after [Other].
        QVERIFY(after.contains("CheckBox6=1\r\n\r\n[Other]\r\nx=1\r\n[DataS1]\r\n1=0\r\n"));
        const IniEntries entries(after);
        QCOMPARE(entries.sections,
                 (QStringList{"Vendor", "config", "Other", "DataS1", "DataS2", "DataS3", "ConfigChaiPiao"}));
        // The three extra keys are Serial, MyOwnKey and x. com and COMBOBOX_TYPE count among the
        // 442, so a duplicate written in the usual spelling would raise the total.
        QCOMPARE(entries.keys.size(), 442 + 3);
    }

    // The first save gives the file known old values. The second stops at mode 3, so the file ends
    // up mixed: new values before that entry, old values from it onward.
    void badValueWritesTheEntriesBeforeIt()
    {
        StartedForm s;
        const QString file = s.path(QStringLiteral("Config.ini"));
        s.form.ticket[2].redSum.setText(QStringLiteral("3"));
        s.form.ticket[3].redSum.setText(QStringLiteral("4"));
        QVERIFY(writeSettingsDocument(s.form, file, FullScope));

        // This must come before the three texts below, which it would otherwise overwrite.
        fillEverySetting(s.form);
        s.form.ticket[1].redSum.setText(QStringLiteral("22"));
        s.form.ticket[2].redSum.setText(QStringLiteral("abc"));
        s.form.ticket[3].redSum.setText(QStringLiteral("44"));
        const DocumentStatus status = writeSettingsDocument(s.form, file, FullScope);
        QCOMPARE(status.code, DocumentStatus::BadValue);
        QVERIFY(status.reason.contains(s.form.ticket[2].redSum.label));
        // The path appears once for each of the two saves, so the changed entries reach the file
        // in a single replacement even when a value fails.
        QCOMPARE(s.store.replacedPaths, (QStringList{file, file})); // one whole-file write per save

        const IniEntries entries(readAll(file));
        QCOMPARE(entries.keys.size(), 442);
        QCOMPARE(entries.value["Config/COM"], QStringLiteral("COM7"));
        QCOMPARE(entries.value["DataS3/100"], QStringLiteral("100100"));
        // The CSXG settings come before RedSum in key order, so all ten modes of them are already
        // new when mode 3 fails.
        QCOMPARE(entries.value["ConfigChaiPiao/ComboBox_CSXG9"], QStringLiteral("4"));
        QCOMPARE(entries.value["ConfigChaiPiao/ComboBox_RedSum2"], QStringLiteral("22"));
        QCOMPARE(entries.value["ConfigChaiPiao/ComboBox_RedSum3"], QStringLiteral("3"));
        // The window holds 44, but the file keeps 4 from the first save because this entry comes
        // after the bad one.
        QCOMPARE(entries.value["ConfigChaiPiao/ComboBox_RedSum4"], QStringLiteral("4"));
        // The filled form has this box checked, so the 0 is the value of the first save: the last
        // entry was not reached.
        QCOMPARE(entries.value["ConfigChaiPiao/CheckBox8"], QStringLiteral("0"));
        QCOMPARE(s.form.ticket[2].redSum.text, QStringLiteral("abc")); // the window keeps it
    }

    void failedWriteLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("existing file") << true;
        QTest::newRow("new file") << false;
    }
    // The same failure is tried with and without an existing file. Afterwards an old file must
    // have its exact bytes, comment included, and a new name must not leave an empty or partial
    // file behind.
    void failedWriteLeavesTheFileAsItWas()
    {
        QFETCH(bool, fileExists);
        StartedForm s;
        const QString file = s.path(QStringLiteral("Config.ini"));
        const QByteArray before("[Config]\r\nCOM=COM3\r\n; mine\r\n");
        if (fileExists)
            writeAll(file, before);
        s.store.failWrites = true;
        const DocumentStatus status = writeSettingsDocument(s.form, file, FullScope);
        QCOMPARE(status.code, DocumentStatus::FileError);
        // The store's own reason is passed on unchanged.
        QCOMPARE(status.reason, QStringLiteral("No space left on device"));
        QCOMPARE(QFile::exists(file), fileExists);
        if (fileExists)
            QCOMPARE(readAll(file), before);
    }

    // A folder that refuses new files must not block saving to a file that is already there, so
    // the first write succeeds. The second needs a new file and fails without leaving one.
    void folderThatAllowsNoNewFile()
    {
        StartedForm s;
        const QString file = s.path(QStringLiteral("Config.ini"));
        writeAll(file, QByteArray("[Config]\r\nCOM=COM3\r\n"));
        s.store.folderRefusesNewFiles = true;
        s.form.portList.setText(QStringLiteral("COM8"));
        QVERIFY(writeSettingsDocument(s.form, file, FullScope));
        QCOMPARE(IniEntries(readAll(file)).value["Config/COM"], QStringLiteral("COM8"));

        const QString other = s.path(QStringLiteral("new.ini"));
        QCOMPARE(writeSettingsDocument(s.form, other, MainScope).code, DocumentStatus::FileError);
        QVERIFY(!QFile::exists(other));
    }

    // A save merges into the old content and so has to read it first. If a failed read counted as
    // an empty file, the save would replace content it had not seen; both directions therefore
    // report a file error.
    void unreadableFileIsNeitherAppliedNorOverwritten()
    {
        StartedForm s;
        const QString file = s.path(QStringLiteral("locked.ini"));
        writeAll(file, QByteArray("[Config]\r\nComboBox_Init=1\r\n"));
        s.store.failReads = true;
        // The file asks for position 1, so starting from 0 makes an applied value visible.
        s.form.powerOnEffect.select(0);
        QCOMPARE(readSettingsDocument(s.form, file, MainScope).code, DocumentStatus::FileError);
        QCOMPARE(s.form.powerOnEffect.itemIndex, 0);
        QCOMPARE(s.form.modelList.itemIndex, 0);
        QCOMPARE(writeSettingsDocument(s.form, file, MainScope).code, DocumentStatus::FileError);
        QCOMPARE(readAll(file), QByteArray("[Config]\r\nComboBox_Init=1\r\n"));
        // The matching bytes alone could come from a rewrite with equal content; the empty list
        // shows that no file was replaced.
        QVERIFY(s.store.replacedPaths.isEmpty());
    }
};

QTEST_GUILESS_MAIN(SettingsDocumentTest)
#include "SettingsDocumentTest.moc"
