#include "link/StatisticsCsv.h"

#include "link/MonitoringPanel.h"

#include <QRegularExpression>

namespace ld {

namespace {

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString statisticsCsvHeader()
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList columns{QStringLiteral("时间"), QStringLiteral("端口")};
    columns += DownloadHeader().split(blanks, Qt::SkipEmptyParts);
    return columns.join(u',') + u'\n';
}

QString statisticsCsvRows(const StatisticsSnapshot &snapshot)
{
    const QString lead = csvField(isoLocalTime(snapshot.time)) + u',' + csvField(snapshot.port);
    QString out;
    for (const StatisticsRow &row : snapshot.rows) {
        out += lead;
        for (qint64 value : row.values)
            out += u',' + QString::number(value);
        out += u'\n';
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
