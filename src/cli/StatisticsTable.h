#pragma once
// The controller's statistics text as rows of whole numbers under the column
// names of the header the window writes above it.
#include <QList>
#include <QString>
#include <QStringList>

namespace ld {

struct StatisticsTable {
    QStringList columns;     // from the window's header
    QList<QStringList> rows; // every line whose fields are all whole numbers, one per column
    int unreadableLines = 0; // lines with text that are not such a row

    // text: what arrived after the header.
    static StatisticsTable read(const QString &text);
    QString csv(bool withHeader) const;
};

} // namespace ld
