/*
 * Turns the bytes of a settings document into a list of findings in reading order. The content is
 * first tested for being a settings document at all; then its names are compared with the known
 * ones, and it is read into the form, which gives one reading per key. The passes that follow name
 * a key by its index in those readings: failed conversions and list positions, missing keys, a
 * trial encoding, and number ranges. They share the set of keys already reported as problems, so
 * the encoding and range passes add nothing for those. The encoding pass also changes the form,
 * putting fields it stops at back to their defaults.
 */
#include "cli/DocumentCheck.h"
#include "cli/DocumentNames.h"
#include "cli/ToolText.h"

#include <algorithm>
#include <QHash>
#include <QSet>

#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/ConversionError.h"
#include "form/MainForm.h"
#include "form/StrictInt.h"
#include "link/FrameEncoding.h"

namespace ld {

namespace {

// Beyond the two bytes of a Word the reset total would go out cut short.
constexpr qint32 MaxResetTotal = 65535;

// Ties a finding to the index of its reading, so that the results of separate passes can be merged
// by one sort at the end. A finding that belongs to no reading takes the number of readings as its
// position and so comes last.
struct Ordered {
    int position; // of the key in reading order
    CheckFinding finding;
};

CheckFinding finding(CheckFinding::Severity severity, const DocumentKeyReading &r, const QString &message)
{
    return {severity, r.section, r.key, r.label, r.value, message};
}

// The text fields that go out as a Word (two bytes).
bool isWordEdit(const MainForm &form, const EditState *edit)
{
    // Readings of list boxes and plain values carry no text field.
    if (!edit)
        return false;
    // Fields are told apart by address, not by content, so the form passed in must be the very one
    // the readings were taken from.
    for (const EditState *word : {&form.timeoutSeconds, &form.acceleration, &form.deceleration, &form.speedStep,
                                  &form.holdRounds, &form.fastestSpeed, &form.slowestSpeed, &form.initialSpeed})
        if (edit == word)
            return true;
    // Each ticket row has a timeout of its own, which counts as a Word too.
    return std::any_of(form.ticket.cbegin(), form.ticket.cend(),
                       [edit](const TicketRow &row) { return &row.timeoutSeconds == edit; });
}

// A prize table value ("[DataS1] 7=..."), which goes out as a Word for the
// lanes the model receives: the ordinary models only.
bool isSentLaneValue(const MainForm &form, const DocumentKeyReading &r)
{
    // Lane values are bound to no control of the form, so a reading with a list or a text field is
    // ruled out before the section name is looked at.
    if (r.list || r.edit || !r.section.startsWith(QStringLiteral("DataS"), Qt::CaseInsensitive))
        return false;
    const std::optional<Model> model = form.model();
    if (model && modelInfo(*model).ticket)
        return false;
    // The key is the lane's number, counted from 1. Lanes above the model's limit are left out, so
    // a value there gets no range warning; with no model selected the limit is 12, which takes in
    // key 12 but not 13.
    const std::optional<qint32> lane = parseStrictInt(r.key);
    return lane && *lane >= 1 && *lane <= (model ? modelInfo(*model).maxLanes : 12);
}

// Two digits for each byte, in the order given: {0x01, 0x2C} becomes "01 2C".
QString hexBytes(std::initializer_list<quint8> bytes)
{
    QStringList hex;
    for (const quint8 b : bytes)
        hex << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return hex.join(u' ');
}

// Compares addresses, as isWordEdit() does: the list must be one of this form's own remote keys.
bool isRemoteKey(const MainForm &form, const ComboBoxState *list)
{
    return std::any_of(form.remoteKeys.cbegin(), form.remoteKeys.cend(),
                       [list](const ComboBoxState &key) { return &key == list; });
}

// Picks the wording by the control concerned. The order of the tests matters: the lane count comes
// first, then the remote keys, and the last two messages serve whatever other lists remain.
QString outsideListMessage(const MainForm &form, const DocumentKeyReading &r, bool laneCountUsable)
{
    // Positions count from 0 and lanes from 1, so position 100 is reported as 101 lanes. The sum
    // is made in 64 bits because the largest qint32 plus one would overflow.
    const qint32 p = parseStrictInt(r.value).value_or(-1);
    if (r.list == &form.laneCountList)
        return ToolText::tr("lane count outside 1..100: position %1 would be %2 lanes").arg(p).arg(qint64(p) + 1);
    const int size = r.list ? int(r.list->items.size()) : 0;
    const bool remoteKey = isRemoteKey(form, r.list);
    // A remote key's list has one entry per lane in force, so its size is the lane count to
    // compare with: with 24 entries, position 24 names lane 25. When the document's own lane count
    // could not be used, the message says so, since that may be the real cause.
    if (remoteKey && p >= size)
        return laneCountUsable
            ? ToolText::tr("remote key names lane %1, above the lane count %2").arg(qint64(p) + 1).arg(size)
            : ToolText::tr("remote key names lane %1, above the lane count in force (%2) while the "
                           "document's lane count is unusable")
                  .arg(qint64(p) + 1)
                  .arg(size);
    // Positions at or past the end were dealt with above, so what arrives here is a negative one.
    if (remoteKey)
        return ToolText::tr("remote key position %1 names no lane; the key keeps the lane it shows").arg(p);
    // Has to come before the last message, which would otherwise give the range as 0..-1.
    if (size == 0)
        return ToolText::tr("list position %1, but the list is empty").arg(p);
    return ToolText::tr("list position %1 is outside the list (0..%2); no entry is selected").arg(p).arg(size - 1);
}

// Puts a text field back to its default so that encoding can go on past it.
bool restoreDefault(const DocumentKeyReading &r)
{
    if (r.edit) {
        r.edit->text = r.defaultText;
        return true;
    }
    if (r.list) {
        r.list->setText(r.defaultText);
        return true;
    }
    // Nothing was reset. The caller must then stop, because encoding again would fail at the same
    // place.
    return false;
}

} // namespace

int CheckReport::count(CheckFinding::Severity severity) const
{
    return int(std::count_if(findings.cbegin(), findings.cend(),
                             [severity](const CheckFinding &f) { return f.severity == severity; }));
}

QString plainLabel(const QString &label)
{
    QString text = label.trimmed();
    // Takes off the ASCII colon and the full-width one. The first trim lets a colon followed by
    // spaces be seen, the second removes a space that stood before it.
    while (text.endsWith(u':') || text.endsWith(u'：'))
        text.chop(1);
    return text.trimmed();
}

QString severityName(CheckFinding::Severity severity)
{
    switch (severity) {
    case CheckFinding::Problem:
        return ToolText::tr("problem");
    case CheckFinding::Warning:
        return ToolText::tr("warning");
    case CheckFinding::Note:
        break;
    }
    return ToolText::tr("note");
}

// Leaves out each part of the place that is empty. With section Config and key X the line has
// "[Config] X" between severity and message; with no place at all the message follows the severity
// directly.
QString findingLine(const CheckFinding &f)
{
    QString where = f.section.isEmpty() ? QString() : QStringLiteral("[%1]").arg(f.section);
    if (!f.key.isEmpty())
        where += u' ' + f.key;
    const QString label = plainLabel(f.label);
    if (!label.isEmpty())
        where += QStringLiteral(" “%1”").arg(label);
    where = where.trimmed();
    // Both arg() calls pass all their texts at once, so a "%1" inside a message or label is
    // printed as it is and not filled in.
    return where.isEmpty() ? QStringLiteral("%1: %2\n").arg(severityName(f.severity), f.message)
                           : QStringLiteral("%1: %2: %3\n").arg(severityName(f.severity), where, f.message);
}

CheckReport checkSettingsDocument(MainForm &form, const QByteArray &content)
{
    CheckReport report;
    // On this path the form is not touched, and the one problem makes usable() false.
    if (const auto why = whyNotASettingsDocument(content)) {
        report.findings << CheckFinding{CheckFinding::Problem,
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        ToolText::tr("not a settings document: %1").arg(*why)};
        return report;
    }
    const ProfileFile document(content);
    // Names that are never read come first: a misspelt key explains the
    // default read in its place further down.
    report.findings << unreadNames(document);

    // Fills the form as well as returning the readings, whose list and edit pointers lead into
    // that form. The index in this list stands for the key in every pass below, so the list must
    // not be reordered.
    const QList<DocumentKeyReading> readings = inspectSettingsDocument(form, document, FullScope);
    QList<Ordered> found;
    QHash<QString, int> positionOfLabel; // first key carrying each label
    QHash<QString, int> sectionSize;
    QSet<int> withProblem;

    // Settled in a loop of its own, so that the remote key messages do not depend on whether the
    // lane count was read before them. A missing lane count is still usable, as its default
    // applies.
    bool laneCountUsable = true;
    for (const DocumentKeyReading &r : readings) {
        if (r.list == &form.laneCountList && r.outcome != DocumentKeyReading::Applied
            && r.outcome != DocumentKeyReading::Missing)
            laneCountUsable = false;
    }
    for (int i = 0; i < readings.size(); ++i) {
        const DocumentKeyReading &r = readings.at(i);
        // Keeps the first index when a label occurs again: for a label at 3 and at 9, the second
        // insert stores 3 once more.
        positionOfLabel.insert(r.label, positionOfLabel.value(r.label, i));
        ++sectionSize[r.section];
        switch (r.outcome) {
        case DocumentKeyReading::Applied:
            break;
        // Left to the next pass, which can group missing keys only when the size of each section
        // is known.
        case DocumentKeyReading::Missing:
            break;
        case DocumentKeyReading::NotConverted:
            found << Ordered{
                i, finding(CheckFinding::Problem, r, ToolText::tr("'%1' is not a whole number").arg(r.value))};
            withProblem << i;
            break;
        case DocumentKeyReading::DefaultTaken:
            found << Ordered{i,
                             finding(CheckFinding::Problem, r,
                                     ToolText::tr("'%1' is not a number; read as %2").arg(r.value, r.defaultText))};
            withProblem << i;
            break;
        case DocumentKeyReading::OutsideList:
            if (r.list == &form.modelList) {
                // The window uploads without a model as well: the frame of the
                // ordinary models, with this position's low byte as the model.
                const qint32 p = parseStrictInt(r.value).value_or(-1);
                // The low byte of position 300 (0x12C) is shown as 2C, that of -1 as FF. As a
                // warning it does not make the document unusable, and the key is not entered in
                // withProblem.
                found << Ordered{i,
                                 finding(CheckFinding::Warning, r,
                                         ToolText::tr("list position %1 selects no model: the frame goes out "
                                                      "with model byte %2 and 12 lanes, and a controller that "
                                                      "names its model refuses it")
                                             .arg(p)
                                             .arg(hexBytes({quint8(p & 0xFF)})))};
                break;
            }
            found << Ordered{i, finding(CheckFinding::Problem, r, outsideListMessage(form, r, laneCountUsable))};
            withProblem << i;
            break;
        }
    }

    // A missing key is read as its default: worth knowing, not wrong. A section
    // missing whole (a document saved without the ticket rows) is one note, and
    // so is a run of missing keys of one section with one default.
    QHash<QString, QList<int>> missingBySection;
    QStringList sectionOrder;
    for (int i = 0; i < readings.size(); ++i) {
        const DocumentKeyReading &r = readings.at(i);
        if (!sectionOrder.contains(r.section))
            sectionOrder << r.section;
        if (r.outcome == DocumentKeyReading::Missing)
            missingBySection[r.section] << i;
    }
    for (const QString &section : std::as_const(sectionOrder)) {
        const QList<int> missing = missingBySection.value(section);
        if (missing.isEmpty())
            continue;
        // Every key of the section is missing, so one note stands for them all, placed at the
        // section's first key.
        if (missing.size() == sectionSize.value(section)) {
            found << Ordered{
                missing.first(),
                {CheckFinding::Note, section, QString(), QString(), QString(),
                 ToolText::tr("section missing: its %1 keys are read as their defaults").arg(missing.size())}};
            continue;
        }
        // Runs of keys that follow each other in the section's own order.
        QList<int> inSection;
        // Runs are measured among the section's own keys, even if readings of another section
        // should lie between them.
        for (int i = 0; i < readings.size(); ++i)
            if (readings.at(i).section == section)
                inSection << i;
        for (qsizetype k = 0; k < inSection.size();) {
            const DocumentKeyReading &first = readings.at(inSection.at(k));
            qsizetype end = k;
            // A run goes on while keys are missing and share the first one's default; a present
            // key or another default ends it. Six missing keys 4 to 9 with one default make a
            // single note "4..9", while a run of one or two is noted key by key.
            while (end < inSection.size() && readings.at(inSection.at(end)).outcome == DocumentKeyReading::Missing
                   && readings.at(inSection.at(end)).defaultText == first.defaultText)
                ++end;
            const qsizetype run = end - k;
            if (run >= 3) {
                const DocumentKeyReading &last = readings.at(inSection.at(end - 1));
                found << Ordered{
                    inSection.at(k),
                    {CheckFinding::Note, section, first.key + QStringLiteral("..") + last.key, QString(), QString(),
                     ToolText::tr("%1 keys missing; read as their default '%2'").arg(run).arg(first.defaultText)}};
            } else {
                for (qsizetype j = k; j < end; ++j)
                    found << Ordered{inSection.at(j),
                                     finding(CheckFinding::Note, readings.at(inSection.at(j)),
                                             ToolText::tr("missing; read as its default '%1'")
                                                 .arg(readings.at(inSection.at(j)).defaultText))};
            }
            // When the key at k is not missing the run is empty and end equals k; without the step
            // of one the loop would never finish.
            k = end > k ? end : k + 1;
        }
    }

    // The frame is where text fields are converted: run the encoder the upload
    // would use, and go on past each field it stops at.
    for (int attempt = 0; attempt <= readings.size(); ++attempt) {
        try {
            // Only the exception matters here; the frame itself is not looked at.
            encodeFrameForModel(form);
            break;
        } catch (const ConversionError &error) {
            // The error names its field by the visible label, which is traced back to the first
            // key with that label.
            const int i = positionOfLabel.value(error.field(), -1);
            if (i < 0 || !restoreDefault(readings.at(i))) {
                // No key can be blamed or reset, so encoding cannot get past this field. The
                // finding is placed after all the others.
                found << Ordered{int(readings.size()),
                                 {CheckFinding::Problem, QString(), QString(), error.field(), error.text(),
                                  ToolText::tr("'%1' is not a whole number").arg(error.text())}};
                break;
            }
            // A key reported earlier is not reported twice, but its field has been reset all the
            // same, so the next attempt gets further.
            if (!withProblem.contains(i)) {
                CheckFinding f
                    = finding(CheckFinding::Problem, readings.at(i),
                              ToolText::tr("'%1' is not a whole number; the upload would stop here").arg(error.text()));
                // Shows the text the encoder refused, not the value taken from the reading.
                f.value = error.text();
                found << Ordered{i, f};
                withProblem << i;
            }
        }
    }

    // Runs after the encoding pass so that withProblem is complete. It judges the document's own
    // value, because a field in the form may have been reset by now.
    for (int i = 0; i < readings.size(); ++i) {
        const DocumentKeyReading &r = readings.at(i);
        if (withProblem.contains(i) || r.outcome == DocumentKeyReading::Missing)
            continue;
        // A problem, where the Word fields below get only a warning. 65535 still passes and 65536
        // does not.
        if (r.list == &form.resetTotalList) {
            const std::optional<qint32> total = parseStrictInt(r.value);
            if (total && (*total < 0 || *total > MaxResetTotal))
                found << Ordered{
                    i,
                    finding(CheckFinding::Problem, r,
                            ToolText::tr("reset total %1 is outside 0..%2").arg(*total).arg(MaxResetTotal))};
        }
        if (isWordEdit(form, r.edit) || isSentLaneValue(form, r)) {
            const std::optional<qint32> value = parseStrictInt(r.value);
            if (value && (*value < 0 || *value > 65535)) {
                const WordBytes w = wordBytes(*value);
                found << Ordered{i,
                                 finding(CheckFinding::Warning, r,
                                         ToolText::tr("%1 is outside 0..65535: it goes out as %2")
                                             .arg(*value)
                                             .arg(hexBytes({w.high, w.low})))};
            }
        }
        // The document's position plus one is the number of lanes asked for, and the list's text
        // is the number in force. Position 29 asks for 30 lanes; if the list shows 24, the note
        // says that 30 are cut to 24.
        if (r.list == &form.laneCountList) {
            const std::optional<qint32> position = parseStrictInt(r.value);
            const std::optional<qint32> lanes = parseStrictInt(form.laneCountList.text);
            if (position && lanes && *position + 1 > *lanes && form.model())
                found << Ordered{i,
                                 finding(CheckFinding::Note, r,
                                         ToolText::tr("%1 lanes are cut to %2, the limit of %3")
                                             .arg(*position + 1)
                                             .arg(*lanes)
                                             .arg(modelInfo(*form.model()).name))};
        }
    }

    // The sort has to be stable: findings of one key keep the order in which the passes made them.
    // The warnings about names are already in the report and stay ahead of these.
    std::stable_sort(found.begin(), found.end(),
                     [](const Ordered &a, const Ordered &b) { return a.position < b.position; });
    for (const Ordered &o : found)
        report.findings << o.finding;
    return report;
}

} // namespace ld
