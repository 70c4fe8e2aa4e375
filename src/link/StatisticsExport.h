#pragma once
// "导出CSV" and "导出图片": the usual save dialog, then the file written whole
// through the form's file store. A failed write names the file and the reason
// and leaves no partial file.
#include <optional>
#include <QByteArray>
#include <QString>

namespace ld {

class MainForm;

enum class StatisticsExport {
    Csv,
    Picture
};

// The path written; none when the operator cancelled or the write failed.
std::optional<QString> exportStatistics(MainForm &form, StatisticsExport kind, const QByteArray &content);

} // namespace ld
