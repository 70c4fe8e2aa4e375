#include "settings/StartUp.h"
#include "settings/AdvancedMode.h"
#include "form/MainForm.h"
#include "settings/ModelSwitch.h"
#include "form/StrictInt.h"
#include "files/WorkingState.h"
#include "link/PortControl.h"
#include "prize/LaneCount.h"

namespace ld {

namespace {

void selectStartupEntries(MainForm &form)
{
    form.chaseLight.select(0);
    form.modelList.select(0);
    form.laneCountList.select(39);
    form.powerOnEffect.select(1);
    form.drawEffect.select(1);
    form.winEffect.select(1);
    form.idleEffect.select(0);
    form.winStyle.select(0);
    form.winProbability.select(0);
    form.powerLossSave.select(1);
    form.startMode.select(0);
    form.stopMode.select(0);
}

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

DocumentStatus runStartupSteps(MainForm &form)
{
    refreshPortList(form);

    form.window.setSize({BasicWindowWidth, 526});

    form.monitorPanel.geometry.moveTopLeft({0, 84});
    form.ticketPanel.geometry.moveTopLeft({0, 84});

    form.laneCountList.items = numbers(1, 100);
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

    shapePrizeGrid(form, form.laneCountList.itemIndex);

    const DocumentStatus configRead = loadWorkingState(form);

    applyModel(form);

    if (form.model() == Model::LD12) {
        const auto lanes = parseStrictInt(form.laneCountList.text);
        if (lanes && *lanes > 12)
            form.laneCountList.setText(QStringLiteral("12"));
    }

    applyLaneCount(form);

    enterBasicMode(form);
    return configRead;
}

} // namespace

DocumentStatus startUp(MainForm &form)
{
    // An error in a step is shown and the later steps are skipped; the window
    // opens with what was set up so far.
    DocumentStatus configRead;
    form.runHandler([&] { configRead = runStartupSteps(form); });
    return configRead;
}

void closeWindow(MainForm &form)
{
    saveWorkingState(form);
}

} // namespace ld
