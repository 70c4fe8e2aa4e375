// The speed panel: the seven speeds, the last reply and the presets.
#include "app/MainWindow.h"
#include "app/HelpWindow.h"
#include "app/PanelRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "settings/HelpButtons.h"
#include "settings/SpeedPresets.h"

namespace ld {

// Builds one row for each name in speedEditNames(): caption, edit box and unit, the caption coming
// from the form's edit of the same name. Below the rows sit the last reply's text, three preset
// buttons and a help button.
void MainWindow::buildSpeedPanel()
{
    QWidget *box = panel(QStringLiteral("speedPanel"), m_content);
    const QStringList &names = MainForm::speedEditNames();
    // Paired with the names by index: reordering or adding names needs the same change here, as
    // units.at(i) has to exist for each.
    const QStringList units{QStringLiteral("ms"), QStringLiteral("ms"), tr("步"), tr("圈"), QStringLiteral("ms"),
                            QStringLiteral("ms"), QStringLiteral("ms")};
    for (int i = 0; i < names.size(); ++i) {
        // The seventh row starts at 18 + 6 * 22 = 150 and is 21 high, so it clears the reply text
        // at 188.
        const int y = 18 + i * RowStep;
        QLabel *label = staticLabel(box, m_form->edit(names.at(i))->label, {8, y, 72, RowHeight});
        label->setBuddy(lineEdit(box, names.at(i), {82, y, 80, RowHeight}));
        staticLabel(box, units.at(i), {166, y, 30, RowHeight});
    }
    QLabel *hex = staticLabel(box, m_form->lastReplyHex.caption, {8, 188, 186, 34}, QStringLiteral("lastReplyHex"));
    hex->setWordWrap(true);
    hex->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    button(box, QStringLiteral("slowSpeedButton"), tr("慢速"), {8, 226, 58, 26}, applySlowSpeeds);
    button(box, QStringLiteral("defaultSpeedButton"), tr("恢复默认"), {70, 226, 64, 26}, applyDefaultSpeeds);
    button(box, QStringLiteral("fastSpeedButton"), tr("快速"), {138, 226, 56, 26}, applyFastSpeeds);
    QPushButton *help
        = button(box, QStringLiteral("speedHelpButton"), HelpWindow::title(), {8, 258, 90, 26}, showSpeedHelp);
    help->setStyleSheet(QStringLiteral("color: red;"));
}

} // namespace ld
