// lamp-draw-ctl's commands on settings documents: check, encode and simulate,
// run as a user runs them, against what the window makes of the same document.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QDirIterator>
#include <QRandomGenerator>

#include "CtlProcess.h"
#include "SavedDocument.h"
#include "files/OfflineFile.h"
#include "files/SettingsCommands.h"
#include "form/FileStore.h"
#include "link/FrameEncoding.h"
#include "link/WireMessages.h"
#include "runtime/HeadlessHost.h"
#include "settings/ModelSwitch.h"
#include "settings/StartUp.h"

using namespace ld;

using Values = QList<std::tuple<QString, QString, std::optional<QString>>>;
// Runs lamp-draw-ctl as a child process on documents written to temporary folders, then checks its
// exit status, both output streams and the files it leaves. A document usually starts as
// savedDocument(model) and is altered by withValues; where bytes are compared, the expected ones
// come from a form driven in this process, not from a stored copy. The rows of a _data function
// reach the slot of the same name through QFETCH. The exit statuses met here are 0 for success, 1
// for an unusable document or a failed simulation, 2 for wrong arguments, 3 for files and output,
// 4 for a value that does not convert and 9 for a port. Values is declared to the meta-type system
// because it is a column type.
Q_DECLARE_METATYPE(Values)

namespace {

const QString Config = QStringLiteral("Config");
const QString Ticket = QStringLiteral("ConfigChaiPiao");

// Returns the full path, ready to be an argument of runCtl. The file lives no longer than dir, so
// the caller keeps dir until the program has ended.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    writeAll(path, content);
    return path;
}

// The offline settings file, raw frame bytes, as the window's button writes it.
QByteArray offlineFile()
{
    StartedForm window;
    setPlainSettings(window.form, 0);
    applyLaneCount(window.form);
    // Given without an extension and read back as offline.txt: the writer settles the extension
    // itself, just as window.dat becomes window.txt in the comparison of offline files.
    window.fx.nextSaveName = window.path("offline");
    writeOfflineFile(window.form);
    return readAll(window.path("offline.txt"));
}

// What the window without widgets sends when started in a folder that holds
// the document as its Config.ini: the window's own start-up, reading the file
// from the disk, then the model picked when one is named. Empty when the
// window showed an error on the way.
QByteArray frameOfTheWindowStartedOn(const QByteArray &configIni, const QString &model)
{
    QTemporaryDir folder;
    writeAll(folder.filePath("Config.ini"), configIni);
    // The current folder belongs to the whole process, so it is kept and put back; otherwise later
    // code would stand in a folder that is removed when this function returns.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    HeadlessHost window;
    // The start-up finds Config.ini through the current folder, so it must run between the two
    // setCurrent calls. Picking the model and encoding come after the folder is restored.
    startUp(window.form);
    QDir::setCurrent(before);
    // Picked after the load, so that the named model replaces the one the document holds.
    if (!model.isEmpty())
        window.run([&] { window.selectModel(model); });
    window.run(encodeFrameForModel);
    return window.messages.isEmpty() ? frameBytes(window.form.frame) : QByteArray();
}

// A document of random choices, entry numbers one outside each end of the
// lists included, all of them numbers (a value that does not convert is
// refused by both alike and tells nothing).
QByteArray generatedDocument(QRandomGenerator &random)
{
    // bounded(6) gives 0 to 5, so the starting document may be of an ordinary or of a ticket
    // model.
    ProfileFile document(savedDocument(int(random.bounded(6))));
    // Both ends are included: bounded(n) stops at n - 1, hence the + 1. For -1 and 3 that is -1 +
    // (0..4), which gives -1 to 3.
    auto set = [&](const QString &section, const QString &key, int from, int to) {
        document.setValue(section, key, QString::number(from + int(random.bounded(to - from + 1))));
    };
    // Gives -1 to 100. Positions count from 0, so 0 to 99 stand for 1 to 100 lanes, and -1 and 100
    // lie just outside. It is drawn before the remote keys because their range depends on it.
    const int lanePosition = -1 + int(random.bounded(102));
    document.setValue(Config, "ComboBox_Num", QString::number(lanePosition));
    for (const char *key : {"ComboBox_Init", "ComboBox_CJ", "ComboBox_ZJ", "ComboBox_XS", "ComboBox_SD", "ComboBox_YS",
                            "ComboBox_GL", "ComboBox_DYS", "ComboBox_UerType", "ComboBox14", "ComboBox1"})
        set(Config, key, -1, 3);
    // The upper end follows the lane position: position 11 gives keys from -1 to 13. Position -1
    // is taken as 0 and gives -1 to 2, so the range never turns empty.
    for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= 3; ++i)
            set(Config, QStringLiteral("ComboBox_Key%1_%2").arg(k).arg(i), -1, std::max(lanePosition, 0) + 2);
    // Flags stay within 0 and 1. The reset total after them runs to 70000, past the 65535 that is
    // usable, so some documents hold a number that check would call a problem and the window still
    // reads.
    for (int flag = 1; flag <= 6; ++flag)
        set(Config, QStringLiteral("CheckBox%1").arg(flag), 0, 1);
    set(Config, "ComboBox12", 0, 70000);
    // The step is drawn anew on each turn, 1 to 20 lanes, so lane 1 is always set and the rest are
    // scattered. A lane that is stepped over keeps its value from savedDocument.
    for (int lane = 1; lane <= 100; lane += 1 + int(random.bounded(20)))
        set("DataS1", QString::number(lane), 0, 500);
    return document.toBytes();
}

} // namespace

// A slot that needs a document writes it into a temporary folder of its own, and the program
// starts afresh at each runCtl, so nothing but files passes from one run to the next. The slots
// can therefore run singly or in another order. Rows add one deviation to a document that is
// otherwise usable, which lets the checks demand the exact list of findings and not just look for
// one among others.
class CtlDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // A port behind a serial device server is typed, never listed: the list
    // and its help say how to name one, beside the list that scripts read.
    void portsSayHowToNameANetworkPort()
    {
        const CtlResult list = runCtl({"ports"});
        QCOMPARE(list.exitCode, 0);
        QVERIFY2(list.err.contains("rfc2217://HOST:PORT or tcp://HOST:PORT"), qPrintable(list.err));
        QVERIFY(!list.out.contains("rfc2217"));
        const CtlResult help = runCtl({"ports", "--help"});
        QCOMPARE(help.exitCode, 0);
        // The help text may be broken into lines at any space; simplified() turns each run of
        // white space into one space, so the sentence is found wherever it was wrapped.
        QVERIFY2(help.out.simplified().contains("name it rfc2217://HOST:PORT (RFC 2217, which sets the line to "
                                                "115200 8N1) or tcp://HOST:PORT"),
                 qPrintable(help.out));
    }

    // Each finding is named "severity section key"; the label of the first is
    // checked too, since the operator knows fields by their labels.
    void checkReportsEveryUnusableValue_data()
    {
        // In the values, an empty string is a key with nothing after it, while nullopt takes the
        // key out of the document. An empty firstLabel skips the label checks, as for findings
        // about several keys or none.
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("ticketRows");
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("findings");
        QTest::addColumn<QString>("firstLabel");

        QTest::newRow("usable document") << 0 << true << Values{} << 0 << QStringList{} << QString();
        QTest::newRow("choice that is not a number") << 0 << true << Values{{Config, "ComboBox_XS", "x"}} << 1
                                                     << QStringList{"problem Config ComboBox_XS"} << "闲时效果";
        QTest::newRow("empty choice") << 0 << true << Values{{Config, "ComboBox_DYS", ""}} << 1
                                      << QStringList{"problem Config ComboBox_DYS"} << "断电保存";
        QTest::newRow("list position outside the list") << 0 << true << Values{{Config, "ComboBox_CJ", "9"}} << 1
                                                        << QStringList{"problem Config ComboBox_CJ"} << "抽奖效果";
        // The remote keys are then read against the lane count in force.
        QTest::newRow("lane count above 100")
            << 0 << true << Values{{Config, "ComboBox_Num", "150"}} << 1
            << QStringList{"problem Config ComboBox_Num", "problem Config ComboBox_Key4_3"} << "抽奖路数";
        // Position 99 is the last, for 100 lanes, so 100 is the first one refused. The row does
        // not touch Key4_3: its saved value is usable with the saved lane count and falls outside
        // only because that count was refused and another is in force.
        QTest::newRow("lane count one past the list")
            << 0 << true << Values{{Config, "ComboBox_Num", "100"}} << 1
            << QStringList{"problem Config ComboBox_Num", "problem Config ComboBox_Key4_3"} << "抽奖路数";
        QTest::newRow("lane count below 1")
            << 0 << true << Values{{Config, "ComboBox_Num", "-2"}} << 1
            << QStringList{"problem Config ComboBox_Num", "problem Config ComboBox_Key4_3"} << "抽奖路数";
        // Stricter than for the speeds: a speed outside 0..65535 goes out wrapped and earns a
        // warning, but a reset total outside that range is a problem and makes the document
        // unusable.
        QTest::newRow("reset total above 65535") << 0 << true << Values{{Config, "ComboBox12", "70000"}} << 1
                                                 << QStringList{"problem Config ComboBox12"} << "抽奖参数重置总数";
        QTest::newRow("negative reset total") << 0 << true << Values{{Config, "ComboBox12", "-1"}} << 1
                                              << QStringList{"problem Config ComboBox12"} << "抽奖参数重置总数";
        // Together with 70000 and -1 above, this row and the next pin the range as closed: 0 and
        // 65535 themselves give no finding.
        QTest::newRow("reset total at the upper limit")
            << 0 << true << Values{{Config, "ComboBox12", "65535"}} << 0 << QStringList{} << QString();
        QTest::newRow("reset total at the lower limit")
            << 0 << true << Values{{Config, "ComboBox12", "0"}} << 0 << QStringList{} << QString();
        // The key's list has 12 entries here, numbered from 0, so 11 is the last and 12 equals the
        // size of the list.
        QTest::newRow("remote key above the lane count")
            << 0 << true << Values{{Config, "ComboBox_Key2_3", "12"}} << 1
            << QStringList{"problem Config ComboBox_Key2_3"} << "Key2: 第3个";
        // Position 49 means 50 lanes, which the list has but this model does not take. That is a
        // note, not a problem, so the exit status stays 0.
        QTest::newRow("lane count above the model's limit") << 1 << true << Values{{Config, "ComboBox_Num", "49"}} << 0
                                                            << QStringList{"note Config ComboBox_Num"} << "抽奖路数";
        // The value is the digit 3 followed by the letter O: it looks like 30 but does not
        // convert.
        QTest::newRow("speed that is not a number")
            << 0 << true << Values{{Config, "JS_Edit", "3O"}} << 1 << QStringList{"problem Config JS_Edit"} << "减速值";
        QTest::newRow("empty time-out") << 0 << true << Values{{Config, "Edit_TimeOut", ""}} << 1
                                        << QStringList{"problem Config Edit_TimeOut"} << "超时时间";
        QTest::newRow("flag that is not a number") << 0 << true << Values{{Config, "CheckBox3", "yes"}} << 1
                                                   << QStringList{"problem Config CheckBox3"} << QString();
        QTest::newRow("lane value that is not a number")
            << 0 << true << Values{{"DataS2", "7", "abc"}} << 1 << QStringList{"problem DataS2 7"} << "放奖起始数 No.7";
        QTest::newRow("ticket time-out of a ticket document")
            << 4 << true << Values{{Ticket, "Edit_CSSJ3", "abc"}} << 1
            << QStringList{"problem ConfigChaiPiao Edit_CSSJ3"} << "模式3 超时时间";
        QTest::newRow("ticket ball count that is not a number")
            << 5 << true << Values{{Ticket, "ComboBox_RedOut2", "two"}} << 1
            << QStringList{"problem ConfigChaiPiao ComboBox_RedOut2"} << "模式2 红球出奖数";
        // Pins that reading goes on after a problem, and the order: the findings of [Config] come
        // before those of [DataS1]. The label belongs to the first finding, ComboBox_XS.
        QTest::newRow("every problem, not only the first")
            << 0 << true << Values{{Config, "ComboBox_XS", "x"}, {Config, "JS_Edit", "3O"}, {"DataS1", "5", "q"}} << 1
            << QStringList{"problem Config ComboBox_XS", "problem Config JS_Edit", "problem DataS1 5"} << "闲时效果";
        // A missing key is no problem: it reads as its default, which a note tells the operator,
        // and the document stays usable.
        QTest::newRow("missing key") << 0 << true << Values{{Config, "ComboBox_SD", std::nullopt}} << 0
                                     << QStringList{"note Config ComboBox_SD"} << "流水追光";
        // Neighbouring keys that are missing are folded into one finding, first and last joined by
        // two dots, so three keys give one line. The count of text lines in the check relies on
        // this too.
        QTest::newRow("three missing keys in a row")
            << 0 << true
            << Values{{Config, "CheckBox2", std::nullopt},
                      {Config, "CheckBox3", std::nullopt},
                      {Config, "CheckBox4", std::nullopt}}
            << 0 << QStringList{"note Config CheckBox2..CheckBox4"} << QString();
        // The blank at the end is intended: the finding concerns a whole section and has an empty
        // key, and the slot joins severity, section and key with blanks.
        QTest::newRow("document without the ticket rows")
            << 0 << false << Values{} << 0 << QStringList{"note ConfigChaiPiao "} << QString();
        // A misspelt key is never read: its key reads as the default instead.
        QTest::newRow("misspelt key") << 0 << true
                                      << Values{{Config, "ComboBox_Type", std::nullopt}, {Config, "ComboBox_Typ", "0"}}
                                      << 0 << QStringList{"warning Config ComboBox_Typ", "note Config ComboBox_Type"}
                                      << QString();
    }
    void checkReportsEveryUnusableValue()
    {
        QFETCH(int, model);
        QFETCH(bool, ticketRows);
        QFETCH(Values, values);
        QFETCH(int, exitCode);
        QFETCH(QStringList, findings);
        QFETCH(QString, firstLabel);

        QByteArray document = withValues(savedDocument(model), values);
        // Takes away everything from the heading to the end of the document, as in a document that
        // never had the ticket rows.
        if (!ticketRows)
            document = document.left(document.indexOf("[ConfigChaiPiao]"));
        QTemporaryDir dir;
        const QString path = write(dir, "settings.ini", document);

        const CtlResult r = runCtl({"check", path, "--json"});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, exitCode);
        const QJsonObject report = QJsonDocument::fromJson(r.outBytes).object();
        // The flag and the exit status must agree: notes and warnings leave both at success, and a
        // single problem turns both.
        QCOMPARE(report.value("usable").toBool(), exitCode == 0);
        QStringList seen;
        for (const QJsonValue &f : report.value("findings").toArray()) {
            const QJsonObject o = f.toObject();
            seen << o.value("severity").toString() + ' ' + o.value("section").toString() + ' '
                    + o.value("key").toString();
        }
        // Joined into one text so that a failure prints both lists whole. The order of the
        // findings counts as well.
        QCOMPARE(seen.join(" | "), findings.join(" | "));
        if (!firstLabel.isEmpty())
            QCOMPARE(report.value("findings").toArray().first().toObject().value("label").toString(), firstLabel);

        // Without --json the same findings, one a line, each with its label.
        const CtlResult text = runCtl({"check", path});
        QCOMPARE(text.exitCode, exitCode);
        // One line for each finding and a last line with the verdict, so a document without
        // findings still gives one line.
        QCOMPARE(text.out.count('\n'), findings.size() + 1);
        if (!firstLabel.isEmpty())
            QVERIFY2(text.out.contains(QStringLiteral("“%1”").arg(firstLabel)), qPrintable(text.out));
    }

    // A value the frame cannot carry as it is goes out wrapped, as the window
    // sends it: check warns, naming the key, the value and the bytes, and the
    // frame is what the window sends (offsets and bytes of the LD-100 frame).
    void checkWarnsOfWhatTheFrameWraps_data()
    {
        // Offsets count bytes from 0 at the start of the frame, and the message is looked for in
        // the text form of the report, not in the JSON.
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("finding"); // "severity section key"
        QTest::addColumn<QString>("message"); // in the finding's line
        QTest::addColumn<int>("offset");      // in the frame
        QTest::addColumn<QString>("bytes");   // there, as hex
        QTest::addColumn<int>("frameLength");
        // 65536 is 0x10000; only the low 16 bits fit the two bytes, and they are 00 00.
        QTest::newRow("speed above 65535") << Values{{Config, "JaShu_Edit", "65536"}} << "warning Config JaShu_Edit"
                                           << "65536 is outside 0..65535: it goes out as 00 00" << 21 << "00 00" << 649;
        // Negative numbers are not sent as 16-bit two's complement. That would be FF FF for -1 and
        // FC 18 for -1000, but the frame carries 00 FF and FF FF. For -256 both ways give FF 00. A
        // change to the encoding must keep these odd bytes, since the window sends them.
        QTest::newRow("negative speed, one byte of magnitude")
            << Values{{Config, "JaShu_Edit", "-1"}} << "warning Config JaShu_Edit"
            << "-1 is outside 0..65535: it goes out as 00 FF" << 21 << "00 FF" << 649;
        QTest::newRow("negative time-out, two bytes of magnitude")
            << Values{{Config, "Edit_TimeOut", "-1000"}} << "warning Config Edit_TimeOut"
            << "-1000 is outside 0..65535: it goes out as FF FF" << 10 << "FF FF" << 649;
        // The lane table starts at byte 37 with six bytes a lane, and lane 3 lies two lanes on: 37
        // + 12 = 49. The frame lengths agree with this: 37 + 100 * 6 + 12 for the remote keys is
        // 649, and with 12 lanes 37 + 72 + 12 is 121.
        QTest::newRow("negative lane value, high byte only")
            << Values{{"DataS1", "3", "-256"}} << "warning DataS1 3"
            << "-256 is outside 0..65535: it goes out as FF 00" << 37 + 6 * 2 << "FF 00" << 649;
        // 70000 is 0x11170; the leading 1 is dropped and 11 70 remains.
        QTest::newRow("speed cut to its low 16 bits")
            << Values{{Config, "JS_Edit", "70000"}} << "warning Config JS_Edit"
            << "70000 is outside 0..65535: it goes out as 11 70" << 23 << "11 70" << 649;
        // The window uploads with no model selected: the ordinary frame, 12
        // lanes, the model byte 0xFF.
        QTest::newRow("no model selected") << Values{{Config, "ComboBox_Type", "-1"}} << "warning Config ComboBox_Type"
                                           << "model byte FF and 12 lanes" << 20 << "FF" << 121;
    }
    void checkWarnsOfWhatTheFrameWraps()
    {
        QFETCH(Values, values);
        QFETCH(QString, finding);
        QFETCH(QString, message);
        QFETCH(int, offset);
        QFETCH(QString, bytes);
        QFETCH(int, frameLength);
        QTemporaryDir dir;
        const QString path = write(dir, "settings.ini", withValues(savedDocument(0), values));

        const CtlResult r = runCtl({"check", path, "--json"});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 0); // usable: the window sends it
        QStringList seen;
        for (const QJsonValue &f : QJsonDocument::fromJson(r.outBytes).object().value("findings").toArray()) {
            const QJsonObject o = f.toObject();
            // Notes are left aside, and the comparison below then demands exactly one finding: the
            // wrapped value must give its warning and no other field may give one.
            if (o.value("severity").toString() != "note")
                seen << o.value("severity").toString() + ' ' + o.value("section").toString() + ' '
                        + o.value("key").toString();
        }
        QCOMPARE(seen, QStringList{finding});
        const CtlResult text = runCtl({"check", path});
        QVERIFY2(text.out.contains(message), qPrintable(text.out));

        const CtlResult encode = runCtl({"encode", path, "--format", "hex"});
        QCOMPARE(encode.exitCode, 0);
        // The hex output is one text of byte pairs, so after splitting at the blanks the size of
        // the list is the length of the frame in bytes.
        const QStringList frame = encode.out.simplified().split(u' ');
        QCOMPARE(frame.size(), frameLength);
        // The number of blanks plus one is the number of bytes to compare: two for "00 00", one
        // for "FF".
        QCOMPARE(frame.mid(offset, bytes.count(u' ') + 1).join(u' '), bytes);
    }

    // Read as a document, each of these gives the first-run defaults; sent,
    // one lane and every remote key on lane 1.
    void whatIsNoSettingsDocumentIsRefused_data()
    {
        // The second column is a part of the reason given, so that a document refused for the
        // wrong reason fails too.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty file") << QByteArray() << "the file is empty";
        QTest::newRow("the offline file") << offlineFile() << "is no text";
        QTest::newRow("text of another kind")
            << QByteArray("Dear operator,\nthe lamps are fine.\n") << "no known section and key";
        // [Config] is a section the tool knows, but Theme is not one of its keys. The next row is
        // the reverse, a known key outside its section: the two must be found together.
        QTest::newRow("another program's settings")
            << QByteArray("[Window]\r\nWidth=800\r\n[Config]\r\nTheme=dark\r\n") << "no known section and key";
        QTest::newRow("a known key without its section")
            << QByteArray("ComboBox_Type=1\r\n") << "no known section and key";
        // The length is given because the text holds zero bytes: without it the array would end at
        // the first one, after three bytes. Two bytes of mark and eight characters of two bytes
        // make 18.
        QTest::newRow("UTF-16") << QByteArray("\xff\xfe[\0C\0o\0n\0f\0i\0g\0]\0", 18) << "is no text";
    }
    void whatIsNoSettingsDocumentIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = write(dir, "settings.ini", content);

        const CtlResult check = runCtl({"check", path, "--json"});
        // For check the refusal is its result, reported on standard output with status 1. The
        // commands further down cannot do their work at all, so they end with 3 and leave standard
        // output empty.
        QCOMPARE(check.exitCode, 1);
        const QJsonObject report = QJsonDocument::fromJson(check.outBytes).object();
        QCOMPARE(report.value("usable").toBool(), false);
        const QJsonArray findings = report.value("findings").toArray();
        // Exactly one finding: the refusal stands in place of the notes that reading the content
        // as a document would give for its missing keys.
        QCOMPARE(findings.size(), 1);
        QVERIFY2(findings.first()["message"].toString().contains("not a settings document: "), qPrintable(check.out));
        QVERIFY2(findings.first()["message"].toString().contains(why), qPrintable(check.out));

        // Refused before anything is written or any port opened: the port
        // named does not exist, which would end in exit status 9.
        const QList<QStringList> commands{{"encode", path},
                                          {"encode", path, "--format", "offline", "-o", dir.filePath("x.txt")},
                                          {"upload", path, "--port", dir.filePath("no-such-tty")},
                                          {"simulate", path}};
        // The same refusal must come from each command, whatever its output or port, which shows
        // that the document is judged before the other arguments are acted on.
        for (const QStringList &command : commands) {
            const CtlResult r = runCtl(command);
            QCOMPARE(r.exitCode, 3);
            QVERIFY2(r.err.contains(QDir::toNativeSeparators(path) + ": not a settings document: "), qPrintable(r.err));
            QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        }
        QVERIFY(!QFile::exists(dir.filePath("x.txt")));
    }

    // The least that makes a document: one value of a known section and key,
    // in any letter case; the rest reads as the defaults, as notes. A tab is
    // text, as a hand-edited document has it.
    void oneKnownValueMakesADocument_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("any letter case") << QByteArray("[config]\r\ncombobox_type=0\r\n");
        QTest::newRow("a tab before the value") << QByteArray("[Config]\r\nComboBox_Type=\t0\r\n");
    }
    void oneKnownValueMakesADocument()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = write(dir, "settings.ini", content);
        const CtlResult r = runCtl({"check", path});
        QCOMPARE(r.exitCode, 0);
        // The path is escaped because its dots and, on some systems, backslashes mean something in
        // a pattern. The number of notes is left open, but a count of warnings would not match, so
        // the values in other letter case or after a tab must be recognised without one.
        QVERIFY2(r.out.contains(QRegularExpression(QRegularExpression::escape(QDir::toNativeSeparators(path))
                                                   + ": usable \\(\\d+ notes\\)\n$")),
                 qPrintable(r.out));
    }

    // Each name that is never read is a warning on the line of its section and
    // key; the document stays usable, and encode says the same on standard error.
    void namesThatAreNeverReadAreWarnings_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("line");
        // The saved document gives no finding by itself, so what a row adds is the sole cause of
        // the warning. It is const and shared by the rows; the one that replaces text works on a
        // copy.
        const QByteArray saved = savedDocument(0);
        QTest::newRow("misspelt key") << withValues(saved, {{Config, "ComboBox_Typ", "1"}})
                                      << "warning: [Config] ComboBox_Typ: did you mean ComboBox_Type?";
        // ComboBox_XS is a real key, so the message says where it belongs and makes no guess at a
        // spelling.
        QTest::newRow("key of another section")
            << withValues(saved, {{Ticket, "ComboBox_XS", "1"}})
            << "warning: [ConfigChaiPiao] ComboBox_XS: a key of [Config], never read in [ConfigChaiPiao]";
        QTest::newRow("key the tool has never had")
            << withValues(saved, {{Config, "Volume", "7"}}) << "warning: [Config] Volume: no key the tool reads";
        // 101 is the first number past the table, and a key of the lane tables is a lane number,
        // so the message names the lanes and not a similar key.
        QTest::newRow("lane past the table") << withValues(saved, {{"DataS3", "101", "5"}})
                                             << "warning: [DataS3] 101: no such lane (the table has lanes 1 to 100)";
        // Three keys begin with it: none of them is the one meant.
        QTest::newRow("key cut short that several keys begin with")
            << withValues(saved, {{Config, "ComboBox_Key1", "1"}})
            << "warning: [Config] ComboBox_Key1: no key the tool reads";
        // One warning for the whole section: the key in it, COM, is not reported as well.
        QTest::newRow("misspelt section") << withValues(saved, {{"Confg", "COM", "COM3"}})
                                          << "warning: [Confg]: section never read: did you mean [Config]?";
        // The new line goes in right after the heading, ahead of the saved ComboBox_XS. So the 2
        // is what is read, and the saved line further down becomes the repeated one that the
        // warning is about.
        QTest::newRow("key again") << QByteArray(saved).replace("[Config]\r\n", "[Config]\r\nComboBox_XS=2\r\n")
                                   << "warning: [Config] ComboBox_XS: key again: only the first of its name is read";
        // Appended at the end, behind the saved [DataS1], so the 7 for lane 1 is never read.
        QTest::newRow("section again") << saved + "[DataS1]\r\n1=7\r\n"
                                       << "warning: [DataS1]: section again: only the first of its name is read";
    }
    void namesThatAreNeverReadAreWarnings()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString path = write(dir, "settings.ini", document);

        const CtlResult r = runCtl({"check", path});
        QCOMPARE(r.exitCode, 0);
        // The warning opens the output and the verdict closes it. With no notes counted, a row
        // that upset another key as well would fail here.
        QVERIFY2(r.out.startsWith(line), qPrintable(r.out));
        QVERIFY2(r.out.endsWith(QDir::toNativeSeparators(path) + ": usable (1 warning, 0 notes)\n"), qPrintable(r.out));
        const CtlResult json = runCtl({"check", path, "--json"});
        QCOMPARE(QJsonDocument::fromJson(json.outBytes).object().value("warnings").toInt(), 1);

        const CtlResult encode = runCtl({"encode", path});
        QCOMPARE(encode.exitCode, 0);
        // Encode has no report to put the warning in, so the line goes to standard error with the
        // path in front; standard output stays free for the frame.
        QVERIFY2(encode.err.contains(QDir::toNativeSeparators(path) + ": " + line), qPrintable(encode.err));
    }

    // Read on as the window reads it, but said on standard error.
    void aPositionOutsideItsListIsNamed()
    {
        QTemporaryDir dir;
        const QString path = write(dir, "hall.ini", "[Config]\r\nComboBox_Num=150\r\nComboBox_Key3_2=500\r\n");
        const CtlResult r = runCtl({"encode", path, "--format", "hex"});
        // Positions outside a list do not stop encode, although check calls them problems: the
        // value is passed over, the field keeps what the message names, and the status is 0.
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        const QString shown = QDir::toNativeSeparators(path);
        QVERIFY2(r.err.contains(shown + ": [Config] ComboBox_Num=150 names no entry of its list; kept 40"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(shown + ": [Config] ComboBox_Key3_2=500 names no entry of its list; kept 0"),
                 qPrintable(r.err));
    }

    // A document without remote keys designates no lane: the frame's last
    // twelve bytes, the keys, are 0.
    void missingRemoteKeysSendNoLane()
    {
        QTemporaryDir dir;
        // One known key is enough to be accepted as a document, so this one passes and leaves all
        // the remote keys missing.
        const QString path = write(dir, "Config.ini", "[Config]\r\nCOM=COM1\r\n");
        const CtlResult r = runCtl({"encode", path, "--format", "bin"});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outBytes.size(), 649);
        // Twelve bytes are four remotes with three keys each, one byte a key.
        QCOMPARE(r.outBytes.right(12).toHex(' '), QByteArray("00 00 00 00 00 00 00 00 00 00 00 00"));
    }

    // What a document sends is what the window, started in a folder holding it
    // as its Config.ini, sends: the model's rules are applied after the load.
    void encodeSendsWhatTheWindowStartedOnTheDocumentSends_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("model"); // picked on the command line; empty: the document's

        // The lambda changes the form before it is saved, so the 1 for the chase light really
        // stands in the document, and the 0 can come only from the model's rules after the load.
        QTest::newRow("LD-16_MP3 with chase light on: sent as 0")
            << savedDocument(3, [](MainForm &form) { form.chaseLight.select(1); }) << QString();
        QTest::newRow("remote key stored as -1: sent as 0")
            << withValues(savedDocument(0), {{Config, "ComboBox_Key2_1", "-1"}}) << QString();
        // The list has entries 0 to 11, so 12 is the nearest number that names none, the place
        // where a bound checked with the wrong comparison would show.
        QTest::newRow("remote key equal to its list's size")
            << withValues(savedDocument(0), {{Config, "ComboBox_Key2_3", "12"}}) << QString();
        QTest::newRow("lane count one past the list")
            << withValues(savedDocument(0), {{Config, "ComboBox_Num", "100"}}) << QString();
        // Position 39 is 40 lanes, a choice the list offers but these models do not send. The row
        // shows that both sides bring the number down alike.
        QTest::newRow("LD-12 with 40 lanes")
            << withValues(savedDocument(1), {{Config, "ComboBox_Num", "39"}}) << QString();
        QTest::newRow("LD-14 with 40 lanes")
            << withValues(savedDocument(2), {{Config, "ComboBox_Num", "39"}}) << QString();
        QTest::newRow("ticket model") << savedDocument(5) << QString();
        QTest::newRow("without the ticket rows")
            << savedDocument(0).left(savedDocument(0).indexOf("[ConfigChaiPiao]")) << QString();
        // The saved model is the LD-100, for which the light is allowed; the rule must be applied
        // for the model picked on the command line, not for the one in the document.
        QTest::newRow("LD-16_MP3 picked for a document with chase light on")
            << savedDocument(0, [](MainForm &form) { form.chaseLight.select(1); }) << "LD-16_MP3";
        // The fixed seed gives the same twelve documents in every run, so a row that fails can be
        // repeated by its name. Another draw put into generatedDocument changes the documents from
        // there on.
        QRandomGenerator random(20261216);
        for (int i = 1; i <= 12; ++i)
            QTest::addRow("generated document %d", i) << generatedDocument(random) << QString();
    }
    void encodeSendsWhatTheWindowStartedOnTheDocumentSends()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, model);
        QTemporaryDir dir;
        const QString path = write(dir, "hall.ini", document);
        const QByteArray window = frameOfTheWindowStartedOn(document, model);
        // An empty frame means the window showed an error on the way; without this check the
        // comparison below would have no expected bytes to rest on.
        QVERIFY(!window.isEmpty());

        QStringList arguments{"encode", path, "--format", "bin"};
        if (!model.isEmpty())
            arguments << "--model" << model;
        const CtlResult r = runCtl(arguments);
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        // Compared as hex text so that a failure prints readable bytes.
        QCOMPARE(r.outBytes.toHex(' '), window.toHex(' '));
    }

    // The window: "调取设置" loads the document, "保存脱机设置文件" writes the file.
    void encodeOfflineEqualsTheWindowsOfflineFile_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("size");
        // The sizes are fixed by the model, not by the lanes chosen. The ticket models have no
        // row, since encode refuses to write an offline file for them.
        QTest::newRow("LD-100") << 0 << 649;
        QTest::newRow("LD-12") << 1 << 121;
        QTest::newRow("LD-16_MP3") << 3 << 650;
    }
    void encodeOfflineEqualsTheWindowsOfflineFile()
    {
        QFETCH(int, model);
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(model));

        StartedForm window;
        // The names set in fx are taken where the window would ask the operator for a file, so
        // each must be set before the call that uses it.
        window.fx.nextOpenName = document;
        loadSettings(window.form);
        window.fx.nextSaveName = dir.filePath("window.dat");
        writeOfflineFile(window.form);
        const QByteArray windowFile = readAll(dir.filePath("window.txt"));
        // The size is checked on the window's file first, so that two empty files cannot pass as
        // equal.
        QCOMPARE(windowFile.size(), size);

        const CtlResult r = runCtl({"encode", document, "--format", "offline", "-o", dir.filePath("cli.dat")});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        // The extension asked for is replaced, not added to: cli.dat becomes cli.txt, as in the
        // window. Since the name differs from the one typed, the message must say it.
        QVERIFY(!QFile::exists(dir.filePath("cli.dat")));
        QVERIFY2(r.err.contains("cli.txt"), qPrintable(r.err)); // the name it was written under
        QCOMPARE(readAll(dir.filePath("cli.txt")), windowFile);

        // The same bytes reach standard output and a file named with -o.
        QCOMPARE(runCtl({"encode", document, "--format", "bin"}).outBytes, windowFile);
        QVERIFY(runCtl({"encode", document, "--format", "bin", "-o", dir.filePath("frame.bin")}).exitCode == 0);
        QCOMPARE(readAll(dir.filePath("frame.bin")), windowFile);
        // Without --format the output is the same bytes as capital hex pairs, with blanks between
        // them and a line end. The comparison is with the window's file, so all the forms are tied
        // to one source.
        QCOMPARE(runCtl({"encode", document}).outBytes, windowFile.toHex(' ').toUpper() + '\n');
    }

    // --model picks the model as the operator does in the window's list; the
    // ticket models get the ticket frame.
    void modelNamedOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("model");
        QTest::newRow("LD-12") << "LD-12" << 1;
        // The short name leaves out the part in brackets, and letter case does not count. The next
        // row gives the name in full.
        QTest::newRow("short name of a ticket model") << "ld-cp02" << 5;
        QTest::newRow("full name of a ticket model") << "LD-CP01(彩票)" << 4;
    }
    void modelNamedOnTheCommandLine()
    {
        QFETCH(QString, name);
        QFETCH(int, model);
        QTemporaryDir dir;
        const QString document = write(dir, "settings.ini", savedDocument(0));

        StartedForm window;
        window.fx.nextOpenName = document;
        loadTicketSettings(window.form);
        // The document holds model 0, so the model is selected over it and its rules applied
        // before encoding, in the order of the operator's steps. Without applyModel the form would
        // still follow the rules of the document's model.
        window.form.modelList.select(model);
        applyModel(window.form);
        // Asked after the selection, so the picked model decides which frame is built: from the
        // same document, LD-12 gives an ordinary frame and the other two rows a ticket frame.
        if (isTicketModel(window.form.model()))
            encodeTicketFrame(window.form);
        else
            encodeSettingsFrame(window.form);

        const CtlResult r = runCtl({"encode", document, "--model", name, "--format", "bin"});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outBytes, frameBytes(window.form.frame));
    }

    void badInputEndsWithItsExitStatus_data()
    {
        // An argument that starts with @ stands for a file in the slot's folder, and @ alone for
        // the folder itself, because the folder does not exist yet when the rows are made. Other
        // arguments go to the program as they are.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("named"); // what standard error must name

        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "frobnicate: unknown command (see";
        QTest::newRow("misspelt command") << QStringList{"chekc"} << 2 << "chekc: unknown command; did you mean check?";
        QTest::newRow("misspelt tool option") << QStringList{"--verison"} << 2 << "did you mean --version?";
        QTest::newRow("no file named") << QStringList{"check"} << 2 << "usage";
        QTest::newRow("unknown option") << QStringList{"check", "@good", "--bogus"} << 2
                                        << "Unknown option 'bogus'. (see";
        QTest::newRow("misspelt option") << QStringList{"check", "@good", "--jsno"} << 2 << "Did you mean --json?";
        QTest::newRow("option cut short")
            << QStringList{"simulate", "@good", "--verb"} << 2 << "Did you mean --verbose?";
        // A file past the size limit is refused unread by every command.
        const QString tooLarge = QStringLiteral("is %1 bytes long; a settings file may have at most %2 bytes")
                                     .arg(FileStore::MaxFileBytes + 1)
                                     .arg(FileStore::MaxFileBytes);
        QTest::newRow("too large to check") << QStringList{"check", "@big"} << 3 << tooLarge;
        QTest::newRow("too large to encode") << QStringList{"encode", "@big"} << 3 << tooLarge;
        QTest::newRow("too large to encode into a file")
            << QStringList{"encode", "@big", "--format", "bin", "-o", "@x.txt"} << 3 << tooLarge;
        QTest::newRow("too large for the offline file")
            << QStringList{"encode", "@big", "--format", "offline", "-o", "@x.txt"} << 3 << tooLarge;
        QTest::newRow("too large to simulate") << QStringList{"simulate", "@big"} << 3 << tooLarge;
        QTest::newRow("too large to upload")
            << QStringList{"upload", "@big", "--port", "@no-such-tty"} << 3 << tooLarge;
        QTest::newRow("missing file") << QStringList{"check", "@none.ini"} << 3 << "none.ini";
        // The folder exists, so this is not the message for a missing file: a name that leads to
        // something else than a file is refused as well.
        QTest::newRow("folder for a file") << QStringList{"encode", "@"} << 3 << "Not a regular file";
        QTest::newRow("value that does not convert") << QStringList{"encode", "@bad"} << 4 << "闲时效果";
        QTest::newRow("speed that does not convert")
            << QStringList{"encode", "@badspeed"} << 4 << "badspeed: “减速值:”";
        QTest::newRow("unknown model") << QStringList{"encode", "@good", "--model", "LD-99"} << 2 << "LD-99";
        // Status 2 and not 3: nothing is wrong with the file, the format asked for just does not
        // exist for the model it holds.
        QTest::newRow("offline file of a ticket model")
            << QStringList{"encode", "@ticket", "--format", "offline", "-o", "@x.txt"} << 2 << "ordinary";
        QTest::newRow("offline file without a name")
            << QStringList{"encode", "@good", "--format", "offline"} << 2 << "-o";
        QTest::newRow("folder that does not exist")
            << QStringList{"encode", "@good", "-o", "/nonexistent/folder/frame.bin"} << 3 << "/nonexistent/folder";
        QTest::newRow("offline file in a folder that does not exist")
            << QStringList{"encode", "@good", "--format", "offline", "-o", "/nonexistent/folder/x.txt"} << 3
            << "/nonexistent/folder/x.txt";
        // The output must be a file of its own.
        QTest::newRow("output that is the document") << QStringList{"encode", "@good", "-o", "@good"} << 2 << "good";
        // The name typed is hall.ini, but the offline file takes the extension .txt and would land
        // on hall.txt, the document itself. The comparison must therefore use the name after the
        // extension is settled, not the one typed.
        QTest::newRow("offline file that would be the document")
            << QStringList{"encode", "@hall.txt", "--format", "offline", "-o", "@hall.ini"} << 2 << "hall.txt";
        QTest::newRow("output that is a folder") << QStringList{"encode", "@good", "-o", "@"} << 2 << "folder";
        // The slash at the end makes it a folder's name, so there is no file name to which the
        // extension could be given.
        QTest::newRow("offline file named as a folder")
            << QStringList{"encode", "@good", "--format", "offline", "-o", "@sub/"} << 2 << "folder";
        QTest::newRow("empty output name") << QStringList{"encode", "@good", "-o", ""} << 2 << "-o takes a file name";
        QTest::newRow("upload without a port") << QStringList{"upload", "@good"} << 2 << "--port";
        // An unset shell variable: never the document's port instead.
        QTest::newRow("upload to an empty port name") << QStringList{"upload", "@good", "--port", ""} << 2 << "--port";
        // The last -p counts, even when it is empty. Going back to the earlier one would upload to
        // a port the operator meant to replace.
        QTest::newRow("upload to a port and an empty name")
            << QStringList{"upload", "@good", "-p", "@none", "-p", ""} << 2 << "--port";
        QTest::newRow("stats on an empty port name") << QStringList{"stats", "--port="} << 2 << "--port";
        // Stopped before any port is opened: the port named does not exist.
        QTest::newRow("upload of a document that does not convert")
            << QStringList{"upload", "@bad", "--port", "/nonexistent/tty"} << 4 << "闲时效果";
        QTest::newRow("runs that are not a number") << QStringList{"simulate", "@good", "--runs", "x"} << 2 << "--runs";
        // The timers count milliseconds in an int: 2147483 s is the most.
        QTest::newRow("repeat beyond the timers' range")
            << QStringList{"stats", "--port", "@none", "--every", "2147484"} << 2 << "--every";
        QTest::newRow("wait beyond the timers' range")
            << QStringList{"stats", "--port", "@none", "--wait", "2147484"} << 2 << "--wait";
        // 2147483 s are 2147483000 ms, just below the int limit of 2147483647; one second more
        // would be 2147484000. This row passes the range check and gets as far as the port, which
        // does not exist, hence status 9.
        QTest::newRow("wait at the top of the range, then no port")
            << QStringList{"stats", "--port", "@none", "--wait", "2147483"} << 9 << "none";
        // -v is the tool's --version, never a command's option.
        QTest::newRow("-v after a command's name")
            << QStringList{"simulate", "@good", "-v"} << 2 << "Unknown option 'v'. (see";
    }
    void badInputEndsWithItsExitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, named);
        QTemporaryDir dir;
        write(dir, "good", savedDocument(0));
        write(dir, "ticket", savedDocument(4));
        write(dir, "bad", withValues(savedDocument(0), {{Config, "ComboBox_XS", "x"}}));
        write(dir, "badspeed", withValues(savedDocument(0), {{Config, "JS_Edit", "3O"}}));
        QFile big(dir.filePath("big"));
        // resize() gives the file its length without any content being written: one byte past the
        // limit, the smallest size that must be refused.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(FileStore::MaxFileBytes + 1));
        big.close();
        write(dir, "hall.txt", savedDocument(0));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // Maps each path to its content, hidden files and subfolders included, so that a temporary
        // file left behind shows up as well as a changed document.
        const auto files = [&] {
            QMap<QString, QByteArray> content;
            QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                content.insert(path, readAll(path));
            }
            return content;
        };
        // Taken after the last file is set up and before the program runs; whatever differs
        // afterwards is the program's doing.
        const QMap<QString, QByteArray> before = files();
        for (QString &a : arguments) {
            if (a.startsWith(u'@'))
                a = a == QLatin1String("@sub/") ? dir.path() + "/sub/" : dir.filePath(a.mid(1));
        }
        const CtlResult r = runCtl(arguments);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, exitCode);
        // A row writes paths with slashes, while messages show them in the platform's form, so
        // either one counts.
        QVERIFY2(r.err.contains(named) || r.err.contains(QDir::toNativeSeparators(named)), qPrintable(r.err));
        QVERIFY2(!r.err.contains("QSaveFile"), qPrintable(r.err)); // Qt's own warnings are no message of ours
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));              // standard output is for results only
        QCOMPARE(files(), before);                                 // nothing written, nothing overwritten
    }

    // Results that cannot be written are no success: standard output on a
    // full disk ends with status 3 and a message naming it.
    void resultsThatCannotBeWritten_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("encode") << QStringList{"encode", "@good"} << 3;
        QTest::newRow("encode, the raw bytes") << QStringList{"encode", "@good", "--format", "bin"} << 3;
        QTest::newRow("check of a usable document") << QStringList{"check", "@good"} << 3;
        // The document alone would give status 1, as in check's other tests; the lost report
        // outranks that, since a script could not tell what was found.
        QTest::newRow("check of an unusable document") << QStringList{"check", "@bad"} << 3;
        QTest::newRow("simulate") << QStringList{"simulate", "@good"} << 3;
        QTest::newRow("simulate as JSON") << QStringList{"simulate", "@good", "--json"} << 3;
        QTest::newRow("help") << QStringList{"--help"} << 3;
        // Nothing goes to standard output: nothing is lost.
        QTest::newRow("offline file written to disk")
            << QStringList{"encode", "@good", "--format", "offline", "-o", "@x.txt"} << 0;
    }
    void resultsThatCannotBeWritten()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
#ifndef Q_OS_LINUX
        // /dev/full is a Linux device on which each write fails as on a full disk.
        QSKIP("needs /dev/full");
#endif
        QTemporaryDir dir;
        write(dir, "good", savedDocument(0));
        write(dir, "bad", withValues(savedDocument(0), {{Config, "ComboBox_XS", "x"}}));
        for (QString &a : arguments) {
            if (a.startsWith(u'@'))
                a = dir.filePath(a.mid(1));
        }
        // Started directly and not through runCtl, because standard output has to go to the
        // device; standard error is still read, as the message is expected there.
        QProcess ctl;
        ctl.setStandardOutputFile(QStringLiteral("/dev/full"));
        ctl.start(QStringLiteral(CTL_PATH), arguments);
        QVERIFY(ctl.waitForFinished(30000));
        QCOMPARE(ctl.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(ctl.readAllStandardError());
        QCOMPARE(ctl.exitCode(), exitCode);
        // Works both ways: the message must be there when the status is 3 and must be missing when
        // nothing was to be printed.
        QCOMPARE(err.contains("standard output: cannot write: "), exitCode != 0);
    }

    void versionIsTheProjects_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--version") << "--version";
        QTest::newRow("-v") << "-v";
    }
    void versionIsTheProjects()
    {
        QFETCH(QString, option);
        const CtlResult r = runCtl({option});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        // The whole output is compared, so the version stands on a line of its own with nothing
        // before or after it.
        QCOMPARE(r.out, QStringLiteral("lamp-draw-ctl " PROJECT_VERSION "\n"));
    }

    // Lane 1 may win twice, lane 2 only after another lane won: the first run
    // after start-up wins 2, 1, 1, 2; the second goes on from lane 2 and fails.
    void simulationCarriesTheRotationAcrossRuns()
    {
        QTemporaryDir dir;
        // List positions count from 0 but the prize table is indexed by lane: select(1) gives two
        // lanes, and winTotal[1] is lane 1. The fresh PrizeTable clears the limits of the saved
        // document, and the remote keys go to entry 0 so that none lies beyond the second lane.
        const QString document = write(dir, "settings.ini", savedDocument(0, [](MainForm &form) {
                                           form.laneCountList.select(1);
                                           for (ComboBoxState &key : form.remoteKeys)
                                               key.select(0);
                                           form.resetTotalList.setText("4");
                                           form.prize = PrizeTable{};
                                           form.prize.winTotal[1] = 2;
                                           form.prize.releaseInterval[2] = 1;
                                       }));
        const CtlResult r = runCtl({"simulate", document, "--runs", "2", "--verbose", "--json"});
        QVERIFY2(r.finished, qPrintable(r.err));
        // One failed run is enough for status 1, although the run before it succeeded. The report
        // still holds both runs, the failed one with the three draws made before it stopped.
        QCOMPARE(r.exitCode, 1);
        const QJsonArray runs = QJsonDocument::fromJson(r.outBytes).array();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0]["report"].toString(), QStringLiteral("OK！共模拟次数：4"));
        QCOMPARE(runs[0]["lanes"].toArray(), QJsonArray({2, 1, 1, 2}));
        QCOMPARE(runs[1]["report"].toString(), QStringLiteral("模拟抽奖报错! 共抽次数：3"));
        QCOMPARE(runs[1]["lanes"].toArray(), QJsonArray({1, 2, 1}));

        // Without --runs a single run is made, and it starts from the state after start-up, so it
        // succeeds like the first run above.
        const CtlResult text = runCtl({"simulate", document});
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.out, QStringLiteral("OK！共模拟次数：4\n"));
    }

    // A lane free of limits takes every draw before any is made: the verbose
    // run names it, having no draw of a lane to print.
    void verboseSimulationNamesTheLaneWithoutLimits_data()
    {
        QTest::addColumn<int>("freeLane");
        QTest::newRow("lane 3 of 4") << 3;
        QTest::newRow("lane 1 of 4") << 1;
    }
    void verboseSimulationNamesTheLaneWithoutLimits()
    {
        QFETCH(int, freeLane);
        QTemporaryDir dir;
        // Position 3 gives four lanes. A winTotal of 0 sets no limit, and the other three lanes
        // may win once, so exactly one lane is free; the rows put it in the middle and at the
        // start to show that its place does not matter.
        const QString document = write(dir, "settings.ini", savedDocument(0, [&](MainForm &form) {
                                           form.laneCountList.select(3);
                                           for (ComboBoxState &key : form.remoteKeys)
                                               key.select(0);
                                           form.resetTotalList.setText("4");
                                           form.prize = PrizeTable{};
                                           for (int lane = 1; lane <= 4; ++lane)
                                               form.prize.winTotal[lane] = lane == freeLane ? 0 : 1;
                                       }));
        const CtlResult r = runCtl({"simulate", document, "--verbose"});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 0);
        // The whole text is compared: the line that names the lane takes the place of the list of
        // draws, and the count of 4 is still reported as a success.
        QCOMPARE(r.out,
                 QStringLiteral("lane %1 has no limits: it takes every draw\nOK！共模拟次数：4\n").arg(freeLane));
        const CtlResult json = runCtl({"simulate", document, "--verbose", "--json"});
        const QJsonArray runs = QJsonDocument::fromJson(json.outBytes).array();
        // In JSON the lane has a field of its own, and the list of draws is empty, so a script
        // need not read the sentence.
        QCOMPARE(runs[0]["laneWithoutLimits"].toInt(), freeLane);
        QCOMPARE(runs[0]["lanes"].toArray(), QJsonArray());
        // Without --verbose the report stands alone, as before.
        QCOMPARE(runCtl({"simulate", document}).out, QStringLiteral("OK！共模拟次数：4\n"));
    }
};

// A core application is enough, as forms without widgets stand in for the window here, and the
// tests need no display.
QTEST_GUILESS_MAIN(CtlDocumentTest)
#include "CtlDocumentTest.moc"
