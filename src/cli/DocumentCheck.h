#pragma once
// What "check" finds in a settings document: every value the window would
// reject or could not use, read with the window's own reading rules and
// encoders, each named by its control's visible label and its section and key.
#include <QByteArray>
#include <QList>
#include <QString>

namespace ld {

class MainForm;

struct CheckFinding {
    enum Severity {
        Problem, // the document is not usable
        Warning, // usable, but likely not what was meant: a name that is never read
        Note
    };
    Severity severity = Problem;
    QString section;
    QString key;   // empty for a note about a whole section
    QString label; // the control's visible label; may be empty (a flag without caption)
    QString value; // as the document holds it
    QString message;
};

struct CheckReport {
    QList<CheckFinding> findings;
    int count(CheckFinding::Severity severity) const;
    bool usable() const { return count(CheckFinding::Problem) == 0; }
};

// form: a window just started, as on a first run. It is left holding the
// document as read, with the unusable values put back to their defaults. A
// file that is no settings document at all is one problem, and nothing more
// is read from it.
CheckReport checkSettingsDocument(MainForm &form, const QByteArray &content);

// A label as a reader wants it: without the trailing colon of the window's label.
QString plainLabel(const QString &label);

QString severityName(CheckFinding::Severity severity);
// "problem: [Config] ComboBox_XS “闲时效果”: ..." as a line of text, with its line end.
QString findingLine(const CheckFinding &finding);

} // namespace ld
