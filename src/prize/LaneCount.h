#pragma once

namespace ld {

class MainForm;

// Lane counts the arrays have room for; a typed count outside is pulled in.
constexpr int MinLaneCount = 1;
constexpr int MaxLaneCount = 100;

void shapePrizeGrid(MainForm &form, int laneCount);
// Brings the model's lane limit, the grid's shape and the remote-key lists in
// line with the lane count.
void applyLaneCount(MainForm &form);
// The operator typed into remote-key list 0..11: a text naming an entry is
// stored as that entry, so that it reads back.
void remoteKeyChanged(MainForm &form, int keyIndex);
// The most draws one cycle holds: the reset total travels as two bytes.
constexpr int MaxResetTotal = 65535;
// Reset total normalisation when the focus leaves resetTotalList.
void normaliseResetTotal(MainForm &form);
// The lane count as a whole number, within the arrays' room.
int currentLaneCount(const MainForm &form);

} // namespace ld
