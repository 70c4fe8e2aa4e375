#pragma once
// A status text of this tool's own that reports a passing condition. The
// status line is read as the state things are in now, so such a text goes
// when what it reports is over; the texts the original tool writes keep its
// rule and stay until the next one replaces them.
#include <optional>
#include <QString>

#include "form/Model.h"

namespace ld {

class MainForm;

struct StatusNote {
    enum class Reason {
        WrongPassword, // over when advanced mode opens
        NotConverted,  // over when the field converts, or the link opens
        LinkLost,      // over when the link is open again, or another model is picked
    };
    Reason reason;
    QString shown;                // the text on the status line
    QString after{};              // what the line shows once it is over
    QString field{};              // NotConverted: the field's visible label
    std::optional<Model> model{}; // LinkLost: the model picked when the link went
};

// Puts the note's text on the status line and remembers what it reports.
void showStatusNote(MainForm &form, StatusNote note);
// Takes the note's text off the line when what it reports is over; forgets a
// note whose text another one has replaced. Runs after every handler.
void settleStatusNote(MainForm &form);

} // namespace ld
