// The ticket table: ten modes of ticket settings and their sound notes.
#include "app/MainWindow.h"
#include "app/PanelRows.h"

#include <QCheckBox>
#include <QLabel>

#include "form/SharedTexts.h"
#include "files/SettingsCommands.h"
#include "link/UploadExchange.h"

namespace ld {

// Builds the ticket panel from the top down: a heading row, ten mode rows, the sound file notes,
// the manual draw box and the send, open and save buttons. Each row's control names come from
// ticketControlName() with the mode number, which ties the widgets to the form. The vertical
// positions are derived from firstRowY and RowStep, so a change to either moves the notes and
// buttons along with the rows.
void MainWindow::buildTicketTable()
{
    QWidget *box = panel(QStringLiteral("ticketPanel"), m_content);
    anchorBottom(box, m_form->ticketPanel.geometry.height());

    // Columns: mode label, then the row's fields; the blue-ball columns and the
    // append flag sit in blueBallGroup at the right.
    const int headerY = 16, firstRowY = 36;
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::PowerOnEffect), {50, headerY, 84, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::DrawEffect), {138, headerY, 84, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::WinEffect), {226, headerY, 60, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::Timeout), {290, headerY, 60, 18});
    staticLabel(box, SharedTexts::ticketHeading(SharedTexts::TimeoutEffect), {352, headerY, 84, 18});
    staticLabel(box, tr("红球总数/出奖数"), {440, headerY, 100, 18});

    QWidget *blue = panel(QStringLiteral("blueBallGroup"), box);
    // The group's children are placed relative to its own top, which lies 4 below the panel's. Its
    // rows therefore use y - 4 to line up with the red fields of the same mode.
    blue->setGeometry(540, 4, 122, 320);
    staticLabel(blue, tr("蓝球总数/出奖数"), {2, headerY - 4, 94, 18});
    staticLabel(blue, tr("追加"), {96, headerY - 4, 26, 18});

    // Modes count from 1, since n goes into both the caption and the control names. Mode 1 sits at
    // 36 and mode 10 at 36 + 9 * 22 = 234.
    for (int n = 1; n <= 10; ++n) {
        const int y = firstRowY + (n - 1) * RowStep;
        const QString s = QString::number(n);
        staticLabel(box, tr("模式") + s, {6, y, 42, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "powerOnEffect"), {50, y, 84, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "drawEffect"), {138, y, 84, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "winEffect"), {226, y, 60, RowHeight});
        lineEdit(box, MainForm::ticketControlName(n, "timeoutSeconds"), {290, y, 40, RowHeight});
        staticLabel(box, tr("秒"), {332, y, 16, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "timeoutEffect"), {352, y, 84, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "redSum"), {440, y, 46, RowHeight});
        comboBox(box, MainForm::ticketControlName(n, "redOut"), {488, y, 46, RowHeight});
        comboBox(blue, MainForm::ticketControlName(n, "blueSum"), {2, y - 4, 46, RowHeight});
        comboBox(blue, MainForm::ticketControlName(n, "blueOut"), {50, y - 4, 46, RowHeight});
        // The box is 20 wide and has no caption of its own, so the accessible name tells a screen
        // reader which mode it belongs to.
        QCheckBox *append = checkBox(blue, MainForm::ticketControlName(n, "append"), {100, y - 4, 20, RowHeight});
        append->setAccessibleName(tr("模式%1 追加").arg(n));
    }
    // 36 + 10 * 22 = 256, just below the tenth row.
    const int notesY = firstRowY + 10 * RowStep;
    staticLabel(blue, QStringLiteral("230.mp3  231.mp3"), {2, notesY - 2, 118, 18});
    staticLabel(blue, QStringLiteral("232.mp3  233.mp3"), {2, notesY + 16, 118, 18});
    staticLabel(blue, QStringLiteral("220.mp3"), {2, notesY + 34, 118, 18});

    QWidget *scratch = panel(QStringLiteral("winSoundNotes"), box);
    // The same rectangle as blueBallGroup's: the two overlap completely, so they can't both be
    // readable at once. The visibility of neither is set in this method.
    scratch->setGeometry(540, 4, 122, 320);
    const QStringList notes{tr("中奖音频：放01/目录内"), QStringLiteral("001.mp3"), QStringLiteral("002.mp3"),
                            QStringLiteral("003.mp3"),   QStringLiteral("xxx.mp3"), tr("结束音频：211.mp3")};
    for (int i = 0; i < notes.size(); ++i) {
        // The first note gets 38 for two wrapped lines, so the later ones skip a step: note 0 is
        // at 14, note 1 at 14 + 2 * 20 = 54 and note 5 at 134.
        QLabel *note = staticLabel(scratch, notes.at(i), {4, 14 + (i ? i + 1 : 0) * 20, 116, i ? 18 : 38});
        note->setWordWrap(true);
    }

    staticLabel(box, tr("抽奖音频文件： 放01 目录内"), {6, notesY + 2, 200, 18});
    staticLabel(box, tr("音频文件："), {210, notesY + 2, 70, 18});
    staticLabel(box, QStringLiteral("200.mp3"), {280, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("201.mp3"), {340, notesY + 2, 60, 18});
    staticLabel(box, QStringLiteral("202.mp3"), {400, notesY + 2, 60, 18});
    staticLabel(box, tr("超时音频：放02/目录内，循环播放所有mp3"), {6, notesY + 22, 300, 18});
    staticLabel(box, m_form->timeoutSoundNote.caption, {310, notesY + 22, 60, 18}, QStringLiteral("timeoutSoundNote"));

    checkBox(box, QStringLiteral("manualDraw"), {6, notesY + 46, 652, RowHeight});
    // 256 + 72 = 328, below the bottom edge of the two groups at the right, 4 + 320 = 324.
    const int buttonsY = notesY + 72;
    button(box, QStringLiteral("sendTicketSettingsButton"), sendCaption(), {6, buttonsY, 140, 26}, startUpload);
    button(box, QStringLiteral("loadTicketSettingsButton"), tr("打开设置文件"), {152, buttonsY, 140, 26},
           loadTicketSettings);
    button(box, QStringLiteral("saveTicketSettingsButton"), tr("保存设置文件"), {298, buttonsY, 140, 26},
           saveTicketSettings);
}

} // namespace ld
