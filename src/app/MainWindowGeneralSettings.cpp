// The general settings panel: one row per setting, then the commands.
#include "app/MainWindow.h"
#include "app/HelpWindow.h"
#include "app/PanelRows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/OfflineFile.h"
#include "files/SettingsCommands.h"
#include "link/UploadExchange.h"
#include "prize/DrawSimulation.h"
#include "settings/HelpButtons.h"

namespace ld {

namespace {

// generalPanel, one row per setting: its label and list (or field) at the left,
// the flag or buttons that belong to the row at the right.
struct SettingRow {
    int row;
    const char *setting; // list or field; null for a row with a flag only
    const char *flag;    // check box beside it, if any
};
const SettingRow GeneralSettingRows[] = {
    {0, "powerOnEffect", "powerOnSound"},
    {1, "drawEffect", "startSound"},
    {2, nullptr, "stepSound"},
    {3, "winEffect", "winSound"},
    {4, "idleEffect", "advertSound"},
    {5, "timeoutSeconds", nullptr},
    {6, "chaseLight", nullptr},
    {7, "runOption", nullptr},
    {8, "laneCountList", "displayOffOrBuzzer"},
    {9, "winStyle", nullptr},
    {10, "winProbability", nullptr},
    {11, "powerLossSave", nullptr},
    {12, "startMode", nullptr},
    {13, "stopMode", nullptr},
};
constexpr int GeneralFirstRowY = 18;
constexpr QRect settingLabelAt(int y)
{
    return {6, y, 64, RowHeight};
}
constexpr QRect settingControlAt(int y)
{
    return {70, y, 80, RowHeight};
}
constexpr QRect settingFlagAt(int y)
{
    return {154, y, 182, RowHeight};
}

} // namespace

void MainWindow::buildGeneralSettings()
{
    QWidget *box = panel(QStringLiteral("generalPanel"), m_content);
    anchorBottom(box, m_form->generalPanel.geometry.height());

    const auto rowY = [](int r) { return GeneralFirstRowY + r * RowStep; };
    // The buttons that share a row, created right after it so that the tab
    // order follows the rows.
    const auto rowButtons = [&](int r) {
        const int y = rowY(r) - 1;
        if (r == 10) {
            button(box, QStringLiteral("simulateButton"), tr("测试概率"), {154, y, 88, 24}, simulateDraws);
            button(box, QStringLiteral("clearDataButton"), tr("清除数据"), {246, y, 88, 24}, clearPrizeData);
        } else if (r == 12) {
            QPushButton *help = button(box, QStringLiteral("generalHelpButton"), HelpWindow::title(), {154, y, 88, 24},
                                       showGeneralSettingsHelp);
            help->setStyleSheet(QStringLiteral("color: red;"));
        }
    };
    for (const SettingRow &row : GeneralSettingRows) {
        const int y = rowY(row.row);
        if (row.setting) {
            const QString name = QString::fromLatin1(row.setting);
            const bool isEdit = m_form->edit(name) != nullptr;
            const QString text = isEdit ? m_form->edit(name)->label : m_form->comboBox(name)->label;
            QLabel *label = staticLabel(box, text, settingLabelAt(y), QStringLiteral("LabelFor_") + name);
            QWidget *control = isEdit ? static_cast<QWidget *>(lineEdit(box, name, settingControlAt(y)))
                                      : static_cast<QWidget *>(comboBox(box, name, settingControlAt(y)));
            label->setBuddy(control);
        }
        if (row.flag)
            checkBox(box, QString::fromLatin1(row.flag), settingFlagAt(y));
        rowButtons(row.row);
    }
    staticLabel(box, QStringLiteral("s"), {154, rowY(5), 12, RowHeight});
    // Two row labels are controls of their own: the logic enables them with their list.
    for (const auto &[list, label] :
         {std::pair{"LabelFor_chaseLight", "chaseLightLabel"}, std::pair{"LabelFor_runOption", "runOptionLabel"}}) {
        QLabel *w = findChild<QLabel *>(QLatin1String(list));
        w->setObjectName(QLatin1String(label));
        m_widgets.insert(QLatin1String(label), w);
    }
    const int commandsY = rowY(14) + 2;
    button(box, QStringLiteral("offlineFileButton"), tr("保存脱机设置文件"), {6, commandsY, 144, 26}, writeOfflineFile);
    button(box, QStringLiteral("sendSettingsButton"), sendCaption(), {154, commandsY, 180, 26}, startUpload);
    button(box, QStringLiteral("saveSettingsButton"), tr("保存设置"), {6, commandsY + 30, 144, 26}, saveSettings);
    button(box, QStringLiteral("loadSettingsButton"), tr("调取设置"), {154, commandsY + 30, 180, 26}, loadSettings);

    QPushButton *help2
        = button(box, QStringLiteral("prizeHelpButton"), HelpWindow::title(), {585, 1, 74, 21}, showPrizeTableHelp);
    help2->setStyleSheet(QStringLiteral("color: red;"));
}

} // namespace ld
