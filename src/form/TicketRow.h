#pragma once
#include "form/Controls.h"

// One mode row "模式n" of the ticket table.
struct TicketRow {
    ComboBoxState open;    // ComboBox_Open n
    ComboBoxState cjjg;    // ComboBoxCJJG n
    ComboBoxState zjjg;    // ComboBox_ZJJG n
    EditState cssj;        // Edit_CSSJ n
    ComboBoxState csxg;    // ComboBox_CSXG n
    ComboBoxState redSum;  // ComboBox_RedSum n
    ComboBoxState redOut;  // ComboBox_RedOut n
    ComboBoxState blueSum; // ComboBox_BlueSum n
    ComboBoxState blueOut; // ComboBox_BlueOut n
    CheckBoxState zj;      // CheckZJ n
};
