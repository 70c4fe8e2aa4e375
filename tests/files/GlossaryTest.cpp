// docs/GLOSSARY.md against the code: every settings-file key and every
// registered control has its row, and the rows marked as keys are keys.
#include <algorithm>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "FakeEffects.h"
#include "files/SettingsDocument.h"
#include "form/MainForm.h"

using namespace ld;

namespace {

// Loads the glossary's three-column tables once and compares them with the program in both
// directions. Sections and keys of the settings document and the registered controls each need a
// row, while a row marked as key or section needs a counterpart in the document. Backquoted names
// become patterns, and the comparisons go through these patterns. The checks gather all gaps
// before failing, so one run lists them together. LD_GLOSSARY_FILE has to be defined as a string
// literal holding the path.
const QString GlossaryPath = QStringLiteral(LD_GLOSSARY_FILE);

// A name of the glossary; "<n>", "<k>", "<i>" stand for a whole number.
QRegularExpression namePattern(const QString &name)
{
    static const QRegularExpression placeholder(QStringLiteral("<[a-z]>"));
    QString pattern;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(name); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text before a placeholder is escaped, so a dot matches only a dot, and the
        // placeholder itself becomes a run of digits. For example, mode<n>.redSum gives
        // mode[0-9]+\.redSum, which matches mode3.redSum but not mode3xredSum.
        pattern += QRegularExpression::escape(name.mid(from, m.capturedStart() - from)) + QStringLiteral("[0-9]+");
        from = m.capturedEnd();
    }
    // Adds what follows the last placeholder, or the whole name when it has none.
    pattern += QRegularExpression::escape(name.mid(from));
    // Anchored at both ends; otherwise ComboBox1 would also cover ComboBox12.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// The text serves the failure messages, the pattern the comparisons.
struct Name {
    QString text;
    QRegularExpression pattern;
};

// One table row with its line number for messages. The middle column is not kept, as no check uses
// it.
struct Row {
    int line = 0;
    QList<Name> historic; // the backquoted names of the first column
    QList<Name> code;     // and of the third
    bool key = false;     // marked "(key)"
    bool section = false; // marked "(section)"
};

// Takes only what stands between backquotes, so a cell may hold several names, and remarks such as
// "(key)" beside them are passed over.
QList<Name> quotedNames(const QString &cell)
{
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    QList<Name> names;
    for (auto it = quoted.globalMatch(cell); it.hasNext();) {
        const QString text = it.next().captured(1);
        names << Name{text, namePattern(text)};
    }
    return names;
}

// The rows of every three-column table that name a historic name; the header
// and the separator lines name none.
QList<Row> glossaryRows(const QString &text)
{
    QList<Row> rows;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(u'|') || !line.endsWith(u'|'))
            continue;
        // The outer pipes are cut off first, since splitting with them would add an empty cell at
        // each end: "| a | b | c |" gives three cells, not five. A further pipe inside a cell
        // makes a fourth, and the line is then skipped.
        const QStringList cells = line.mid(1, line.size() - 2).split(u'|');
        if (cells.size() != 3)
            continue;
        Row row;
        // The index counts from 0, editors count lines from 1.
        row.line = i + 1;
        row.historic = quotedNames(cells[0]);
        row.code = quotedNames(cells[2]);
        row.key = cells[0].contains(QStringLiteral("(key)"));
        row.section = cells[0].contains(QStringLiteral("(section)"));
        if (!row.historic.isEmpty())
            rows << row;
    }
    return rows;
}

// False for an empty list, so a row without code names covers no control.
bool anyMatches(const QList<Name> &names, const QString &candidate)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const Name &n) { return n.pattern.match(candidate).hasMatch(); });
}

// True only for keys made wholly of digits: "12" is one, "12a" and an empty key are not.
bool isLaneKey(const QString &key)
{
    static const QRegularExpression lane(QStringLiteral("^[0-9]+$"));
    return lane.match(key).hasMatch();
}

} // namespace

class GlossaryTest : public QObject {
    Q_OBJECT

    QList<Row> m_rows;

    // The mark is passed as a pointer to member, so one search serves keys and sections. A row
    // counts only when that mark is set and one of its historic names matches; the right name in
    // an unmarked row is not enough.
    bool hasRow(const QString &name, bool Row::*mark) const
    {
        return std::any_of(m_rows.begin(), m_rows.end(),
                           [&](const Row &r) { return r.*mark && anyMatches(r.historic, name); });
    }

private slots:
    // Qt Test runs this before the test functions and skips them when a check here fails, so they
    // can rely on m_rows being filled.
    void initTestCase()
    {
        QFile file(GlossaryPath);
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text),
                 qPrintable(GlossaryPath + QStringLiteral(": ") + file.errorString()));
        m_rows = glossaryRows(QString::fromUtf8(file.readAll()));
        // With no rows at all, everyKeyRowNamesAKey would pass without having checked anything.
        QVERIFY2(!m_rows.isEmpty(), qPrintable(GlossaryPath + QStringLiteral(" holds no glossary table")));
    }

    // The rule that decides which row covers a name: a family row must not
    // cover a name that merely starts like its members.
    void placeholders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("covers");
        QTest::newRow("member of a family") << "ComboBox_RedSum<n>"
                                            << "ComboBox_RedSum10" << true;
        QTest::newRow("family without its number") << "ComboBox_RedSum<n>"
                                                   << "ComboBox_RedSum" << false;
        QTest::newRow("family with a letter for its number") << "ComboBox_RedSum<n>"
                                                             << "ComboBox_RedSumX" << false;
        QTest::newRow("two placeholders") << "ComboBox_Key<k>_<i>"
                                          << "ComboBox_Key4_3" << true;
        QTest::newRow("two placeholders, one given") << "ComboBox_Key<k>_<i>"
                                                     << "ComboBox_Key4" << false;
        QTest::newRow("plain name is whole") << "ComboBox1"
                                             << "ComboBox12" << false;
        QTest::newRow("plain name") << "ComboBox1"
                                    << "ComboBox1" << true;
        QTest::newRow("registered family") << "mode<n>.redSum"
                                           << "mode3.redSum" << true;
        // An unescaped dot would match the x here.
        QTest::newRow("dot is a dot") << "mode<n>.redSum"
                                      << "mode3xredSum" << false;
    }
    void placeholders()
    {
        QFETCH(QString, name);
        QFETCH(QString, candidate);
        QFETCH(bool, covers);
        QCOMPARE(namePattern(name).match(candidate).hasMatch(), covers);
    }

    void everySettingsKeyHasARow()
    {
        QStringList missing;
        QSet<QString> sectionsSeen;
        for (const DocumentKey &k : settingsDocumentKeys(FullScope)) {
            // A section comes back with each of its keys. It is looked up at first sight only, so
            // a missing row is reported once per section.
            if (!sectionsSeen.contains(k.section)) {
                sectionsSeen.insert(k.section);
                if (!hasRow(k.section, &Row::section))
                    missing << QStringLiteral("settings-file section [%1]").arg(k.section);
            }
            // The lane keys of the prize table are covered by their section's row.
            if (!isLaneKey(k.key) && !hasRow(k.key, &Row::key))
                missing << QStringLiteral("settings-file key [%1] %2").arg(k.section, k.key);
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(GlossaryPath + QStringLiteral(": no row (marked (key) or (section)) for ")
                            + missing.join(QStringLiteral(", "))));
    }

    // The opposite direction to everySettingsKeyHasARow: finds rows that outlived their key or
    // section. Rows without a mark are not examined.
    void everyKeyRowNamesAKey()
    {
        QSet<QString> keys, sections;
        for (const DocumentKey &k : settingsDocumentKeys(FullScope)) {
            keys.insert(k.key);
            sections.insert(k.section);
        }
        QStringList stale;
        for (const Row &row : m_rows) {
            for (const Name &name : row.historic) {
                // A family needs just one member in the set: ComboBox_RedSum<n> passes as soon as
                // one numbered key of that name exists.
                const auto named = [&](const QSet<QString> &all) {
                    return std::any_of(all.begin(), all.end(),
                                       [&](const QString &s) { return name.pattern.match(s).hasMatch(); });
                };
                // Each historic name is tested by itself, so two names in one marked row must both
                // exist. A row with both marks has to match in both sets.
                if (row.key && !named(keys))
                    stale << QStringLiteral("%1 (line %2, no such key)").arg(name.text).arg(row.line);
                if (row.section && !named(sections))
                    stale << QStringLiteral("%1 (line %2, no such section)").arg(name.text).arg(row.line);
            }
        }
        QVERIFY2(stale.isEmpty(),
                 qPrintable(GlossaryPath + QStringLiteral(": marked, but the settings document does not write ")
                            + stale.join(QStringLiteral(", "))));
    }

    // The names come from a constructed form that has not been through startUp(). They are matched
    // against the third column, and no mark is needed.
    void everyRegisteredControlHasARow()
    {
        FakeEffects fx;
        const MainForm form(fx);
        QStringList registered
            = form.comboBoxes().keys() + form.edits().keys() + form.checkBoxes().keys() + form.widgets().keys();
        // Sorting the four joined lists puts the names in the message in one order, whatever map
        // they came from.
        registered.sort();
        QStringList missing;
        for (const QString &name : registered) {
            const bool covered
                = std::any_of(m_rows.begin(), m_rows.end(), [&](const Row &r) { return anyMatches(r.code, name); });
            if (!covered)
                missing << name;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(GlossaryPath + QStringLiteral(": no row with the code name of registered control ")
                            + missing.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(GlossaryTest)
#include "GlossaryTest.moc"
