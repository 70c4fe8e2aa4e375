/*
 * Asks the operator before half-loaded settings are sent or written, working from the record in
 * form.halfRead; without a record nothing is asked.
 */
#include "form/HalfReadSettings.h"

#include <QCoreApplication>
#include <QDir>

#include "form/MainForm.h"
#include "form/SharedTexts.h"

namespace ld {

bool confirmHalfReadSettings(MainForm &form, SettingsUse use)
{
    if (!form.halfRead)
        return true;
    const HalfReadSettings &h = *form.halfRead;
    const QString question = use == SettingsUse::Upload
        ? QCoreApplication::translate("ld::HalfReadSettings", "仍按窗口现在显示的设置发送吗？")
        : QCoreApplication::translate("ld::HalfReadSettings", "仍按窗口现在显示的设置保存脱机设置文件吗？");
    // One arg() call fills all four places, so a file name containing "%2" is shown unchanged.
    const QString text = QCoreApplication::translate("ld::HalfReadSettings",
                                                     "设置文件 %1 没有读完：%2 的值未能转换（%3）。\n"
                                                     "它后面的设置不是文件里的值，而是读取前窗口里的值。\n\n%4")
                             .arg(QDir::toNativeSeparators(h.file), h.key, h.reason, question);
    if (!form.fx.confirm({text, SharedTexts::informationCaption(), MessageIcon::None, false}))
        return false;
    // Yes drops the record, so later uses of either kind pass unasked; no keeps it and the next
    // attempt asks again. h refers into this record and must not be used afterwards.
    form.halfRead.reset();
    return true;
}

} // namespace ld
