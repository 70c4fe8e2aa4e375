// The remote keys: three lanes for each of the remote control's four keys.
#include "app/MainWindow.h"
#include "app/PanelRows.h"

#include "prize/LaneCount.h"

namespace ld {

void MainWindow::buildRemoteKeys()
{
    QWidget *box = panel(QStringLiteral("remoteKeyPanel"), m_content);
    for (int key = 0; key < 4; ++key) {
        const int y = 24 + key * 34;
        staticLabel(box, QStringLiteral("Key%1:").arg(key + 1), {8, y, 40, RowHeight});
        for (int i = 0; i < 3; ++i) {
            const int index = key * 3 + i;
            comboBox(box, MainForm::remoteKeyName(index), {48 + i * 50, y, 48, RowHeight});
            m_changeHandlers.insert(MainForm::remoteKeyName(index),
                                    [index](MainForm &form) { remoteKeyChanged(form, index); });
        }
    }
}

} // namespace ld
