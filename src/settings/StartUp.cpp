#include "settings/StartUp.h"

#include <algorithm>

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

// Centred on the part of the screen left to windows. A window taller than
// that part (526 high on a 1366 x 768 screen at 150 %) is cut to its height,
// so that its title bar is never above the top; one wider keeps its left edge
// on the screen.
void placeWindowOnScreen(MainForm &form)
{
    const QRect area = form.fx.screenArea();
    if (!area.isEmpty() && form.window.height() > area.height())
        form.window.setHeight(area.height());
    form.window.moveTopLeft({area.left() + std::max(0, (area.width() - form.window.width()) / 2),
                             area.top() + (area.height() - form.window.height()) / 2});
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

    form.window.setSize({BasicWindowWidth, BasicWindowHeight});

    form.monitorPanel.geometry.moveTopLeft({0, 84});
    form.ticketPanel.geometry.moveTopLeft({0, 84});

    form.laneCountList.items = numbers(1, 100);
    for (int lane = 1; lane <= PrizeTable::StoredLanes; ++lane)
        form.prize.releaseInterval[lane] = lane;

    const QStringList ballCounts = numbers(1, 50);
    for (TicketRow &row : form.ticket)
        row.redSum.items = row.redOut.items = row.blueSum.items = row.blueOut.items = ballCounts;

    placeWindowOnScreen(form);

    for (ComboBoxState &key : form.remoteKeys)
        key.setText(QStringLiteral("0"));

    selectStartupEntries(form);

    shapePrizeGrid(form, form.laneCountList.itemIndex);

    const DocumentStatus configRead = loadWorkingState(form);
    replaceUnlistedDefaultPort(form);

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
