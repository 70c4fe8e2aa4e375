/*
 * Compares the names in a document with the table of known sections and keys. One function decides
 * whether the content is a settings document, by looking for bytes that are no text and then for a
 * single known value. The other walks through the document's sections and keys and warns of
 * unknown or repeated ones, with a hint where one can be found. Names are compared without regard
 * to case throughout.
 */
#include "cli/DocumentNames.h"

#include <algorithm>
#include <QSet>

#include "cli/NearestName.h"
#include "cli/ToolText.h"
#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "form/StrictInt.h"

namespace ld {

namespace {

// The known sections in the order a new document holds them, each with its keys.
struct KnownSection {
    QString name;
    QStringList keys;
};

// Groups neighbouring table entries of the same section, so the table must list a section's keys
// together; a section that came back later would be entered twice. A section is created along with
// its first key and so is never empty.
QList<KnownSection> knownSections()
{
    QList<KnownSection> sections;
    for (const DocumentKey &k : settingsDocumentKeys(FullScope)) {
        if (sections.isEmpty() || sections.last().name != k.section)
            sections.append({k.section, {}});
        sections.last().keys << k.key;
    }
    return sections;
}

// The pointer leads into the list passed in and is good only as long as that list lives unchanged.
const KnownSection *sectionNamed(const QList<KnownSection> &sections, const QString &name)
{
    for (const KnownSection &s : sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

bool isComment(const QString &key)
{
    return key.startsWith(u';') || key.startsWith(u'#');
}

// The lane sections' keys are the lanes' numbers.
bool numberedKeys(const KnownSection &section)
{
    return std::all_of(section.keys.cbegin(), section.keys.cend(),
                       [](const QString &k) { return parseStrictInt(k).has_value(); });
}

// The first hint that fits wins: the range of lanes, then a similar key of the same section, then
// the same key in another section.
QString unknownKeyMessage(const QList<KnownSection> &sections, const KnownSection &in, const QString &key)
{
    if (numberedKeys(in))
        return ToolText::tr("no such lane (the table has lanes %1 to %2); never read")
            .arg(in.keys.constFirst(), in.keys.constLast());
    const QString near = nearestName(key, in.keys);
    if (!near.isEmpty())
        return ToolText::tr("did you mean %1?").arg(near);
    for (const KnownSection &other : sections) {
        if (&other != &in && other.keys.contains(key, Qt::CaseInsensitive))
            return ToolText::tr("a key of [%1], never read in [%2]").arg(other.name, in.name);
    }
    return ToolText::tr("no key the tool reads");
}

CheckFinding warning(const QString &section, const QString &key, const QString &message)
{
    return {CheckFinding::Warning, section, key, QString(), QString(), message};
}

} // namespace

std::optional<QString> whyNotASettingsDocument(const QByteArray &content)
{
    if (content.isEmpty())
        return ToolText::tr("the file is empty");
    for (qsizetype i = 0; i < content.size(); ++i) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed, and would
        // be taken for control characters. ASCII letters in UTF-16 are refused here, for their
        // zero bytes.
        const uchar c = uchar(content[i]);
        // Tab, line ends, vertical tab and form feed are text; other control
        // characters are not, whatever the encoding.
        if (c < 0x20 && !(c >= 0x09 && c <= 0x0D))
            return ToolText::tr("byte 0x%1 at offset %2 is no text")
                .arg(QString::number(c, 16).toUpper().rightJustified(2, u'0'))
                .arg(i);
    }
    const ProfileFile document(content);
    for (const DocumentKey &k : settingsDocumentKeys(FullScope)) {
        // One known key that is present is enough; whether its value can be used is not asked
        // here.
        if (document.value(k.section, k.key))
            return std::nullopt;
    }
    return ToolText::tr("it holds no known section and key");
}

QList<CheckFinding> unreadNames(const ProfileFile &document)
{
    const QList<KnownSection> sections = knownSections();
    QStringList sectionNames;
    for (const KnownSection &s : sections)
        sectionNames << s.name;

    QList<CheckFinding> found;
    QSet<QString> seenSections;
    for (const ProfileFile::SectionNames &s : document.names()) {
        const KnownSection *known = sectionNamed(sections, s.name);
        if (!known) {
            // An unknown section is mentioned only when its name resembles a known one, and its
            // keys are not examined in either case.
            const QString near = nearestName(s.name, sectionNames);
            if (!near.isEmpty())
                found << warning(s.name, QString(), ToolText::tr("section never read: did you mean [%1]?").arg(near));
            continue;
        }
        // Tested by the known spelling, so [config] after [Config] counts as a repeat. The keys of
        // the repeated section are skipped, as the whole of it is unread.
        if (seenSections.contains(known->name)) {
            found << warning(s.name, QString(), ToolText::tr("section again: only the first of its name is read"));
            continue;
        }
        seenSections << known->name;
        QSet<QString> seenKeys;
        for (const QString &key : s.keys) {
            if (key.isEmpty() || isComment(key))
                continue;
            // Folded so that two spellings differing only in case count as one key. An unknown key
            // is reported at each occurrence, because that test comes before the one for repeats.
            const QString folded = key.toCaseFolded();
            if (!known->keys.contains(key, Qt::CaseInsensitive)) {
                found << warning(known->name, key, unknownKeyMessage(sections, *known, key));
            } else if (seenKeys.contains(folded)) {
                found << warning(known->name, key, ToolText::tr("key again: only the first of its name is read"));
            }
            seenKeys << folded;
        }
    }
    return found;
}

} // namespace ld
