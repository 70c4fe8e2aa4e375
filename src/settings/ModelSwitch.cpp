/*
 * Adapts the form's panels, options and captions to the selected model, and its prize controls to
 * the chosen win probability and win style. applyModel first sets the general layout, lets the
 * model's case change it, and finishes with applyLaneCount. The ticket models swap in another
 * panel instead and leave the general options as the previous model set them.
 */
#include "settings/ModelSwitch.h"
#include "form/MainForm.h"
#include "form/Model.h"
#include "form/StrictInt.h"
#include "prize/LaneCount.h"

namespace ld {

namespace {

void enableSoundFlags(MainForm &form, bool enabled)
{
    for (CheckBoxState *flag : {&form.powerOnSound, &form.startSound, &form.stepSound, &form.winSound,
                                &form.advertSound, &form.displayOffOrBuzzer})
        flag->enabled = enabled;
}

// displayOffOrBuzzer has its own caption per model; only the five sound captions come
// from the set here.
void applySoundCaptions(MainForm &form, const ModelCaptions &set)
{
    form.advertSound.caption = set.advertSound;
    form.winSound.caption = set.winSound;
    form.stepSound.caption = set.stepSound;
    form.startSound.caption = set.startSound;
    form.powerOnSound.caption = set.powerOnSound;
}

void disableRunOption(MainForm &form)
{
    form.runOptionLabel.enabled = false;
    form.runOption.enabled = false;
}

void enableChaseLight(MainForm &form, bool enabled)
{
    form.chaseLightLabel.enabled = enabled;
    form.chaseLight.enabled = enabled;
}

// The flag tells the two ticket models apart: true shows the blue balls and the timeout note,
// false shows the win sound notes instead.
void showTicketTable(MainForm &form, bool lottery)
{
    form.generalPanel.visible = false;
    form.ticketPanel.visible = true;
    form.remoteKeyPanel.visible = false;
    form.blueBallGroup.visible = lottery;
    form.winSoundNotes.visible = !lottery;
    form.timeoutSoundNote.visible = lottery;
}

} // namespace

void applyModel(MainForm &form)
{
    // Undoes the layout of an earlier ticket model; the cases below then show the remote keys
    // where the model has them.
    form.generalPanel.visible = true;
    form.ticketPanel.visible = false;
    form.remoteKeyPanel.visible = false;

    switch (form.modelList.itemIndex) {
    case int(Model::LD100):
        enableSoundFlags(form, true);
        form.remoteKeyPanel.visible = true;
        form.remoteKeyPanel.enabled = true;
        disableRunOption(form);
        form.startMode.enabled = false;
        form.stopMode.enabled = false;
        form.displayOffOrBuzzer.caption = ModelCaptions::firstSet().displayOffOrBuzzer;
        enableChaseLight(form, true);
        applySoundCaptions(form, ModelCaptions::firstSet());
        break;
    case int(Model::LD16MP3):
        enableSoundFlags(form, true);
        form.remoteKeyPanel.visible = true;
        form.remoteKeyPanel.enabled = true;
        form.startMode.enabled = true;
        form.stopMode.enabled = true;
        disableRunOption(form);
        form.displayOffOrBuzzer.caption = ModelCaptions::secondSet().displayOffOrBuzzer;
        enableChaseLight(form, false);
        // The list is disabled for this model, so it is put back to its first entry and cannot
        // keep a choice made under another model.
        form.chaseLight.select(0);
        applySoundCaptions(form, ModelCaptions::secondSet());
        break;
    case int(Model::CP01):
        showTicketTable(form, true);
        break;
    case int(Model::CP02):
        showTicketTable(form, false);
        break;
    default: // LD-12, LD-14, or no model selected
        // These models take at most 14 lanes: a list reading 20 becomes 14, while 14 or less stays
        // as it is. The cut must come before applyLaneCount below.
        enableSoundFlags(form, false);
        // A lane count that does not read as a number is left for
        // applyLaneCount to report.
        if (const auto lanes = parseStrictInt(form.laneCountList.text); lanes && *lanes > 14)
            form.laneCountList.setText(QStringLiteral("14"));
        form.remoteKeyPanel.visible = false;
        disableRunOption(form);
        form.remoteKeyPanel.enabled = false;
        form.startMode.enabled = false;
        form.stopMode.enabled = true;
        form.displayOffOrBuzzer.caption = ModelCaptions::firstSet().displayOffOrBuzzer;
        enableChaseLight(form, true);
        applySoundCaptions(form, ModelCaptions::firstSet());
        break;
    }

    // Runs for ticket models too, and last, so that it works with a lane count already cut to the
    // model's limit.
    applyLaneCount(form);
}

void applyWinProbability(MainForm &form)
{
    // Any other index, including none selected, disables the box.
    form.prizeBox.enabled = form.winProbability.itemIndex == 1; // "设置"
    ++form.prizeGrid.repaints;
}

void applyWinStyle(MainForm &form)
{
    // Locking leaves the texts alone. The other branch overwrites the reset total and the grid
    // editor each time it runs, even if the style was not cumulative before.
    if (form.winStyle.itemIndex == 1) { // "累加"
        form.winTotalLocked = true;
    } else {
        form.winTotalLocked = false;
        form.resetTotalList.setText(QStringLiteral("10000"));
        form.gridEditor.text = QStringLiteral("0");
    }
    ++form.prizeGrid.repaints;
}

} // namespace ld
