#include "prize/LaneCount.h"

#include <algorithm>

#include "form/MainForm.h"
#include "form/StrictInt.h"

namespace ld {

namespace {

int laneCountText(const MainForm &form)
{
    return strictInt(form.laneCountList.text, form.laneCountList.label);
}

// A typed count is pulled into the list's range and written as the list writes
// it, so that it always names an entry: no operation reads or writes outside the
// arrays, and the stored list position reads back as the same count.
void pullLaneCountIntoRange(MainForm &form)
{
    const int v = std::clamp(laneCountText(form), MinLaneCount, MaxLaneCount);
    const QString normal = QString::number(v);
    if (form.laneCountList.text != normal)
        form.laneCountList.setText(normal);
    form.laneCountList.selectEntryMatchingText();
}

} // namespace

int currentLaneCount(const MainForm &form)
{
    return std::clamp(laneCountText(form), MinLaneCount, MaxLaneCount);
}

void shapePrizeGrid(MainForm &form, int laneCount)
{
    PrizeGridShape &grid = form.prizeGrid;
    grid.defaultRowHeight = 15;
    grid.rowCount = std::clamp(laneCount, 0, PrizeTable::Entries - 1) + 1;
    grid.columnCount = 4;
    grid.headerRowHeight = 15;
    grid.columnWidths = {60, 70, 80, 80, 0};
    grid.fontPointSize = 8;
    grid.gridLineWidth = 1;
    ++grid.repaints;
}

void applyLaneCount(MainForm &form)
{
    pullLaneCountIntoRange(form);

    if (const auto model = form.model()) {
        const int limit = modelInfo(*model).maxLanes;
        if (laneCountText(form) > limit)
            form.laneCountList.select(limit - 1);
    }

    shapePrizeGrid(form, laneCountText(form));

    // Each key keeps its lane, normalised ("07" becomes "7"), even above the new count.
    for (ComboBoxState &key : form.remoteKeys) {
        const int lane = strictInt(key.text, key.label);
        key.clear();
        key.setText(QString::number(lane));
    }
    const int k = form.laneCountList.itemIndex + 1;
    for (int i = 1; i <= k; ++i)
        for (ComboBoxState &key : form.remoteKeys)
            key.items.append(QString::number(i));
    for (ComboBoxState &key : form.remoteKeys)
        key.selectEntryMatchingText();
}

void normaliseResetTotal(MainForm &form)
{
    const int v = strictInt(form.resetTotalList.text, form.resetTotalList.label);
    if (v > MaxResetTotal)
        form.resetTotalList.setText(QString::number(MaxResetTotal));
    else if (v == 0)
        form.resetTotalList.setText(QStringLiteral("1"));
}

void remoteKeyChanged(MainForm &form, int keyIndex)
{
    form.remoteKeys.at(keyIndex).selectEntryMatchingText();
}

} // namespace ld
