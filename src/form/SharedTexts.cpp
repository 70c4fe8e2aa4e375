#include "form/SharedTexts.h"

namespace ld {

QString SharedTexts::errorCaption()
{
    return QStringLiteral("错误");
}

QString SharedTexts::informationCaption()
{
    return QStringLiteral("信息提示!");
}

QString SharedTexts::linkCaption()
{
    return QStringLiteral("Information hints");
}

QString SharedTexts::advancedButton(bool advanced)
{
    return advanced ? QStringLiteral("退出高级设置") : QStringLiteral("高级设置");
}

QString SharedTexts::portButton(bool portHeld)
{
    return portHeld ? QStringLiteral("关闭串口") : QStringLiteral("打开串口");
}

QString SharedTexts::ticketHeading(TicketColumn column)
{
    switch (column) {
    case PowerOnEffect:
        return QStringLiteral("开机效果");
    case DrawEffect:
        return QStringLiteral("抽奖效果");
    case WinEffect:
        return QStringLiteral("中奖效果");
    case Timeout:
        return QStringLiteral("超时时间");
    case TimeoutEffect:
        return QStringLiteral("超时效果");
    }
    return {};
}

} // namespace ld
