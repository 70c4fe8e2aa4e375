/*
 * Supplies captions and headings that several parts of the tool share, choosing by a flag or
 * column where a state decides. They go through tr() and can be translated, except linkCaption,
 * which is a fixed text.
 */
#include "form/SharedTexts.h"

namespace ld {

QString SharedTexts::errorCaption()
{
    return tr("错误");
}

QString SharedTexts::informationCaption()
{
    return tr("信息提示!");
}

QString SharedTexts::linkCaption()
{
    return QStringLiteral("Information hints");
}

QString SharedTexts::advancedButton(bool advanced)
{
    return advanced ? tr("退出高级设置") : tr("高级设置");
}

QString SharedTexts::portButton(bool portHeld)
{
    return portHeld ? tr("关闭串口") : tr("打开串口");
}

QString SharedTexts::ticketHeading(TicketColumn column)
{
    switch (column) {
    case PowerOnEffect:
        return tr("开机效果");
    case DrawEffect:
        return tr("抽奖效果");
    case WinEffect:
        return tr("中奖效果");
    case Timeout:
        return tr("超时时间");
    case TimeoutEffect:
        return tr("超时效果");
    }
    // Reached only with a value outside the enumeration; the heading is then a null string.
    return {};
}

} // namespace ld
