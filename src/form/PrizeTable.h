#pragma once
#include <array>
#include <QtGlobal>

namespace ld {

// The three per-lane arrays, indexed by lane number. Entry 0 belongs to the
// grid's header row and never carries data; lanes 1..100 are stored and sent,
// lanes up to 200 have room.
struct PrizeTable {
    static constexpr int Entries = 201;
    static constexpr int StoredLanes = 100;
    using Array = std::array<qint32, Entries>;

    Array winTotal{};        // grid column 1
    Array releaseStart{};    // grid column 2
    Array releaseInterval{}; // grid column 3

    // Grid column 1..3 to its array.
    Array &column(int c);
    const Array &column(int c) const;
};

} // namespace ld
