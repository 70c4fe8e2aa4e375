/*
 * Asks for a path, writes the given bytes there and returns the path. A cancelled dialog and a
 * failed write give the same empty result, but a failure has already been shown in a message by
 * then, so the caller has nothing left to report.
 */
#include "link/StatisticsExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "form/MainForm.h"
#include "form/SharedTexts.h"

namespace ld {

std::optional<QString> exportStatistics(MainForm &form, StatisticsExport kind, const QByteArray &content)
{
    const bool csv = kind == StatisticsExport::Csv;
    FileDialogRequest request;
    request.initialFolder = form.startupDirectory;
    request.filter = csv ? QStringLiteral("CSV (*.csv)|*.csv") : QStringLiteral("PNG (*.png)|*.png");
    request.filterIndex = 1;
    request.fileName = csv ? QStringLiteral("statistics.csv") : QStringLiteral("statistics.png");
    std::optional<QString> path = form.fx.askSaveFileName(request);
    if (!path || path->isEmpty())
        return std::nullopt;
    // Only a name without a suffix is extended: run1 becomes run1.csv, while run.1 stays as it is
    // because its suffix is 1.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += csv ? QStringLiteral(".csv") : QStringLiteral(".png");
    QString reason;
    if (!form.files->replace(*path, content, &reason)) {
        const QString text = QCoreApplication::translate("ld::StatisticsExport", "导出失败!") + u'\n'
            + QDir::toNativeSeparators(*path) + u'\n' + reason;
        form.fx.showMessage({text, SharedTexts::errorCaption(), MessageIcon::Error, false});
        return std::nullopt;
    }
    return path;
}

} // namespace ld
