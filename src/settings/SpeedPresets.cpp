#include "settings/SpeedPresets.h"
#include "form/MainForm.h"

namespace {

// In the order JaShu_Edit, JS_Edit, JSBS_Edit, BCQS_Edit, ZKSD_Edit, ZMSD_Edit, INIT_Edit.
using SpeedPreset = std::array<int, 7>;

void applyPreset(MainForm &form, const SpeedPreset &preset)
{
    const auto fields = form.speedEdits();
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->text = QString::number(preset[i]);
}

} // namespace

void BitBtn13Click(MainForm &form)
{
    applyPreset(form, {100, 100, 1, 3, 100, 100, 700});
}

void BitBtn11Click(MainForm &form)
{
    applyPreset(form, {100, 30, 1, 3, 50, 80, 700});
}

void BitBtn12Click(MainForm &form)
{
    applyPreset(form, {100, 30, 1, 1, 50, 80, 700});
}
