/*
 * Writes one of three speed presets into the form's speed edits as text, matched by position.
 */
#include "settings/SpeedPresets.h"
#include "form/MainForm.h"

namespace ld {

namespace {

// In the order of MainForm::speedEdits().
using SpeedPreset = std::array<int, 7>;

void applyPreset(MainForm &form, const SpeedPreset &preset)
{
    const auto fields = form.speedEdits();
    // The loop is bounded by the edits, not the preset, so speedEdits() must not hold more than
    // seven.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->text = QString::number(preset[i]);
}

} // namespace

void applySlowSpeeds(MainForm &form)
{
    applyPreset(form, {100, 100, 1, 3, 100, 100, 700});
}

void applyDefaultSpeeds(MainForm &form)
{
    applyPreset(form, MainForm::DefaultSpeeds);
}

void applyFastSpeeds(MainForm &form)
{
    applyPreset(form, {100, 30, 1, 1, 50, 80, 700});
}

} // namespace ld
