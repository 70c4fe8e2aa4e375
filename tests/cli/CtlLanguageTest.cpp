// lamp-draw-ctl in the system's language: in the C locale it prints what it has
// always printed; in English the same, with the window's texts in their English;
// in Chinese its own texts in Chinese. Machine-readable output is the same in all.
#include <QTemporaryDir>
#include <QTest>

#include "CtlProcess.h"
#include "SavedDocument.h"

using namespace ld;

namespace {

const QStringList Languages{QStringLiteral("C"), QStringLiteral("en_US.UTF-8"), QStringLiteral("zh_CN.UTF-8")};

QProcessEnvironment speaking(const QString &lang)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), lang);
    return environment;
}

// Lane 1 wins twice, then lane 2 must wait for another lane: the first run
// succeeds, the second fails, and each has its report.
QByteArray simulatedDocument()
{
    return savedDocument(0, [](MainForm &form) {
        form.laneCountList.select(1);
        for (ComboBoxState &key : form.remoteKeys)
            key.select(0);
        form.resetTotalList.setText("4");
        form.prize = PrizeTable{};
        form.prize.winTotal[1] = 2;
        form.prize.releaseInterval[2] = 1;
    });
}

} // namespace

class CtlLanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_document;    // a usable document
    QString m_badDocument; // one whose lane count is outside the list

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_document = m_dir.filePath("settings.ini");
        writeAll(m_document, simulatedDocument());
        m_badDocument = m_dir.filePath("bad.ini");
        writeAll(m_badDocument, withValues(simulatedDocument(), {{"Config", "ComboBox_Num", QString("200")}}));
    }

    // Each row: the words (%doc, %bad, %dir stand for the files), the exit
    // status, and standard output and error under C, English and Chinese; "="
    // is the same as under C.
    void eachLanguagePrintsItsTexts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QStringList>("printed");

        QTest::newRow("missing file") << QStringList{"encode", "%dir/missing.ini"} << 3
                                      << QStringList{"",  "lamp-draw-ctl encode: %dir/missing.ini: no such file\n",
                                                     "=", "=",
                                                     "",  "lamp-draw-ctl encode: %dir/missing.ini: 文件不存在\n"};
        QTest::newRow("misspelt option, Qt's own text")
            << QStringList{"check", "--jsn", "%doc"} << 2
            << QStringList{
                   "",
                   "lamp-draw-ctl check: Unknown option 'jsn'. Did you mean --json? "
                   "(see lamp-draw-ctl check --help)\n",
                   "=",
                   "=",
                   "",
                   "lamp-draw-ctl check: 未知选项“jsn”。 您是否要用 --json？（见 lamp-draw-ctl check --help）\n"};
        QTest::newRow("option out of range") << QStringList{"simulate", "%doc", "--runs", "0"} << 2
                                             << QStringList{"",
                                                            "lamp-draw-ctl simulate: --runs takes a whole number of "
                                                            "at least 1, not '0'\n",
                                                            "=",
                                                            "=",
                                                            "",
                                                            "lamp-draw-ctl simulate: --runs 需要一个不小于 1 的整数，"
                                                            "而不是 '0'\n"};
        QTest::newRow("check finds a problem: the window's label in the language")
            << QStringList{"check", "%bad"} << 1
            << QStringList{"problem: [Config] ComboBox_Num “抽奖路数”: lane count outside 1..100: position 200 "
                           "would be 201 lanes\n%dir/bad.ini: not usable: 1 problem, 0 notes\n",
                           "",
                           "problem: [Config] ComboBox_Num “Lanes”: lane count outside 1..100: position 200 "
                           "would be 201 lanes\n%dir/bad.ini: not usable: 1 problem, 0 notes\n",
                           "",
                           "问题: [Config] ComboBox_Num “抽奖路数”: 抽奖路数不在 1..100 之内：位置 200 相当于 "
                           "201 路\n%dir/bad.ini: 不可用: 1 个问题，0 个提示\n",
                           ""};
        QTest::newRow("simulate: the window's reports in the language")
            << QStringList{"simulate", "%doc", "--runs", "2"} << 1
            << QStringList{"OK！共模拟次数：4\n模拟抽奖报错! 共抽次数：3\n",
                           "",
                           "OK! Draws simulated: 4\nSimulated draws failed! Draws: 3\n",
                           "",
                           "=",
                           "="};
        QTest::newRow("encode: the frame")
            << QStringList{"encode", "%doc"} << 0 << QStringList{"=", "=", "=", "=", "=", "="};
        QTest::newRow("check --json") << QStringList{"check", "%bad", "--json"} << 1
                                      << QStringList{"=", "=", "=", "=", "=", "="};
        QTest::newRow("simulate --json") << QStringList{"simulate", "%doc", "--runs", "2", "--json"} << 1
                                         << QStringList{"=", "=", "=", "=", "=", "="};
    }

    void eachLanguagePrintsItsTexts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitStatus);
        QFETCH(QStringList, printed);
        for (QString &word : arguments)
            word.replace("%doc", m_document).replace("%bad", m_badDocument).replace("%dir", m_dir.path());
        const auto shown
            = [this](QString text) { return text.replace("%dir/", QDir::toNativeSeparators(m_dir.path() + u'/')); };
        // What the C locale prints: the row's text, or where that is "=" too, what the first run printed.
        QStringList inC{printed.at(0), printed.at(1)};
        for (int i = 0; i < Languages.size(); ++i) {
            const CtlResult r = runCtl(arguments, 30000, speaking(Languages.at(i)));
            QVERIFY2(r.finished, qPrintable(Languages.at(i)));
            QCOMPARE(r.exitCode, exitStatus);
            const QStringList got{r.out, r.err};
            for (int stream = 0; stream < 2; ++stream) {
                if (inC.at(stream) == QLatin1String("="))
                    inC[stream] = got.at(stream);
                const QString expected = printed.at(2 * i + stream);
                const QString wanted = shown(expected == QLatin1String("=") ? inC.at(stream) : expected);
                if (got.at(stream) != wanted)
                    QFAIL(qPrintable(
                        QStringLiteral("%1, standard %2:\n%3\nexpected:\n%4")
                            .arg(Languages.at(i), stream == 0 ? "output" : "error", got.at(stream), wanted)));
            }
        }
        QVERIFY2(!inC.join(QString()).isEmpty(), "the command printed nothing");
    }

    // Why a port did not open: the system's words, and what this tool adds
    // to them in the language.
    void portFailureInTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("hint");
        QTest::newRow("English") << "en_US.UTF-8"
                                 << " (not found: is the adapter plugged in? The port list shows the ports there are)";
        QTest::newRow("Chinese") << "zh_CN.UTF-8"
                                 << "（未找到：转换器插好了吗？串口列表列出的是现有的串口）";
    }
    void portFailureInTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, hint);
        const CtlResult r = runCtl({"upload", m_document, "--port", "/dev/ttyNoSuchAdapter9"}, 30000, speaking(lang));
        QVERIFY(r.finished);
        QVERIFY2((r.out + r.err).contains(hint), qPrintable(r.out + r.err));
    }

    // The help says how the language is chosen, in either language, and keeps
    // the names of options and commands.
    void helpInTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("languageRule");
        QTest::newRow("C") << "C"
                           << "Usage: lamp-draw-ctl COMMAND [options] [arguments]"
                           << "Language: Chinese when the system's first language is Chinese";
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "Usage: lamp-draw-ctl COMMAND [options] [arguments]"
                                 << "Language: Chinese when the system's first language is Chinese";
        QTest::newRow("Chinese") << "zh_CN.UTF-8"
                                 << "用法：lamp-draw-ctl 命令 [选项] [参数]"
                                 << "语言：系统的首选语言是中文时";
    }

    void helpInTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, firstLine);
        QFETCH(QString, languageRule);
        const CtlResult r = runCtl({"--help"}, 30000, speaking(lang));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.section(u'\n', 0, 0), firstLine);
        QVERIFY2(r.out.contains(languageRule), qPrintable(r.out));
        for (const char *name : {"  ports  ", "  check  ", "  encode  ", "  upload  ", "  stats  ", "  simulate  ",
                                 "-h, --help", "-v, --version"})
            QVERIFY2(r.out.contains(QLatin1String(name)), name);

        const CtlResult encode = runCtl({"encode", "--help"}, 30000, speaking(lang));
        QCOMPARE(encode.exitCode, 0);
        for (const char *name : {"encode FILE [--model NAME] [--format hex|bin|offline] [-o OUT]", "--model <NAME>",
                                 "--format <FORMAT>", "-o, --output <OUT>"})
            QVERIFY2(encode.out.contains(QLatin1String(name)), name);
    }

    // Chinese has no spaces to break at: the help's paragraphs still fit a
    // terminal of 80 columns, a Chinese character taking two.
    void chineseHelpFitsEightyColumns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("tool") << QStringList{"--help"};
        for (const char *command : {"ports", "check", "encode", "upload", "stats", "simulate"})
            QTest::newRow(command) << QStringList{command, "--help"};
    }

    void chineseHelpFitsEightyColumns()
    {
        QFETCH(QStringList, arguments);
        const CtlResult r = runCtl(arguments, 30000, speaking("zh_CN.UTF-8"));
        QCOMPARE(r.exitCode, 0);
        const auto columns = [](const QString &line) {
            int width = 0;
            for (const char32_t c : line.toUcs4())
                width += c >= 0x2E80 ? 2 : 1; // the CJK blocks and the full-width forms
            return width;
        };
        // The usage line is as long as the command's synopsis, in English too.
        for (const QString &line : r.out.split(u'\n').mid(1))
            QVERIFY2(columns(line) <= 80, qPrintable(line));
        QVERIFY2(r.out.contains(QStringLiteral("退出状态")), qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(CtlLanguageTest)
#include "CtlLanguageTest.moc"
