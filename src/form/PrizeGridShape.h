#pragma once
#include <array>
#include <QRect>

namespace ld {

// The shape of the prize grid as the logic sets it; the shell draws it.
struct PrizeGridShape {
    QRect geometry{4, 58, 315, 509}; // inside the table box; follows its height
    int rowCount = 7;
    int columnCount = 5;
    int defaultRowHeight = 20;
    int headerRowHeight = 20;
    std::array<int, 5> columnWidths{64, 64, 64, 64, 64};
    int fontPointSize = 8;
    int gridLineWidth = 1;
    int repaints = 0; // bumped on every whole-grid repaint request
};

} // namespace ld
