#include "files/SettingsDocument.h"

#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <QHash>
#include <QList>

#include "form/FileStore.h"
#include "files/ProfileFile.h"
#include "prize/LaneCount.h"
#include "prize/PrizeGridPainting.h"
#include "form/ConversionError.h"
#include "form/MainForm.h"
#include "form/StrictInt.h"

namespace ld {

namespace {

const QString Config = QStringLiteral("Config");
const QString PortKey = QStringLiteral("COM");
const QString Ticket = QStringLiteral("ConfigChaiPiao");
const QString LaneSections[3] = {QStringLiteral("DataS1"), QStringLiteral("DataS2"), QStringLiteral("DataS3")};

enum class Kind {
    EntryNumber, // a list's selected position
    // The selected position of a list of numbers the tool converts (the lane
    // count, the remote keys). A position outside the list keeps the text and
    // entry: an empty text would fail every later lane-count change, model
    // change and upload.
    NumberEntry,
    Text,       // a control's text as it stands
    NumberText, // a control's text as a whole number
    Flag,       // a check box: 1 or 0
    TableValue, // a prize array element
};

// A key's value on one form.
struct Entry {
    const QString *section;
    QString key;
    Kind kind;
    QString defaultText;
    ComboBoxState *list = nullptr;
    EditState *edit = nullptr;
    CheckBoxState *check = nullptr;
    qint32 *cell = nullptr;
};

// Where a key's value lives on a form.
struct Target {
    ComboBoxState *list = nullptr;
    EditState *edit = nullptr;
    CheckBoxState *check = nullptr;
    qint32 *cell = nullptr;
};

// One key of a document: where and how it is written, and where its value lives
// on whichever form reads or writes it. The table of them needs no form, so its
// keys can be listed without one.
struct KeyRule {
    const QString *section;
    QString key;
    Kind kind;
    QString defaultText;
    std::function<Target(MainForm &)> target;
};

using ListOn = std::function<ComboBoxState &(MainForm &)>;
using EditOn = std::function<EditState &(MainForm &)>;
using CheckOn = std::function<CheckBoxState &(MainForm &)>;

KeyRule entryNumber(const QString &section, const QString &key, ListOn list)
{
    return {&section, key, Kind::EntryNumber, QStringLiteral("0"), [list](MainForm &f) { return Target{&list(f)}; }};
}

KeyRule numberEntry(const QString &section, const QString &key, ListOn list)
{
    return {&section, key, Kind::NumberEntry, QStringLiteral("0"), [list](MainForm &f) { return Target{&list(f)}; }};
}

KeyRule text(const QString &section, const QString &key, EditOn edit, const QString &defaultText)
{
    return {&section, key, Kind::Text, defaultText, [edit](MainForm &f) { return Target{nullptr, &edit(f)}; }};
}

KeyRule text(const QString &section, const QString &key, ListOn list, const QString &defaultText)
{
    return {&section, key, Kind::Text, defaultText, [list](MainForm &f) { return Target{&list(f)}; }};
}

KeyRule numberText(const QString &section, const QString &key, ListOn list)
{
    return {&section, key, Kind::NumberText, QStringLiteral("0"), [list](MainForm &f) { return Target{&list(f)}; }};
}

KeyRule flag(const QString &section, const QString &key, CheckOn check, bool defaultChecked)
{
    return {&section, key, Kind::Flag, defaultChecked ? QStringLiteral("1") : QStringLiteral("0"),
            [check](MainForm &f) {
                return Target{nullptr, nullptr, &check(f)};
            }};
}

KeyRule tableValue(const QString &section, int lane, PrizeTable::Array PrizeTable::*column)
{
    return {&section, QString::number(lane), Kind::TableValue, QStringLiteral("0"), [column, lane](MainForm &f) {
                return Target{nullptr, nullptr, nullptr, &(f.prize.*column)[lane]};
            }};
}

// Every key of the scope, in writing order (which is also the reading order,
// except that reading always takes "runOption" in its table place).
QList<KeyRule> buildKeyRules(DocumentScope scope, ConfigKeyOrder order)
{
    QList<KeyRule> rules;
    rules.reserve(442);
    rules << text(Config, PortKey, &MainForm::portList, QStringLiteral("COM1"))
          << entryNumber(Config, QStringLiteral("ComboBox_Type"), &MainForm::modelList)
          << entryNumber(Config, QStringLiteral("ComboBox_Init"), &MainForm::powerOnEffect)
          << entryNumber(Config, QStringLiteral("ComboBox_CJ"), &MainForm::drawEffect)
          // The list has two effects and an empty third entry; a missing key
          // takes the first effect rather than no entry (sent as 0xFF).
          << entryNumber(Config, QStringLiteral("ComboBox_ZJ"), &MainForm::winEffect)
          << entryNumber(Config, QStringLiteral("ComboBox_XS"), &MainForm::idleEffect)
          << entryNumber(Config, QStringLiteral("ComboBox_SD"), &MainForm::chaseLight)
          << numberEntry(Config, QStringLiteral("ComboBox_Num"), &MainForm::laneCountList)
          << entryNumber(Config, QStringLiteral("ComboBox_YS"), &MainForm::winStyle)
          << entryNumber(Config, QStringLiteral("ComboBox_GL"), &MainForm::winProbability)
          << entryNumber(Config, QStringLiteral("ComboBox_DYS"), &MainForm::powerLossSave);
    const KeyRule runOption = entryNumber(Config, QStringLiteral("ComboBox1"), &MainForm::runOption);
    if (order == ConfigKeyOrder::WorkingState)
        rules << runOption;
    rules << entryNumber(Config, QStringLiteral("ComboBox_UerType"), &MainForm::startMode)
          << entryNumber(Config, QStringLiteral("ComboBox14"), &MainForm::stopMode);
    if (order == ConfigKeyOrder::Document)
        rules << runOption;
    const char *const speedKeys[]
        = {"JaShu_Edit", "JS_Edit", "JSBS_Edit", "BCQS_Edit", "ZKSD_Edit", "ZMSD_Edit", "INIT_Edit"};
    static_assert(std::size(speedKeys) == MainForm::DefaultSpeeds.size());
    for (std::size_t i = 0; i < std::size(speedKeys); ++i) {
        rules << text(
            Config, QLatin1String(speedKeys[i]), [i](MainForm &f) -> EditState & { return *f.speedEdits()[i]; },
            QString::number(MainForm::DefaultSpeeds[i]));
    }
    // A missing key designates no lane: -1 keeps the "0" a start shows, where
    // position 0 would send lane 1 for every key nobody set.
    for (int i = 0; i < 12; ++i) {
        KeyRule key = numberEntry(Config, QStringLiteral("ComboBox_Key%1_%2").arg(i / 3 + 1).arg(i % 3 + 1),
                                  [i](MainForm &f) -> ComboBoxState & { return f.remoteKeys[i]; });
        key.defaultText = QStringLiteral("-1");
        rules << key;
    }
    rules << text(Config, QStringLiteral("Edit_TimeOut"), &MainForm::timeoutSeconds, QStringLiteral("1000"))
          << text(Config, QStringLiteral("ComboBox12"), &MainForm::resetTotalList, QStringLiteral("800"))
          << flag(Config, QStringLiteral("CheckBox2"), &MainForm::powerOnSound, true)
          << flag(Config, QStringLiteral("CheckBox3"), &MainForm::startSound, true)
          << flag(Config, QStringLiteral("CheckBox4"), &MainForm::winSound, true)
          << flag(Config, QStringLiteral("CheckBox5"), &MainForm::advertSound, true)
          << flag(Config, QStringLiteral("CheckBox1"), &MainForm::stepSound, true)
          << flag(Config, QStringLiteral("CheckBox6"), &MainForm::displayOffOrBuzzer, true);

    for (int lane = 1; lane <= PrizeTable::StoredLanes; ++lane) {
        rules << tableValue(LaneSections[0], lane, &PrizeTable::winTotal)
              << tableValue(LaneSections[1], lane, &PrizeTable::releaseStart)
              << tableValue(LaneSections[2], lane, &PrizeTable::releaseInterval);
    }

    if (scope == FullScope) {
        // Ten keys per column of the ticket table, "ComboBox_Open1" .. "ComboBox_Open10".
        auto key = [](const char *family, int row) { return QLatin1String(family) + QString::number(row); };
        const std::pair<const char *, ComboBoxState TicketRow::*> choices[]
            = {{"ComboBox_Open", &TicketRow::powerOnEffect},
               {"ComboBoxCJJG", &TicketRow::drawEffect},
               {"ComboBox_ZJJG", &TicketRow::winEffect},
               {"ComboBox_CSXG", &TicketRow::timeoutEffect}};
        const std::pair<const char *, ComboBoxState TicketRow::*> counts[]
            = {{"ComboBox_RedSum", &TicketRow::redSum},
               {"ComboBox_RedOut", &TicketRow::redOut},
               {"ComboBox_BlueSum", &TicketRow::blueSum},
               {"ComboBox_BlueOut", &TicketRow::blueOut}};
        const auto rowList = [](int n, ComboBoxState TicketRow::*member) {
            return [n, member](MainForm &f) -> ComboBoxState & { return f.ticket[n - 1].*member; };
        };
        for (const auto &[family, member] : choices)
            for (int n = 1; n <= 10; ++n)
                rules << entryNumber(Ticket, key(family, n), rowList(n, member));
        for (const auto &[family, member] : counts)
            for (int n = 1; n <= 10; ++n)
                rules << numberText(Ticket, key(family, n), rowList(n, member));
        for (int n = 1; n <= 10; ++n)
            rules << text(
                Ticket, key("Edit_CSSJ", n), [n](MainForm &f) -> EditState & { return f.ticket[n - 1].timeoutSeconds; },
                QStringLiteral("30"));
        for (int n = 1; n <= 10; ++n)
            rules << flag(
                Ticket, key("CheckZJ", n), [n](MainForm &f) -> CheckBoxState & { return f.ticket[n - 1].append; },
                true);
        rules << flag(Ticket, QStringLiteral("CheckBox8"), &MainForm::manualDraw, false);
    }
    return rules;
}

// Made once for each scope and order; read and write go through it.
const QList<KeyRule> &keyRules(DocumentScope scope, ConfigKeyOrder order)
{
    static const std::array<QList<KeyRule>, 4> tables{
        buildKeyRules(MainScope, ConfigKeyOrder::Document), buildKeyRules(MainScope, ConfigKeyOrder::WorkingState),
        buildKeyRules(FullScope, ConfigKeyOrder::Document), buildKeyRules(FullScope, ConfigKeyOrder::WorkingState)};
    return tables[(scope == FullScope ? 2 : 0) + (order == ConfigKeyOrder::WorkingState ? 1 : 0)];
}

// The table's keys with their values on this form.
QList<Entry> documentEntries(MainForm &form, DocumentScope scope, ConfigKeyOrder order)
{
    const QList<KeyRule> &rules = keyRules(scope, order);
    QList<Entry> entries;
    entries.reserve(rules.size());
    for (const KeyRule &rule : rules) {
        const Target t = rule.target(form);
        entries << Entry{rule.section, rule.key, rule.kind, rule.defaultText, t.list, t.edit, t.check, t.cell};
    }
    return entries;
}

QString labelOf(const Entry &e)
{
    return e.edit ? e.edit->label : e.list->label;
}

// Flags and table values: decimal, or "0x" and up to eight hexadecimal digits.
std::optional<qint32> profileInteger(const QString &text)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        if (text.size() > 10)
            return std::nullopt;
        quint32 v = 0;
        for (qsizetype i = 2; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                return std::nullopt;
            v = v * 16 + quint32(digit);
        }
        return qint32(v); // eight digits wrap into the signed range
    }
    return parseStrictInt(text);
}

void apply(const Entry &e, const QString &value)
{
    switch (e.kind) {
    case Kind::EntryNumber:
    case Kind::NumberEntry: {
        const int position = strictInt(value, labelOf(e));
        const bool inList = position >= 0 && position < e.list->items.size();
        if (position != e.list->itemIndex && (inList || e.kind == Kind::EntryNumber))
            e.list->select(position);
        break;
    }
    case Kind::Text:
        if (e.edit)
            e.edit->text = value;
        else
            e.list->setText(value);
        break;
    case Kind::NumberText:
        e.list->setText(QString::number(strictInt(value, labelOf(e))));
        break;
    case Kind::Flag:
        e.check->checked = profileInteger(value).value_or(*profileInteger(e.defaultText)) != 0;
        break;
    case Kind::TableValue:
        *e.cell = profileInteger(value).value_or(0);
        break;
    }
}

// Whether a position just applied named no entry, so that the list kept its
// text. -1 is what a list without a selected entry is stored as: no news.
bool keptItsText(const Entry &e, const QString &value)
{
    const qint32 position = *parseStrictInt(value);
    return position != -1 && (position < 0 || position >= e.list->items.size());
}

QString written(const Entry &e)
{
    switch (e.kind) {
    case Kind::EntryNumber:
    case Kind::NumberEntry:
        return QString::number(e.list->itemIndex);
    case Kind::Text:
        return e.edit ? e.edit->text : e.list->text;
    case Kind::NumberText:
        return QString::number(strictInt(e.list->text, labelOf(e)));
    case Kind::Flag:
        return e.check->checked ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::TableValue:
        return QString::number(*e.cell);
    }
    return {};
}

} // namespace

QList<DocumentKey> settingsDocumentKeys(DocumentScope scope, ConfigKeyOrder order)
{
    // The table interleaves the lane sections lane by lane; the file groups
    // each section's keys under its header.
    QList<const QString *> sections;
    QHash<const QString *, QList<DocumentKey>> keysOf;
    for (const KeyRule &e : keyRules(scope, order)) {
        if (!keysOf.contains(e.section))
            sections << e.section;
        keysOf[e.section] << DocumentKey{*e.section, e.key};
    }
    QList<DocumentKey> keys;
    for (const QString *section : sections)
        keys << keysOf.value(section);
    return keys;
}

bool storesPort(const QByteArray &content)
{
    return ProfileFile(content).value(Config, PortKey).has_value();
}

DocumentStatus applySettingsDocument(MainForm &form, const ProfileFile &document, DocumentScope scope)
{
    // Undoing an edit made before the load would mix two tables.
    form.prizeHistory.clear();
    DocumentStatus status;
    const QList<Entry> entries = documentEntries(form, scope, ConfigKeyOrder::Document);
    const Entry *current = nullptr;
    try {
        for (const Entry &e : entries) {
            current = &e;
            const QString value = document.value(*e.section, e.key).value_or(e.defaultText);
            apply(e, value);
            if (e.kind == Kind::NumberEntry && keptItsText(e, value))
                status.kept << KeptValue{*e.section, e.key, value, e.list->text};
            // The remote keys that follow select their entries in lists rebuilt
            // for the loaded lane count.
            if (e.list == &form.laneCountList)
                applyLaneCount(form);
        }
    } catch (const ConversionError &error) {
        status.code = DocumentStatus::BadValue;
        status.reason = error.message();
        status.failedSection = *current->section;
        status.failedKey = current->key;
    }
    return status;
}

void noteHalfRead(MainForm &form, const QString &path, const DocumentStatus &status, DocumentScope scope)
{
    if (status.code == DocumentStatus::BadValue) {
        form.halfRead = HalfReadSettings{path, QStringLiteral("[%1] %2").arg(status.failedSection, status.failedKey),
                                         status.reason};
        return;
    }
    // A read of the main sections leaves the ticket rows as they were.
    if (status && form.halfRead && (scope == FullScope || !form.halfRead->key.startsWith(u'[' + Ticket + u']')))
        form.halfRead.reset();
}

DocumentStatus storeSettingsDocument(MainForm &form, ProfileFile &document, DocumentScope scope, ConfigKeyOrder order)
{
    try {
        for (const Entry &e : documentEntries(form, scope, order))
            document.setValue(*e.section, e.key, written(e));
    } catch (const ConversionError &error) {
        return {DocumentStatus::BadValue, error.message()};
    }
    return {};
}

namespace {

// A file that exists but was not read, as a document status.
std::optional<DocumentStatus> unread(const FileRead &file)
{
    if (file.status == FileRead::Failed)
        return DocumentStatus{DocumentStatus::FileError, file.error};
    if (file.status == FileRead::TooLarge)
        return DocumentStatus{DocumentStatus::TooLarge, file.error};
    return std::nullopt;
}

} // namespace

DocumentStatus readSettingsDocument(MainForm &form, const QString &path, DocumentScope scope)
{
    const FileRead file = form.files->read(path);
    if (const auto status = unread(file))
        return *status;
    return applySettingsDocument(form, ProfileFile(file.content), scope);
}

DocumentStatus writeSettingsDocument(MainForm &form, const QString &path, DocumentScope scope, const DocumentWrite &how)
{
    ProfileFile document;
    if (!how.startEmpty) {
        const FileRead file = form.files->read(path);
        // Writing over a file we could not read would drop its other entries.
        if (const auto status = unread(file))
            return *status;
        document = ProfileFile(file.content);
    }
    const DocumentStatus status = storeSettingsDocument(form, document, scope, how.order);
    QString error;
    if (!form.files->replace(path, document.toBytes(), &error))
        return {DocumentStatus::FileError, error};
    return status;
}

namespace {

QString readingLabel(const Entry &e)
{
    switch (e.kind) {
    case Kind::Flag:
        return e.check->caption;
    case Kind::TableValue:
        for (int column = 0; column < 3; ++column) {
            if (e.section == &LaneSections[column])
                return prizeGridHeaderText(column + 1).trimmed() + u' ' + prizeGridLaneLabel(e.key.toInt()).trimmed();
        }
        return {};
    default:
        return labelOf(e);
    }
}

} // namespace

QList<DocumentKeyReading> inspectSettingsDocument(MainForm &form, const ProfileFile &document, DocumentScope scope)
{
    QList<DocumentKeyReading> readings;
    for (const Entry &e : documentEntries(form, scope, ConfigKeyOrder::Document)) {
        const std::optional<QString> found = document.value(*e.section, e.key);
        DocumentKeyReading r;
        r.section = *e.section;
        r.key = e.key;
        r.label = readingLabel(e);
        r.value = found.value_or(e.defaultText);
        r.defaultText = e.defaultText;
        r.outcome = found ? DocumentKeyReading::Applied : DocumentKeyReading::Missing;
        r.list = e.list;
        r.edit = e.edit;

        const ComboBoxState before = e.list ? *e.list : ComboBoxState();
        try {
            apply(e, r.value);
        } catch (const ConversionError &error) {
            r.outcome = DocumentKeyReading::NotConverted;
            r.reason = error.message();
        }
        if (r.outcome != DocumentKeyReading::NotConverted) {
            if ((e.kind == Kind::Flag || e.kind == Kind::TableValue) && !profileInteger(r.value))
                r.outcome = DocumentKeyReading::DefaultTaken;
            if (e.kind == Kind::EntryNumber || e.kind == Kind::NumberEntry) {
                const qint32 p = *parseStrictInt(r.value);
                if (p != before.itemIndex && (p < 0 || p >= e.list->items.size()))
                    r.outcome = DocumentKeyReading::OutsideList;
            }
        }
        if (e.list == &form.laneCountList) {
            try {
                applyLaneCount(form);
            } catch (const ConversionError &error) {
                // Only a lane count that names no entry fails here: keep the one before.
                if (r.outcome == DocumentKeyReading::Applied || r.outcome == DocumentKeyReading::Missing)
                    r.outcome = DocumentKeyReading::NotConverted;
                r.reason = error.message();
                *e.list = before;
                try {
                    applyLaneCount(form);
                } catch (const ConversionError &) {
                    // the lane count before was no better; the grid keeps its shape
                }
            }
        }
        readings << r;
    }
    return readings;
}

} // namespace ld
