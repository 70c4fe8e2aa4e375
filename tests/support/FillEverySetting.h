/*
 * Puts a recognisable value into the form's settings, so a test that saves, loads or compares them
 * notices one that is lost or swapped. The lane count has to be applied midway, before the remote
 * keys are selected.
 */
#pragma once
#include "prize/LaneCount.h"
#include "form/MainForm.h"

namespace ld {

// Every setting away from its default, and every lane value distinct.
inline void fillEverySetting(MainForm &form)
{
    form.portList.setText(QStringLiteral("COM7"));
    form.modelList.select(3);
    form.powerOnEffect.select(1);
    form.drawEffect.select(2);
    form.winEffect.select(1);
    form.idleEffect.select(4);
    form.chaseLight.select(1);
    form.laneCountList.select(29);
    // Index 29 means 30 lanes. The remote key lists hold one item per lane, and the keys below
    // select indexes up to 22, so the count must be in force first.
    applyLaneCount(form);
    form.winStyle.select(1);
    form.winProbability.select(1);
    form.powerLossSave.select(1);
    form.startMode.select(1);
    form.stopMode.select(1);
    // No selection is a state of its own, and ticket row 10 uses it too for its win effect.
    form.runOption.select(-1);
    const QStringList speeds{"101", "31", "2", "4", "51", "81", "701"}; // JaShu JS JSBS BCQS ZKSD ZMSD INIT
    for (int i = 0; i < 7; ++i)
        form.speedEdits()[i]->text = speeds[i];
    for (int i = 0; i < 12; ++i)
        form.remoteKeys[i].select(2 * i);
    // The leading zero is lost if the text is ever converted to a number and back.
    form.timeoutSeconds.text = QStringLiteral("0999");
    form.resetTotalList.setText(QStringLiteral("65535"));
    form.powerOnSound.checked = true;
    form.startSound.checked = false;
    form.winSound.checked = true;
    form.advertSound.checked = false;
    form.stepSound.checked = true;
    form.displayOffOrBuzzer.checked = false;
    // Covers all 100 lanes, beyond the 30 selected. The three ranges, 3 to 300, -1 to -100 and
    // 100001 to 100100, do not overlap, so swapped columns show as well.
    for (int lane = 1; lane <= 100; ++lane) {
        form.prize.winTotal[lane] = 3 * lane;
        form.prize.releaseStart[lane] = -lane;
        form.prize.releaseInterval[lane] = 100000 + lane;
    }
    for (int n = 1; n <= 10; ++n) {
        TicketRow &row = form.ticket[n - 1];
        row.powerOnEffect.select(n % 2);
        row.drawEffect.select(n % 6);
        row.winEffect.select(n == 10 ? -1 : 0);
        row.timeoutEffect.select(n % 5);
        row.redSum.setText(QString::number(n));
        row.redOut.setText(QString::number(n + 1));
        row.blueSum.setText(QString::number(n + 2));
        row.blueOut.setText(QString::number(n + 3));
        row.timeoutSeconds.text = QString::number(10 * n);
        row.append.checked = n % 2 == 0;
    }
    form.manualDraw.checked = true;
}

} // namespace ld
