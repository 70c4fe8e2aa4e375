#pragma once
// An LD-100 form whose every field holds a distinct, known value, and the
// frame it encodes to, written from the frame layout tables by hand. The
// frame carries 0xFF bytes (the speed table's last word), which a Telnet
// link must double on the way and undouble at the far end.
#include <QByteArray>

#include "form/MainForm.h"

namespace ld {

// A form whose every field holds a distinct, known value.
inline void setOrdinarySettings(MainForm &form, int model)
{
    form.modelList.select(model);
    form.stepSound.checked = true;
    form.displayOffOrBuzzer.checked = false;
    form.powerOnEffect.select(1);
    form.powerOnSound.checked = true;
    form.drawEffect.select(3);
    form.startSound.checked = false;
    form.winEffect.select(1);
    form.winSound.checked = true;
    form.idleEffect.select(5);
    form.advertSound.checked = false;
    form.timeoutSeconds.text = QStringLiteral("1000");
    form.chaseLight.select(1);
    form.laneCountList.setText(QStringLiteral("40"));
    form.winStyle.select(1);
    form.winProbability.select(1);
    form.powerLossSave.select(0);
    form.startMode.select(1);
    form.stopMode.select(1);
    form.runOption.select(0);
    form.acceleration.text = QStringLiteral("100");
    form.deceleration.text = QStringLiteral("30");
    form.holdRounds.text = QStringLiteral("3");
    form.fastestSpeed.text = QStringLiteral("50");
    form.slowestSpeed.text = QStringLiteral("80");
    form.initialSpeed.text = QStringLiteral("700");
    form.speedStep.text = QStringLiteral("1");
    form.resetTotalList.setText(QStringLiteral("65535"));
    for (int i = 0; i < 12; ++i)
        form.remoteKeys[i].setText(QString::number(i));
    form.remoteKeys[0].setText(QStringLiteral("300"));
}

// Prizes on the first and the last lane sent, and one beyond them.
inline void setLd100GoldenPrizes(MainForm &form)
{
    form.prize.winTotal[1] = 5;
    form.prize.releaseStart[1] = 300;
    form.prize.releaseInterval[1] = 70000;
    form.prize.winTotal[100] = 1;
    form.prize.releaseStart[100] = 2;
    form.prize.releaseInterval[100] = 3;
    form.prize.winTotal[101] = 9; // beyond the lanes sent
}

inline QByteArray ld100GoldenFrame()
{
    return QByteArray::fromHex("01 00 01 01 03 00 01 01 05 00"      // flags and effects
                               "03e8"                               // time-out
                               "01"                                 // chase light
                               "0028"                               // lane count
                               "01 01 00 01 01"                     // YS GL DYS UerType 14
                               "00"                                 // model
                               "0064 001e 0003 0032 0050 02bc 0001" // speeds
                               "ffff"                               // reset total
                               "0005 012c 1170")                    // lane 1: wins, release start, interval
        + QByteArray(588, '\0')                                     // lanes 2 to 99
        + QByteArray::fromHex("0001 0002 0003"                      // lane 100
                              "2c 0102030405060708090a0b");         // remote keys
}

} // namespace ld
