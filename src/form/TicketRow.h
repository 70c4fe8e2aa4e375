#pragma once
#include <array>
#include <utility>

#include "form/Controls.h"

namespace ld {

// One mode row "模式n" of the ticket table.
struct TicketRow {
    ComboBoxState powerOnEffect;
    ComboBoxState drawEffect;
    ComboBoxState winEffect;
    EditState timeoutSeconds;
    ComboBoxState timeoutEffect;
    ComboBoxState redSum;
    ComboBoxState redOut;
    ComboBoxState blueSum;
    ComboBoxState blueOut;
    CheckBoxState append; // "追加"

    // The row's lists under their code names, in the table's column order.
    static const std::array<std::pair<const char *, ComboBoxState TicketRow::*>, 8> &lists()
    {
        static const std::array<std::pair<const char *, ComboBoxState TicketRow::*>, 8> all{{
            {"powerOnEffect", &TicketRow::powerOnEffect},
            {"drawEffect", &TicketRow::drawEffect},
            {"winEffect", &TicketRow::winEffect},
            {"timeoutEffect", &TicketRow::timeoutEffect},
            {"redSum", &TicketRow::redSum},
            {"redOut", &TicketRow::redOut},
            {"blueSum", &TicketRow::blueSum},
            {"blueOut", &TicketRow::blueOut},
        }};
        return all;
    }
};

} // namespace ld
