#pragma once
// Settings that encode without error, for tests of what happens to the frame
// after encoding: every choice on its first entry, every flag clear, every
// number 0 except a few marks that show where the frame's parts begin.
#include "form/MainForm.h"

namespace ld {

inline void setPlainSettings(MainForm &form, int model)
{
    form.modelList.select(model);
    for (ComboBoxState *choice :
         {&form.powerOnEffect, &form.drawEffect, &form.winEffect, &form.idleEffect, &form.chaseLight, &form.winStyle,
          &form.winProbability, &form.powerLossSave, &form.startMode, &form.stopMode, &form.runOption})
        choice->select(0);
    form.timeoutSeconds.text = QStringLiteral("20");
    form.laneCountList.setText(QStringLiteral("12"));
    for (EditState *speed : form.speedEdits())
        speed->text = QStringLiteral("0");
    form.resetTotalList.setText(QStringLiteral("65535"));
    form.prize = PrizeTable{};
    form.prize.winTotal[1] = 1000;
    form.prize.releaseInterval[12] = 12;
    for (ComboBoxState &key : form.remoteKeys)
        key.setText(QStringLiteral("0"));
    form.remoteKeys[11].setText(QStringLiteral("7"));
}

inline void setTicketSettings(MainForm &form, int model)
{
    form.modelList.select(model);
    for (TicketRow &row : form.ticket) {
        row.timeoutSeconds.text = QStringLiteral("20");
        for (ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
            count->setText(QStringLiteral("1"));
    }
    for (EditState *speed : form.speedEdits())
        speed->text = QStringLiteral("1");
}

// Either of the above, by model.
inline void setSettingsFor(MainForm &form, int model)
{
    if (model == 4 || model == 5)
        setTicketSettings(form, model);
    else
        setPlainSettings(form, model);
}

} // namespace ld
