/*
 * Builds CSV text in memory, setting the counts of each row between a shared lead and a shared
 * state field. statisticsCsvFile writes the header once and appends the rows of each snapshot; the
 * snapshot overload hands its fields to the overload that formats them. Header and row loop must
 * keep the same column order: time, port, counts, state.
 */
#include "link/StatisticsCsv.h"

#include "link/MonitoringPanel.h"

#include <QRegularExpression>

namespace ld {

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Doubling the inner quotes keeps them from ending the field: a"b becomes "a""b". The copy is
    // needed because replace edits in place.
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString statisticsCsvHeader()
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList columns{QStringLiteral("时间"), QStringLiteral("端口")};
    // The captions of the counts are cut at blanks, so a caption with a space inside would become
    // two columns and shift the header against the rows.
    columns += DownloadHeader().split(blanks, Qt::SkipEmptyParts);
    columns << QStringLiteral("状态");
    return columns.join(u',') + u'\n';
}

QString statisticsCsvRows(const StatisticsSnapshot &snapshot)
{
    return statisticsCsvRows(isoLocalTime(snapshot.time), snapshot.port, snapshot.rows, snapshot.complete());
}

QString statisticsCsvRows(const QString &time, const QString &port, const QList<StatisticsRow> &rows, bool complete)
{
    const QString lead = csvField(time) + u',' + csvField(port);
    // Each row says whether its download was whole: rows of many downloads
    // are read apart from the rest.
    const QString state = complete ? QStringLiteral("完整") : QStringLiteral("不完整");
    QString out;
    for (const StatisticsRow &row : rows) {
        out += lead;
        for (qint64 value : row.values)
            out += u',' + QString::number(value);
        out += u',' + state + u'\n';
    }
    return out;
}

QByteArray statisticsCsvFile(const QList<StatisticsSnapshot> &downloads)
{
    QString text = statisticsCsvHeader();
    for (const StatisticsSnapshot &snapshot : downloads)
        text += statisticsCsvRows(snapshot);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace ld
