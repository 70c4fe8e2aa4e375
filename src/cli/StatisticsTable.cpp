/*
 * Splits the controller's statistics text into rows of number strings and writes them back as CSV.
 * The window's header fixes how many fields a row must have.
 */
#include "cli/StatisticsTable.h"

#include <QRegularExpression>

#include "form/StrictInt.h"
#include "link/MonitoringPanel.h"

namespace ld {

StatisticsTable StatisticsTable::read(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    StatisticsTable table;
    table.columns = DownloadHeader().split(blanks, Qt::SkipEmptyParts);
    // The pair stands first, or each CRLF would split twice.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &line : lines) {
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        // One bad field or a wrong count drops the whole line: under six columns, a line of five
        // numbers is unreadable.
        bool numbers = fields.size() == table.columns.size();
        for (const QString &field : fields)
            numbers = numbers && parseStrictInt(field).has_value();
        if (numbers)
            table.rows << fields;
        else
            ++table.unreadableLines;
    }
    return table;
}

QString StatisticsTable::csv(bool withHeader) const
{
    QString out;
    if (withHeader)
        out += columns.join(u',') + u'\n';
    // Fields from read() are whole numbers, so none needs quoting.
    for (const QStringList &row : rows)
        out += row.join(u',') + u'\n';
    return out;
}

} // namespace ld
