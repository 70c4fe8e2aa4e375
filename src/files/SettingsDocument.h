#pragma once
// The INI form of the settings and the prize table. Nothing else reads or
// writes such documents.
#include <QList>
#include <QString>

namespace ld {

class MainForm;
class ProfileFile;
struct ComboBoxState;
struct EditState;

enum DocumentScope {
    MainScope, // "Config" and the three lane sections
    FullScope, // and "ConfigChaiPiao", the ticket rows
};

enum class ConfigKeyOrder {
    Document,
    WorkingState, // "runOption" right after "powerLossSave"; shows only in a new file
};

struct DocumentWrite {
    ConfigKeyOrder order = ConfigKeyOrder::Document;
    // The document holds only what this write puts in it; otherwise the entries
    // go into the existing file and its other sections and keys stay.
    bool startEmpty = false;
};

// A lane count or remote key whose stored position names no entry of its
// list: the list kept the text it showed.
struct KeptValue {
    QString section;
    QString key;
    QString value; // as the document holds it
    QString kept;  // the text the list kept
};

struct DocumentStatus {
    enum Code {
        Done,
        BadValue,  // a value did not convert: the entries before it were applied or written
        FileError, // the file could not be read or written: nothing was applied or changed
        TooLarge,  // the file is larger than any settings file: refused unread, nothing applied or changed
    };
    Code code = Done;
    QString reason;                       // the conversion error's message, or the system's reason
    QString failedSection{}, failedKey{}; // where a read stopped on a value that did not convert
    QList<KeptValue> kept{};              // read on past these
    explicit operator bool() const { return code == Done; }
};

// Applies the file's values to the controls and the prize arrays, running
// applyLaneCount right after the lane count. A missing file reads as one in
// which every key is absent, so every setting takes its default. Stops at the
// first value that does not convert; what was applied stays.
DocumentStatus readSettingsDocument(MainForm &form, const QString &path, DocumentScope scope);

// Writes every key of the scope, in order, into the file. The new content is
// built whole in memory and replaces the file in one step; when a value does not
// convert the file receives exactly the entries before it, as a write entry by
// entry would have left it. A failed file write leaves the file as it was.
DocumentStatus writeSettingsDocument(MainForm &form, const QString &path, DocumentScope scope,
                                     const DocumentWrite &how = {});

// One key of a document, where it is written.
struct DocumentKey {
    QString section;
    QString key;
};

// Every key the scope writes, in the order a new document holds them: sections
// as first written, keys in writing order within each. It comes from the table
// the reads and writes go through, so a key added there shows here too.
QList<DocumentKey> settingsDocumentKeys(DocumentScope scope, ConfigKeyOrder order = ConfigKeyOrder::Document);

// Keeps on the form what a read of this file left half done, so that the next
// upload or offline file asks first; a read that covered what an earlier one
// left undone lifts that.
void noteHalfRead(MainForm &form, const QString &path, const DocumentStatus &status, DocumentScope scope);

// Whether the content stores a port; without one a start takes the first-run
// default port.
bool storesPort(const QByteArray &content);

// The same on a document in memory.
DocumentStatus applySettingsDocument(MainForm &form, const ProfileFile &document, DocumentScope scope);
DocumentStatus storeSettingsDocument(MainForm &form, ProfileFile &document, DocumentScope scope,
                                     ConfigKeyOrder order = ConfigKeyOrder::Document);

// How one key of a document fared when it was read.
struct DocumentKeyReading {
    enum Outcome {
        Applied,      // read as written
        Missing,      // absent: its default was applied
        NotConverted, // an entry number or number text that is no whole number: skipped
        DefaultTaken, // a flag or table value that is no integer: its default was applied
        OutsideList,  // an entry number outside its list: the list has no entry selected, or for
                      // the lane count and the remote keys, keeps its text and entry
    };
    QString section;
    QString key;
    QString label; // the control's visible label; for a lane value the grid's column and lane
    QString value; // as found in the document (the default when missing)
    QString defaultText;
    Outcome outcome = Applied;
    QString reason; // the conversion error's message, where one was raised
    // The control the key reads into; null for a flag or a prize table value.
    ComboBoxState *list = nullptr;
    EditState *edit = nullptr;
};

// Reads the document as applySettingsDocument does, with one difference: a value
// that does not convert is skipped (its control keeps what it had) and the
// reading goes on, so that every key of the scope is reported, in reading order.
// A lane count outside its list is reported as OutsideList and leaves the lane
// count as it was.
QList<DocumentKeyReading> inspectSettingsDocument(MainForm &form, const ProfileFile &document, DocumentScope scope);

} // namespace ld
