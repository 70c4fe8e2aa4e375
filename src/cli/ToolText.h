#pragma once
// The translation context of lamp-draw-ctl's own texts. They are written in
// English; their Chinese is in translations/lamp-draw-ctl_zh_CN.ts.
#include <QCoreApplication>

namespace ld {

class ToolText {
    Q_DECLARE_TR_FUNCTIONS(ld::ToolText)
};

} // namespace ld
