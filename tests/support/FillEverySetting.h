#pragma once
#include "prize/LaneCount.h"
#include "form/MainForm.h"

// Every setting away from its default, and every lane value distinct.
inline void fillEverySetting(MainForm &form)
{
    form.ComboBox5.setText(QStringLiteral("COM7"));
    form.ComboBox_Type.select(3);
    form.ComboBox_Init.select(1);
    form.ComboBox_CJ.select(2);
    form.ComboBox_ZJ.select(1);
    form.ComboBox_XS.select(4);
    form.ComboBox_SD.select(1);
    form.ComboBox_Num.select(29);
    ComboBox_NumChange(form);
    form.ComboBox_YS.select(1);
    form.ComboBox_GL.select(1);
    form.ComboBox_DYS.select(1);
    form.ComboBox_UerType.select(1);
    form.ComboBox14.select(1);
    form.ComboBox1.select(-1);
    const QStringList speeds{"101", "31", "2", "4", "51", "81", "701"}; // JaShu JS JSBS BCQS ZKSD ZMSD INIT
    for (int i = 0; i < 7; ++i)
        form.speedEdits()[i]->text = speeds[i];
    for (int i = 0; i < 12; ++i)
        form.remoteKeys[i].select(2 * i);
    form.Edit_TimeOut.text = QStringLiteral("0999");
    form.ComboBox12.setText(QStringLiteral("65535"));
    form.CheckBox2.checked = true;
    form.CheckBox3.checked = false;
    form.CheckBox4.checked = true;
    form.CheckBox5.checked = false;
    form.CheckBox1.checked = true;
    form.CheckBox6.checked = false;
    for (int lane = 1; lane <= 100; ++lane) {
        form.prize.winTotal[lane] = 3 * lane;
        form.prize.releaseStart[lane] = -lane;
        form.prize.releaseInterval[lane] = 100000 + lane;
    }
    for (int n = 1; n <= 10; ++n) {
        TicketRow &row = form.ticket[n - 1];
        row.open.select(n % 2);
        row.cjjg.select(n % 6);
        row.zjjg.select(n == 10 ? -1 : 0);
        row.csxg.select(n % 5);
        row.redSum.setText(QString::number(n));
        row.redOut.setText(QString::number(n + 1));
        row.blueSum.setText(QString::number(n + 2));
        row.blueOut.setText(QString::number(n + 3));
        row.cssj.text = QString::number(10 * n);
        row.zj.checked = n % 2 == 0;
    }
    form.CheckBox8.checked = true;
}
