#include "settings/StartUp.h"
#include "settings/AdvancedMode.h"
#include "form/MainForm.h"
#include "settings/ModelSwitch.h"
#include "form/StrictInt.h"
#include "files/WorkingState.h"
#include "link/PortControl.h"
#include "prize/LaneCount.h"

namespace {

void selectStartupEntries(MainForm &form)
{
    form.ComboBox_SD.select(0);
    form.ComboBox_Type.select(0);
    form.ComboBox_Num.select(39);
    form.ComboBox_Init.select(1);
    form.ComboBox_CJ.select(1);
    form.ComboBox_ZJ.select(1);
    form.ComboBox_XS.select(0);
    form.ComboBox_YS.select(0);
    form.ComboBox_GL.select(0);
    form.ComboBox_DYS.select(1);
    form.ComboBox_UerType.select(0);
    form.ComboBox14.select(0);
}

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

void runStartupSteps(MainForm &form)
{
    RefreshPortList(form);

    form.window.setSize({BasicWindowWidth, 526});

    form.Check.geometry.moveTopLeft({0, 84});
    form.GroupBoxCP.geometry.moveTopLeft({0, 84});

    form.ComboBox_Num.items = numbers(1, 100);
    for (int lane = 1; lane <= PrizeTable::StoredLanes; ++lane)
        form.prize.releaseInterval[lane] = lane;

    const QStringList ballCounts = numbers(1, 50);
    for (TicketRow &row : form.ticket)
        row.redSum.items = row.redOut.items = row.blueSum.items = row.blueOut.items = ballCounts;

    const QSize screen = form.fx.screenSize();
    form.window.moveTopLeft({(screen.width() - form.window.width()) / 2, (screen.height() - form.window.height()) / 2});

    for (ComboBoxState &key : form.remoteKeys)
        key.setText(QStringLiteral("0"));

    selectStartupEntries(form);

    SetupPrizeGrid(form, form.ComboBox_Num.itemIndex);

    LoadWorkingState(form);

    ComboBox_TypeChange(form);

    if (form.model() == Model::LD12) {
        const auto lanes = parseStrictInt(form.ComboBox_Num.text);
        if (lanes && *lanes > 12)
            form.ComboBox_Num.setText(QStringLiteral("12"));
    }

    ComboBox_NumChange(form);

    EnterBasicMode(form);
}

} // namespace

void FormCreate(MainForm &form)
{
    // An error in a step is shown and the later steps are skipped; the window
    // opens with what was set up so far.
    form.runHandler([&] { runStartupSteps(form); });
}

void FormClose(MainForm &form)
{
    SaveWorkingState(form);
}
