#include "prize/LaneCount.h"

#include <algorithm>

#include "form/MainForm.h"
#include "form/StrictInt.h"

namespace {

int laneCountText(const MainForm &form)
{
    return strictInt(form.ComboBox_Num.text, form.ComboBox_Num.label);
}

// A typed count is pulled into the list's range and written as the list writes
// it, so that it always names an entry: no operation reads or writes outside the
// arrays, and the stored list position reads back as the same count.
void pullLaneCountIntoRange(MainForm &form)
{
    const int v = std::clamp(laneCountText(form), MinLaneCount, MaxLaneCount);
    const QString normal = QString::number(v);
    if (form.ComboBox_Num.text != normal)
        form.ComboBox_Num.setText(normal);
    form.ComboBox_Num.selectEntryMatchingText();
}

} // namespace

int currentLaneCount(const MainForm &form)
{
    return std::clamp(laneCountText(form), MinLaneCount, MaxLaneCount);
}

void SetupPrizeGrid(MainForm &form, int laneCount)
{
    PrizeGridShape &grid = form.StringGrid1;
    grid.defaultRowHeight = 15;
    grid.rowCount = std::clamp(laneCount, 0, PrizeTable::Entries - 1) + 1;
    grid.columnCount = 4;
    grid.headerRowHeight = 15;
    grid.columnWidths = {60, 70, 80, 80, 0};
    grid.fontPointSize = 8;
    grid.gridLineWidth = 1;
    ++grid.repaints;
}

void ComboBox_NumChange(MainForm &form)
{
    pullLaneCountIntoRange(form);

    if (const auto model = form.model()) {
        const int limit = modelInfo(*model).maxLanes;
        if (laneCountText(form) > limit)
            form.ComboBox_Num.select(limit - 1);
    }

    SetupPrizeGrid(form, laneCountText(form));

    // Each key keeps its lane, normalised ("07" becomes "7"), even above the new count.
    for (ComboBoxState &key : form.remoteKeys) {
        const int lane = strictInt(key.text, key.label);
        key.clear();
        key.setText(QString::number(lane));
    }
    const int k = form.ComboBox_Num.itemIndex + 1;
    for (int i = 1; i <= k; ++i)
        for (ComboBoxState &key : form.remoteKeys)
            key.items.append(QString::number(i));
    for (ComboBoxState &key : form.remoteKeys)
        key.selectEntryMatchingText();
}

void ComboBox12Exit(MainForm &form)
{
    const int v = strictInt(form.ComboBox12.text, form.ComboBox12.label);
    if (v > 65535)
        form.ComboBox12.setText(QStringLiteral("65535"));
    else if (v == 0)
        form.ComboBox12.setText(QStringLiteral("1"));
}

void RemoteKeyChange(MainForm &form, int keyIndex)
{
    form.remoteKeys.at(keyIndex).selectEntryMatchingText();
}
