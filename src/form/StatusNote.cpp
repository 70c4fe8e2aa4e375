/*
 * Shows a passing condition on the status line and takes it off once it is over. showStatusNote
 * puts the text up and stores the note in the form; settleStatusNote later compares the line with
 * the stored note, asks isOver and swaps in the note's after text.
 */
#include "form/StatusNote.h"

#include "form/MainForm.h"
#include "form/StrictInt.h"

namespace ld {

namespace {

// Whether every control with this label converts again. A label no control
// carries is never found converting: its note waits for the link.
bool fieldConverts(const MainForm &form, const QString &label)
{
    bool found = false;
    for (const EditState *edit : form.edits()) {
        if (edit->label != label)
            continue;
        found = true;
        if (!parseStrictInt(edit->text))
            return false;
    }
    for (const ComboBoxState *list : form.comboBoxes()) {
        if (list->label != label)
            continue;
        found = true;
        if (!parseStrictInt(list->text))
            return false;
    }
    return found;
}

bool isOver(const MainForm &form, const StatusNote &note)
{
    switch (note.reason) {
    case StatusNote::Reason::WrongPassword:
        return form.advancedMode;
    case StatusNote::Reason::NotConverted:
        return form.fx.isLinkOpen() || fieldConverts(form, note.field);
    case StatusNote::Reason::LinkLost:
        return form.fx.isLinkOpen() || form.model() != note.model;
    }
    return false;
}

} // namespace

void showStatusNote(MainForm &form, StatusNote note)
{
    // The caption is copied before the note is moved from; the other order would read a moved-from
    // string.
    form.statusLine.caption = note.shown;
    form.statusNote = std::move(note);
}

void settleStatusNote(MainForm &form)
{
    if (!form.statusNote)
        return;
    // A different caption means another text has taken the line, so only the note is dropped.
    if (form.statusLine.caption != form.statusNote->shown) {
        form.statusNote.reset();
        return;
    }
    if (!isOver(form, *form.statusNote))
        return;
    form.statusLine.caption = form.statusNote->after;
    form.statusNote.reset();
}

} // namespace ld
