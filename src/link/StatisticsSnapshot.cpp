/*
 * Turns the text of an answer into rows and sorts whatever does not fit into lists of its own.
 * readStatistics splits the text into lines, readRow splits a line into fields and fieldValue
 * checks each field; the lane number then decides whether a readable row is kept, a duplicate or
 * out of range. Missing lanes are worked out last, from the lanes kept. completeRowCount uses the
 * same readRow, so both agree on what a readable row is, and complete() and problems() draw on the
 * lists afterwards.
 */
#include "link/StatisticsSnapshot.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <QRegularExpression>
#include <QSet>

namespace ld {

namespace {

constexpr int Columns = 6;

const QRegularExpression &blanks()
{
    static const QRegularExpression re(QStringLiteral("[ \\t]+"));
    return re;
}

// A field as a count: digits, with a minus sign only to be reported.
std::optional<qint64> fieldValue(const QString &field, std::optional<UnreadLine::Problem> *problem)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    if (!number.match(field).hasMatch()) {
        *problem = UnreadLine::NotANumber;
        return std::nullopt;
    }
    const bool negative = field.startsWith(u'-');
    QStringView digits = QStringView(field).mid(negative ? 1 : 0);
    // Leading zeros must go before the length test, or 0000000000012 would be refused for its 13
    // digits. One digit is left, so that 000 still reads as 0.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    // Ten digits still fit in 64 bits: compare the value, not the text.
    if (digits.size() > 10 || digits.toLongLong() > StatisticsSnapshot::MaxCount) {
        *problem = UnreadLine::Beyond32Bits;
        return std::nullopt;
    }
    const qint64 value = digits.toLongLong();
    // Minus zero passes as 0. The size was tested first, so -5000000000 is reported as beyond 32
    // bits and not as negative.
    if (negative && value != 0) {
        *problem = UnreadLine::Negative;
        return std::nullopt;
    }
    return value;
}

QString reasonFor(UnreadLine::Problem problem, qsizetype fields)
{
    switch (problem) {
    case UnreadLine::FieldCount:
        return QStringLiteral("%1 numbers, not %2").arg(fields).arg(Columns);
    case UnreadLine::NotANumber:
        return QStringLiteral("not a line of whole numbers");
    case UnreadLine::Negative:
        return QStringLiteral("a negative number");
    case UnreadLine::Beyond32Bits:
        return QStringLiteral("a number beyond 32 bits");
    }
    return {};
}

// One line as a row, or why it is none.
std::optional<StatisticsRow> readRow(const QString &line, UnreadLine *unread)
{
    const QStringList fields = line.split(blanks(), Qt::SkipEmptyParts);
    std::optional<UnreadLine::Problem> problem;
    StatisticsRow row;
    // The first bad field stops the loop and names the problem. Fields past the sixth are still
    // checked but not stored, so the array is not overrun.
    for (qsizetype i = 0; i < fields.size() && !problem; ++i) {
        const std::optional<qint64> value = fieldValue(fields.at(i), &problem);
        if (value && i < Columns)
            row.values[size_t(i)] = *value;
    }
    // The count is judged only when each field was a valid number: 1 2 3 gives "3 numbers, not 6",
    // while a line of words is reported as not being numbers.
    if (!problem && fields.size() != Columns)
        problem = UnreadLine::FieldCount;
    if (!problem)
        return row;
    *unread = {line.trimmed(), reasonFor(*problem, fields.size()), *problem};
    return std::nullopt;
}

QStringList lines(const QString &text)
{
    // The pair comes first in the pattern so that a carriage return with its line feed is one line
    // end and does not leave an empty line between them.
    static const QRegularExpression ends(QStringLiteral("\r\n|\n|\r"));
    return text.split(ends);
}

QString laneList(const QList<int> &lanes)
{
    QStringList names;
    for (int lane : lanes)
        names << QString::number(lane);
    return names.join(QStringLiteral(", "));
}

} // namespace

int StatisticsSnapshot::laneLimit() const
{
    // Without a model the largest limit in the table applies, so that a row valid for some model
    // is not turned away.
    if (model)
        return modelInfo(*model).maxLanes;
    int most = 0;
    for (int i = 0; i < ModelCount; ++i)
        most = std::max(most, modelTable()[i].maxLanes);
    return most;
}

const StatisticsRow *StatisticsSnapshot::row(int lane) const
{
    // The pointer leads into rows and holds only while that list is unchanged; a lane that was not
    // read gives null.
    for (const StatisticsRow &r : rows)
        if (r.lane() == lane)
            return &r;
    return nullptr;
}

bool StatisticsSnapshot::complete() const
{
    const bool endedOnItsOwn = end == DownloadEnd::AllLanes || end == DownloadEnd::QuietGap;
    // No rows at all is not complete either: an empty answer with an unknown lane count leaves the
    // problem lists empty.
    return endedOnItsOwn && !rows.isEmpty() && unreadLines.isEmpty() && duplicateLanes.isEmpty()
        && lanesBeyondModel.isEmpty() && missingLanes.isEmpty();
}

QStringList StatisticsSnapshot::problems() const
{
    QStringList out;
    // A line that never ended (a flood) is named by its start, not printed whole.
    constexpr qsizetype Shown = 200;
    for (const UnreadLine &line : unreadLines)
        out << QStringLiteral("line not read (%1): %2")
                   .arg(line.reason,
                        line.text.size() <= Shown
                            ? line.text
                            : QStringLiteral("%1... (%2 characters)").arg(line.text.left(Shown)).arg(line.text.size()));
    if (!duplicateLanes.isEmpty())
        out << QStringLiteral("lanes sent twice, the first row kept: %1").arg(laneList(duplicateLanes));
    if (!lanesBeyondModel.isEmpty())
        out << QStringLiteral("lanes outside 1..%1: %2").arg(laneLimit()).arg(laneList(lanesBeyondModel));
    if (!missingLanes.isEmpty())
        out << QStringLiteral("lanes missing: %1").arg(laneList(missingLanes));
    if (rows.isEmpty() && unreadLines.isEmpty())
        out << QStringLiteral("no rows arrived");
    return out;
}

StatisticsSnapshot readStatistics(const QString &text, int laneCount, std::optional<Model> model)
{
    StatisticsSnapshot snapshot;
    snapshot.model = model;
    snapshot.laneCount = laneCount;
    const int limit = snapshot.laneLimit();
    QSet<int> seen;
    for (const QString &line : lines(text)) {
        if (line.trimmed().isEmpty())
            continue;
        UnreadLine unread;
        const std::optional<StatisticsRow> row = readRow(line, &unread);
        if (!row) {
            // An unreadable line goes no further, so the lane it was meant for can still turn up
            // among the missing ones.
            snapshot.unreadLines << unread;
            continue;
        }
        const qint64 lane = row->values[0];
        // A count may reach 4294967295, which does not fit an int, so the lane is capped at the
        // largest int before the cast. The casts further down need no cap, because the lane is
        // within the limit there.
        if (lane < 1 || lane > limit)
            snapshot.lanesBeyondModel << int(std::min<qint64>(lane, std::numeric_limits<int>::max()));
        else if (seen.contains(int(lane)))
            snapshot.duplicateLanes << int(lane);
        else {
            seen.insert(int(lane));
            snapshot.rows << *row;
        }
    }
    int expected = laneCount;
    // A lane above the expected count raises the range to check: with 4 expected and lanes 1, 2
    // and 6 read, lanes 3, 4 and 5 are missing. With a count of 0 the highest lane read sets the
    // range alone.
    for (int lane : std::as_const(seen))
        expected = std::max(expected, lane);
    for (int lane = 1; lane <= expected; ++lane)
        if (!seen.contains(lane))
            snapshot.missingLanes << lane;
    return snapshot;
}

int completeRowCount(const QString &text)
{
    const qsizetype lastEnd = text.lastIndexOf(u'\n');
    if (lastEnd < 0)
        return 0;
    int rows = 0;
    // Text after the last line feed is left out, since a last count of 120 cut off after the 1
    // would already look like a whole row. Blank lines have no fields and are not counted.
    for (const QString &line : lines(text.left(lastEnd))) {
        UnreadLine unread;
        if (readRow(line, &unread))
            ++rows;
    }
    return rows;
}

QString isoLocalTime(const QDateTime &time)
{
    // Qt writes a zero offset as "Z", which hides that the time is local.
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is written apart from the hours, which would lose it below one hour: -1800 seconds
    // gives 30 minutes and is written -00:30.
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

} // namespace ld
