#include "prize/DrawSimulation.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

#include "prize/LaneCount.h"
#include "form/MainForm.h"
#include "form/StrictInt.h"
#include "form/SharedTexts.h"
#include "prize/PrizeTableEdits.h"

namespace ld {

namespace {

// A draw that finds no lane in a full rotation finds none at all; 110 tries
// cover a rotation for every lane count of the list.
constexpr int MaxTriesPerDraw = 110;
// Gap counter of a lane that has not won yet.
constexpr int NeverWon = 60000;

void report(MainForm &form, const QString &text)
{
    form.statusLine.caption = text;
    form.fx.showMessage({text, QString(), MessageIcon::None, false});
}

bool hasNoLimit(const PrizeTable &table, int lane)
{
    return table.winTotal[lane] == 0 && table.releaseStart[lane] == 0 && table.releaseInterval[lane] == 0;
}

} // namespace

int nextSimLane(MainForm &form, int laneCount)
{
    ++form.simLaneCursor;
    if (form.simLaneCursor > laneCount)
        form.simLaneCursor = 1;
    return form.simLaneCursor;
}

DrawCycleResult simulateDrawCycle(MainForm &form, int laneCount, qint32 resetTotal,
                                  const std::function<void(int lane)> &onWin)
{
    const int n = std::clamp(laneCount, MinLaneCount, MaxLaneCount);
    const PrizeTable &table = form.prize;

    for (int lane = 1; lane <= n; ++lane)
        if (hasNoLimit(table, lane))
            return {DrawCycleResult::AllDrawn, resetTotal, lane};
    if (resetTotal <= 0)
        return {DrawCycleResult::NothingToDraw, 0};

    std::array<int, MaxLaneCount + 1> wins{};
    std::array<int, MaxLaneCount + 1> gaps{};
    gaps.fill(NeverWon);
    qint32 remaining = resetTotal;
    qint32 done = 0;

    const auto eligible = [&](int lane) {
        return (table.releaseStart[lane] == 0 || done >= table.releaseStart[lane])
            && (table.winTotal[lane] == 0 || wins[lane] < table.winTotal[lane])
            && (table.releaseInterval[lane] == 0 || gaps[lane] > table.releaseInterval[lane]);
    };

    while (remaining != 0) {
        int tries = 0;
        bool won = false;
        while (!won) {
            const int lane = nextSimLane(form, n);
            ++tries;
            if (eligible(lane)) {
                won = true;
                ++wins[lane];
                for (int other = 1; other <= n; ++other)
                    ++gaps[other];
                gaps[lane] = 0;
                if (onWin)
                    onWin(lane);
            }
            if (tries > MaxTriesPerDraw)
                return {DrawCycleResult::Failed, done};
        }
        --remaining;
        ++done;
    }
    return {DrawCycleResult::AllDrawn, done};
}

void simulateDraws(MainForm &form)
{
    runDrawSimulation(form, {});
}

DrawCycleResult runDrawSimulation(MainForm &form, const std::function<void(int lane)> &onWin)
{
    const int n = currentLaneCount(form); // within 1..100, so within the arrays
    const qint32 total = strictInt(form.resetTotalList.text, form.resetTotalList.label);
    // A total from a file skips the field's normalisation. Counting a negative
    // one down would never end, and one far above a cycle would keep the window
    // busy for minutes.
    if (total < 0 || total > MaxResetTotal) {
        form.showError(
            QCoreApplication::translate("ld::DrawSimulation", "“%1”的值 '%2' 不在 0 到 %3 之间，无法模拟抽奖。")
                .arg(form.resetTotalList.label, form.resetTotalList.text)
                .arg(MaxResetTotal));
        return {DrawCycleResult::TotalOutOfRange, 0};
    }
    const DrawCycleResult result = simulateDrawCycle(form, n, total, onWin);
    switch (result.outcome) {
    case DrawCycleResult::AllDrawn:
        report(form,
               QCoreApplication::translate("ld::DrawSimulation", "OK！共模拟次数：") + QString::number(result.count));
        break;
    case DrawCycleResult::Failed:
        report(form,
               QCoreApplication::translate("ld::DrawSimulation", "模拟抽奖报错! 共抽次数：")
                   + QString::number(result.count));
        break;
    case DrawCycleResult::NothingToDraw:
    case DrawCycleResult::TotalOutOfRange:
        break;
    }
    return result;
}

void clearPrizeData(MainForm &form)
{
    // It sits beside "测试概率": a slip of the mouse would wipe every lane.
    if (!form.fx.confirm({QCoreApplication::translate(
                              "ld::DrawSimulation", "清除数据：把每一路的中奖总数、放奖起始数和最小放奖间隔都设为 0？"),
                          SharedTexts::informationCaption(), MessageIcon::None, false}))
        return;
    QList<PrizeCellValue> zeros;
    for (int column = 1; column <= 3; ++column)
        for (int lane = 1; lane < PrizeTable::Entries; ++lane)
            zeros << PrizeCellValue{column, lane, 0};
    changePrizeCells(form, zeros);
    ++form.prizeGrid.repaints;
}

} // namespace ld
