#pragma once
#include <functional>
#include <QtGlobal>

namespace ld {

class MainForm;

int nextSimLane(MainForm &form, int laneCount);

struct DrawCycleResult {
    enum Outcome {
        AllDrawn,        // count: draws made (the reset total)
        Failed,          // count: draws completed before the one no lane could take
        NothingToDraw,   // reset total 0 and no lane free of limits: no report
        TotalOutOfRange, // the reset total lies outside 0..65535: refused, nothing drawn
    };
    Outcome outcome;
    qint32 count;
    // AllDrawn without a draw made: the first lane free of limits, which takes
    // every draw; 0 otherwise.
    int laneWithoutLimits{};
};

void simulateDraws(MainForm &form); // "测试概率"
// What simulateDraws does, telling onWin the lane that takes each draw (the
// command-line tool's verbose simulation), and how the cycle ended. The report
// has been shown; a reset total that does not convert throws ConversionError.
DrawCycleResult runDrawSimulation(MainForm &form, const std::function<void(int lane)> &onWin);
void clearPrizeData(MainForm &form); // "清除数据"

// One cycle of draws against the prize table for lanes 1..laneCount (1..100),
// going on with the program-wide lane rotation. onWin sees each winning lane.
DrawCycleResult simulateDrawCycle(MainForm &form, int laneCount, qint32 resetTotal,
                                  const std::function<void(int lane)> &onWin = {});

} // namespace ld
