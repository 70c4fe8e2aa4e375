/*
 * Builds the message box requests and the status line text that report on settings files; nothing
 * is shown here, the caller passes the result on. The failure builders share one helper for
 * headline, path and reason, and differ in headline, caption and icon.
 */
#include "files/FileMessages.h"

#include <QCoreApplication>

#include "form/SharedTexts.h"

#include <QDir>
#include <QFileInfo>

namespace ld {

namespace {

QString withDetail(const QString &headline, const QString &path, const QString &reason)
{
    return headline + u'\n' + QDir::toNativeSeparators(path) + u'\n' + reason;
}

} // namespace

MessageBoxRequest readFailureMessage(const QString &path, const QString &reason)
{
    return {withDetail(QCoreApplication::translate("ld::FileMessages", "读取配置文件config.ini失败!"), path, reason),
            SharedTexts::informationCaption(), MessageIcon::Information, true};
}

MessageBoxRequest writeFailureMessage(const QString &path, const QString &reason)
{
    return {withDetail(QCoreApplication::translate("ld::FileMessages", "写入配置文件config.ini失败!"), path, reason),
            QString(), MessageIcon::None, false};
}

MessageBoxRequest offlineFileWriteFailureMessage(const QString &path, const QString &reason)
{
    return {withDetail(QCoreApplication::translate("ld::FileMessages", "写入文件失败!"), path, reason),
            SharedTexts::errorCaption(), MessageIcon::Error, false};
}

// `kept` must hold at least one entry, as constFirst() needs one; openDocument checks that before
// calling.
QString keptValuesText(const QString &path, const QList<KeptValue> &kept)
{
    // One line's room: the first value, and how many more there are.
    const KeptValue &k = kept.constFirst();
    // One arg() call fills all three places in a single pass, so a "%1" inside a value stays
    // literal.
    QString text = QFileInfo(path).fileName() + QCoreApplication::translate("ld::FileMessages", "：")
        + QCoreApplication::translate("ld::FileMessages", "%1 的值 %2 不在列表中，仍为 %3").arg(k.key, k.value, k.kept);
    // The first entry is already named: three entries give 2 here.
    if (kept.size() > 1)
        text += QCoreApplication::translate("ld::FileMessages", "（另有 %1 项）").arg(kept.size() - 1);
    return text;
}

MessageBoxRequest writeSuccessMessage()
{
    return {QCoreApplication::translate("ld::FileMessages", "写入文件成功!"), QString(), MessageIcon::None, false};
}

} // namespace ld
