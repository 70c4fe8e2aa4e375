#include "settings/ModelSwitch.h"
#include "form/MainForm.h"
#include "form/Model.h"
#include "form/StrictInt.h"
#include "prize/LaneCount.h"

namespace {

void enableSoundFlags(MainForm &form, bool enabled)
{
    for (CheckBoxState *flag :
         {&form.CheckBox2, &form.CheckBox3, &form.CheckBox1, &form.CheckBox4, &form.CheckBox5, &form.CheckBox6})
        flag->enabled = enabled;
}

// CheckBox6 has its own caption per model; only the five sound captions come
// from the set here.
void applySoundCaptions(MainForm &form, const ModelCaptions &set)
{
    form.CheckBox5.caption = set.CheckBox5;
    form.CheckBox4.caption = set.CheckBox4;
    form.CheckBox1.caption = set.CheckBox1;
    form.CheckBox3.caption = set.CheckBox3;
    form.CheckBox2.caption = set.CheckBox2;
}

void disableRunOption(MainForm &form)
{
    form.Label14.enabled = false;
    form.ComboBox1.enabled = false;
}

void enableChaseLight(MainForm &form, bool enabled)
{
    form.Label28.enabled = enabled;
    form.ComboBox_SD.enabled = enabled;
}

void showTicketTable(MainForm &form, bool lottery)
{
    form.GroupBox4.visible = false;
    form.GroupBoxCP.visible = true;
    form.GroupBox1.visible = false;
    form.GroupBox3.visible = lottery;
    form.GroupBox5.visible = !lottery;
    form.Label51.visible = lottery;
}

} // namespace

void ComboBox_TypeChange(MainForm &form)
{
    form.GroupBox4.visible = true;
    form.GroupBoxCP.visible = false;
    form.GroupBox1.visible = false;

    switch (form.ComboBox_Type.itemIndex) {
    case int(Model::LD100):
        enableSoundFlags(form, true);
        form.GroupBox1.visible = true;
        form.GroupBox1.enabled = true;
        disableRunOption(form);
        form.ComboBox_UerType.enabled = false;
        form.ComboBox14.enabled = false;
        form.CheckBox6.caption = ModelCaptions::firstSet().CheckBox6;
        enableChaseLight(form, true);
        applySoundCaptions(form, ModelCaptions::firstSet());
        break;
    case int(Model::LD16MP3):
        enableSoundFlags(form, true);
        form.GroupBox1.visible = true;
        form.GroupBox1.enabled = true;
        form.ComboBox_UerType.enabled = true;
        form.ComboBox14.enabled = true;
        disableRunOption(form);
        form.CheckBox6.caption = ModelCaptions::secondSet().CheckBox6;
        enableChaseLight(form, false);
        form.ComboBox_SD.select(0);
        applySoundCaptions(form, ModelCaptions::secondSet());
        break;
    case int(Model::CP01):
        showTicketTable(form, true);
        break;
    case int(Model::CP02):
        showTicketTable(form, false);
        break;
    default: // LD-12, LD-14, or no model selected
        enableSoundFlags(form, false);
        // A lane count that does not read as a number is left for
        // ComboBox_NumChange to report.
        if (const auto lanes = parseStrictInt(form.ComboBox_Num.text); lanes && *lanes > 14)
            form.ComboBox_Num.setText(QStringLiteral("14"));
        form.GroupBox1.visible = false;
        disableRunOption(form);
        form.GroupBox1.enabled = false;
        form.ComboBox_UerType.enabled = false;
        form.ComboBox14.enabled = true;
        form.CheckBox6.caption = ModelCaptions::firstSet().CheckBox6;
        enableChaseLight(form, true);
        applySoundCaptions(form, ModelCaptions::firstSet());
        break;
    }

    ComboBox_NumChange(form);
}

void ComboBox_GLChange(MainForm &form)
{
    form.GroupBox6.enabled = form.ComboBox_GL.itemIndex == 1; // "设置"
    ++form.StringGrid1.repaints;
}

void ComboBox_YSChange(MainForm &form)
{
    if (form.ComboBox_YS.itemIndex == 1) { // "累加"
        form.WinTotalLocked = true;
    } else {
        form.WinTotalLocked = false;
        form.ComboBox12.setText(QStringLiteral("10000"));
        form.HYEdit.text = QStringLiteral("0");
    }
    ++form.StringGrid1.repaints;
}
