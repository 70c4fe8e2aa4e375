// What the tool writes it reads back: quirky Config.ini files, started, saved
// at close, reloaded and started twice more, show the same value in every
// control each time, and every close-time save succeeds.
#include <QTest>

#include "StartedForm.h"

#include "FormSnapshot.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

using namespace ld;

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// How often each key of the file is named in its section, "section/key" in
// lower case, counting a line without '=' too, and each header, "[section]":
// a reader that takes the first finds only one of them.
QHash<QString, int> keyLines(QByteArray bytes)
{
    if (bytes.startsWith(ByteOrderMark))
        bytes.remove(0, ByteOrderMark.size());
    QHash<QString, int> count;
    QString section;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).toLower();
            ++count[u'[' + section + u']'];
        } else if (!line.isEmpty())
            ++count[section + u'/' + line.section(u'=', 0, 0).trimmed().toLower()];
    }
    return count;
}

} // namespace

class WorkingStateRoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlSurvivesSaveReloadAndRestarts_data()
    {
        QTest::addColumn<QByteArray>("configIni");
        QTest::addColumn<bool>("loadStops"); // the first start shows the read failure

        QTest::newRow("a key typed outside its list (stored as -1)")
            << QByteArray("[Config]\r\nComboBox_Num=39\r\nComboBox_Key1_1=-1\r\nComboBox_Key1_2=4\r\n") << false;
        QTest::newRow("a key above the lane count")
            << QByteArray("[Config]\r\nComboBox_Num=9\r\nComboBox_Key2_3=30\r\nComboBox_Key4_1=9\r\n") << false;
        QTest::newRow("a typed lane count (stored as -1)")
            << QByteArray("[Config]\r\nComboBox_Num=-1\r\nComboBox_Key3_2=7\r\n[DataS1]\r\n1=5\r\n") << false;
        QTest::newRow("model LD-12 with 40 lanes")
            << QByteArray("[Config]\r\nComboBox_Type=1\r\nComboBox_Num=39\r\nComboBox_Key1_1=20\r\n"
                          "ComboBox_Key1_2=11\r\n[DataS2]\r\n40=7\r\n")
            << false;
        QTest::newRow("a ticket table with letters")
            << QByteArray("[Config]\r\nComboBox_Type=4\r\n[ConfigChaiPiao]\r\nComboBox_RedSum1=5\r\n"
                          "ComboBox_RedSum2=6\r\nComboBox_RedSum3=abc\r\nComboBox_RedSum4=8\r\n")
            << true;
        QTest::newRow("a load stopped by a bad model")
            << QByteArray("[Config]\r\nCOM=COM5\r\nComboBox_Type=abc\r\nEdit_TimeOut=7\r\n[DataS1]\r\n1=5\r\n") << true;
        // Notepad's UTF-8 puts a byte-order mark in front of the header.
        QTest::newRow("a byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Config]\r\nCOM=COM7\r\nComboBox_Type=2\r\nComboBox_Num=9\r\n"
                          "[DataS1]\r\n3=4\r\n")
            << false;
        QTest::newRow("a bare key line") << QByteArray(
            "[Config]\r\nComboBox_GL=1\r\nComboBox_DYS\r\nComboBox_UerType=1\r\n")
                                         << false;
    }
    void everyControlSurvivesSaveReloadAndRestarts()
    {
        QFETCH(QByteArray, configIni);
        QFETCH(bool, loadStops);

        StartedForm first(configIni);
        QCOMPARE(first.fx.messages.size(), loadStops ? 1 : 0);
        const QStringList window = snapshot(first.form);
        first.fx.messages.clear();
        closeWindow(first.form);
        QCOMPARE(first.fx.messageTexts(), QStringList());
        QVERIFY(!first.fx.exitStatus);
        const QString path = first.path(QStringLiteral("Config.ini"));
        const QByteArray saved = readAll(path);
        QCOMPARE(saved.startsWith(ByteOrderMark), configIni.startsWith(ByteOrderMark));
        const QHash<QString, int> lines = keyLines(saved);
        for (auto it = lines.begin(); it != lines.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));

        QCOMPARE(readSettingsDocument(first.form, path, FullScope).code, DocumentStatus::Done);
        QCOMPARE(snapshot(first.form), window);

        for (int restart = 1; restart <= 2; ++restart) {
            StartedForm next(saved);
            QCOMPARE(next.fx.messageTexts(), QStringList());
            QCOMPARE(snapshot(next.form), window);
            closeWindow(next.form);
            QCOMPARE(next.fx.messageTexts(), QStringList());
            QVERIFY(!next.fx.exitStatus);
            QCOMPARE(readAll(next.path(QStringLiteral("Config.ini"))), saved);
        }
    }
};

QTEST_GUILESS_MAIN(WorkingStateRoundTripTest)
#include "WorkingStateRoundTripTest.moc"
