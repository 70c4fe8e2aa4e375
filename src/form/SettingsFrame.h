#pragma once
#include <array>
#include <QtGlobal>

namespace ld {

// The frame store: integer elements of which only the low byte leaves the
// program, so element index and byte offset are the same thing.
struct SettingsFrame {
    static constexpr int Capacity = 3000;
    std::array<qint32, Capacity> elements{};
    int lastIndex = -1; // FrameLastIndex: index of the last element of the latest encoding
};

} // namespace ld
