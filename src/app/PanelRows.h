#pragma once
// The row grid the main window's panels place their controls on, and the
// caption their two send buttons share.
#include <QCoreApplication>
#include <QString>

namespace ld {

constexpr int RowHeight = 21;
constexpr int RowStep = 22;

inline QString sendCaption()
{
    return QCoreApplication::translate("ld::MainWindow", "发送设置");
}

} // namespace ld
