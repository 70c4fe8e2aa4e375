#include "files/ProfileFile.h"
#include "files/ProfileText.h"

#include <algorithm>
#include <limits>

namespace ld {

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");
const QByteArray Utf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes[from]))
        ++from;
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    return bytes.sliced(from, to - from);
}

// The file's text encoding (ProfileText.h), in one place: names and values as
// they are read from the file and written to it. Both encodings are ASCII
// supersets, which the ASCII shortcuts below rely on.
QString fromFile(QByteArrayView bytes)
{
    return profileText(bytes.toByteArray());
}

QByteArray toFile(const QString &text)
{
    return profileBytes(text);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// FNV-1a over the UTF-16 units of a case-folded name. ASCII names, as nearly
// all are, fold by lowering their letters, with no string made.
quint32 hashUnit(quint32 h, char16_t unit)
{
    return (h ^ unit) * 16777619u;
}

quint32 foldedHash(const QString &folded)
{
    quint32 h = 2166136261u;
    for (const QChar c : folded)
        h = hashUnit(h, c.unicode());
    return h;
}

quint32 nameHash(QByteArrayView name)
{
    if (!isAscii(name))
        return foldedHash(fromFile(name).toCaseFolded());
    quint32 h = 2166136261u;
    for (const char c : name)
        h = hashUnit(h, char16_t(asciiLower(c)));
    return h;
}

} // namespace

// A name asked for: its hash as the index keeps it, and a comparison with a
// name in the file that folds nothing when both are ASCII.
class ProfileFile::Name {
public:
    explicit Name(const QString &text)
        : m_text(text)
        , m_ascii(isAscii(QStringView(text)))
    {
        if (m_ascii) {
            quint32 h = 2166136261u;
            for (const QChar c : text)
                h = hashUnit(h, char16_t(asciiLower(char(c.unicode()))));
            m_hash = h;
        } else {
            m_folded = text.toCaseFolded();
            m_hash = foldedHash(m_folded);
        }
    }
    const QString &text() const { return m_text; }
    quint32 hash() const { return m_hash; }
    bool matches(std::optional<QByteArrayView> bytes) const
    {
        if (!bytes)
            return false;
        if (m_ascii && isAscii(*bytes)) {
            if (bytes->size() != m_text.size())
                return false;
            for (qsizetype i = 0; i < bytes->size(); ++i)
                if (asciiLower((*bytes)[i]) != asciiLower(char(m_text[i].unicode())))
                    return false;
            return true;
        }
        if (m_folded.isEmpty())
            m_folded = m_text.toCaseFolded();
        return fromFile(*bytes).toCaseFolded() == m_folded;
    }

private:
    const QString &m_text;
    bool m_ascii;
    quint32 m_hash = 0;
    mutable QString m_folded;
};

namespace {

// The name of a section header line "[name]": up to the last ']'.
std::optional<QByteArrayView> sectionNameBytes(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    if (close < 1)
        return std::nullopt;
    return trimmed(t.sliced(1, close - 1));
}

// The key a line names: the part before '=', or the whole line when it has
// none. Nothing for a blank line.
std::optional<QByteArrayView> keyNameBytes(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    const QByteArrayView name = trimmed(eq < 0 ? line : line.first(eq));
    if (eq < 0 && name.isEmpty())
        return std::nullopt;
    return name;
}

bool isSectionHeader(QByteArrayView line)
{
    return sectionNameBytes(line).has_value();
}

// Whether what follows in out starts a line; from is where the lines begin.
bool endsLine(const QByteArray &out, qsizetype from)
{
    return out.size() == from || out.endsWith('\n') || out.endsWith('\r');
}

} // namespace

ProfileFile::ProfileFile(const QByteArray &content)
    : m_content(content)
    , m_byteOrderMark(content.startsWith(Utf8ByteOrderMark))
{
    Q_ASSERT(content.size() <= qsizetype(std::numeric_limits<quint32>::max()));
    // Read as part of the first line, the mark would hide a header there.
    if (m_byteOrderMark)
        m_content.remove(0, Utf8ByteOrderMark.size());
}

ProfileFile::Line ProfileFile::lineAt(qsizetype start) const
{
    const qsizetype n = m_content.size();
    const char *data = m_content.constData();
    // The line ends at the first CR or LF. One pass that stops there: a search
    // for either byte alone runs on to the end of a file without it (lone CRs,
    // LFs only), which made reading such a file quadratic.
    qsizetype i = start;
    while (i < n && data[i] != '\n' && data[i] != '\r')
        ++i;
    qsizetype next = i;
    if (next < n)
        next += (data[next] == '\r' && next + 1 < n && data[next + 1] == '\n') ? 2 : 1;
    return {start, i, next};
}

QByteArrayView ProfileFile::textOf(qsizetype line) const
{
    const auto it = m_rewritten.find(line);
    if (it != m_rewritten.end())
        return it->second;
    const Line l = lineAt(line);
    return QByteArrayView(m_content).sliced(l.start, l.textEnd - l.start);
}

QByteArrayView ProfileFile::addedOrContentText(const Section &section, qsizetype ref) const
{
    return ref < 0 ? QByteArrayView(section.added.at(-1 - ref)) : textOf(ref);
}

void ProfileFile::indexLines(std::vector<IndexEntry> &index, qsizetype from, qsizetype to,
                             std::optional<QByteArrayView> (*nameOf)(QByteArrayView line)) const
{
    // Counted first, so that the index takes no more room than its entries.
    auto forEachName = [&](auto &&take) {
        for (qsizetype at = from; at < to;) {
            const Line line = lineAt(at);
            if (const auto name = nameOf(QByteArrayView(m_content).sliced(at, line.textEnd - at)))
                take(*name, at);
            at = line.next;
        }
    };
    size_t count = 0;
    forEachName([&count](QByteArrayView, qsizetype) { ++count; });
    index.reserve(count);
    forEachName([&index](QByteArrayView name, qsizetype at) { index.push_back({nameHash(name), quint32(at)}); });
    // Sorted by hash, each hash with its first line only.
    std::sort(index.begin(), index.end());
    index.erase(std::unique(index.begin(), index.end(),
                            [](const IndexEntry &a, const IndexEntry &b) { return a.hash == b.hash; }),
                index.end());
}

std::optional<qsizetype> ProfileFile::firstOfHash(const std::vector<IndexEntry> &index, quint32 hash)
{
    const auto it = std::lower_bound(index.begin(), index.end(), IndexEntry{hash, 0});
    if (it == index.end() || it->hash != hash)
        return std::nullopt;
    return qsizetype(it->line);
}

void ProfileFile::indexHeaders() const
{
    if (m_headersIndexed)
        return;
    m_headersIndexed = true;
    indexLines(m_headers, 0, m_content.size(), sectionNameBytes);
}

int ProfileFile::findSection(const Name &name) const
{
    for (const auto &[asked, index] : m_sectionByName)
        if (asked == name.text())
            return index;
    indexHeaders();
    int found = -1;
    if (const auto hit = firstOfHash(m_headers, name.hash())) {
        // The first header of this hash; a header of this name is this one or
        // a later one, should two names share the hash.
        for (qsizetype at = *hit; at < m_content.size() && found < 0;) {
            const Line line = lineAt(at);
            if (name.matches(sectionNameBytes(QByteArrayView(m_content).sliced(at, line.textEnd - at)))) {
                // Asked for before under another spelling?
                if (const auto known = m_sectionAt.constFind(at); known != m_sectionAt.cend()) {
                    found = *known;
                    break;
                }
                Section section;
                section.body = line.next;
                section.end = m_content.size();
                for (qsizetype next = line.next; next < m_content.size();) {
                    const Line l = lineAt(next);
                    if (isSectionHeader(QByteArrayView(m_content).sliced(next, l.textEnd - next))) {
                        section.end = next;
                        break;
                    }
                    next = l.next;
                }
                m_sections.push_back(std::move(section));
                found = int(m_sections.size() - 1);
                m_sectionAt.insert(at, found);
            }
            at = line.next;
        }
    }
    for (qsizetype i = 0; i < m_addedOrder.size() && found < 0; ++i)
        if (name.matches(QByteArrayView(m_sections[m_addedOrder[i]].nameBytes)))
            found = m_addedOrder[i];
    if (found >= 0)
        m_sectionByName.append({name.text(), found});
    return found;
}

void ProfileFile::indexKeys(Section &section) const
{
    if (section.keysIndexed)
        return;
    section.keysIndexed = true;
    if (section.body < 0)
        return;
    indexLines(section.keys, section.body, section.end, keyNameBytes);
}

std::optional<qsizetype> ProfileFile::findKey(int s, const Name &name) const
{
    Section &section = m_sections[s];
    indexKeys(section);
    if (const auto hit = firstOfHash(section.keys, name.hash())) {
        // The first line of this hash; the key's own line is this one or a
        // later one, should two names share the hash.
        for (qsizetype at = *hit; at < section.end;) {
            const Line line = lineAt(at);
            if (name.matches(keyNameBytes(QByteArrayView(m_content).sliced(at, line.textEnd - at))))
                return at;
            at = line.next;
        }
    }
    for (auto it = section.addedKeys.constFind(name.hash()); it != section.addedKeys.cend() && it.key() == name.hash();
         ++it)
        if (name.matches(keyNameBytes(section.added.at(*it))))
            return -1 - qsizetype(*it);
    return std::nullopt;
}

std::optional<QString> ProfileFile::value(const QString &sectionName, const QString &key) const
{
    const int s = findSection(Name(sectionName));
    if (s < 0)
        return std::nullopt;
    const auto ref = findKey(s, Name(key));
    if (!ref)
        return std::nullopt;
    const QByteArrayView text = addedOrContentText(m_sections[s], *ref);
    const qsizetype eq = text.indexOf('=');
    if (eq < 0) // a key without a value
        return std::nullopt;
    QByteArrayView v = trimmed(text.sliced(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    // No more than the characters read need decoding: even three bytes a
    // character leave them whole within four bytes a character.
    return fromFile(v.first(std::min<qsizetype>(v.size(), 4 * MaxValueLength))).left(MaxValueLength);
}

QList<ProfileFile::SectionNames> ProfileFile::names() const
{
    QList<SectionNames> sections;
    for (qsizetype at = 0; at < m_content.size();) {
        const Line line = lineAt(at);
        const QByteArrayView text = QByteArrayView(m_content).sliced(at, line.textEnd - at);
        if (const auto header = sectionNameBytes(text))
            sections.append({fromFile(*header), {}});
        else if (const auto key = keyNameBytes(text); key && !sections.isEmpty())
            sections.last().keys.append(fromFile(*key));
        at = line.next;
    }
    return sections;
}

qsizetype ProfileFile::insertionPoint(Section &section) const
{
    if (section.insertAt < 0) {
        // After the last non-blank line, so that blank lines keep separating
        // sections; right after the header when there is none.
        section.insertAt = section.body;
        for (qsizetype at = section.body; at < section.end;) {
            const Line line = lineAt(at);
            if (!trimmed(QByteArrayView(m_content).sliced(at, line.textEnd - at)).isEmpty())
                section.insertAt = line.next;
            at = line.next;
        }
    }
    return section.insertAt;
}

void ProfileFile::setValue(const QString &sectionName, const QString &key, const QString &value)
{
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray bytes = toFile(clean);

    int s = findSection(Name(sectionName));
    if (s < 0) {
        Section section;
        section.nameBytes = toFile(sectionName);
        section.keysIndexed = true;
        m_sections.push_back(std::move(section));
        s = int(m_sections.size() - 1);
        m_addedOrder.append(s);
        m_sectionByName.append({sectionName, s});
    }
    Section &section = m_sections[s];
    const Name name(key);
    if (const auto ref = findKey(s, name)) {
        const QByteArrayView text = addedOrContentText(section, *ref);
        const qsizetype eq = text.indexOf('=');
        QByteArray rewritten;
        if (eq < 0) { // a bare key line gets its value where it stands
            const QByteArrayView name = trimmed(text);
            rewritten = text.first(name.data() + name.size() - text.data()).toByteArray() + '=' + bytes;
        } else if (trimmed(text.sliced(eq + 1)) != bytes) {
            rewritten = text.first(eq + 1).toByteArray() + bytes; // the key as spelled in the file stays
        } else {
            return; // the same value leaves the line byte for byte
        }
        if (*ref < 0)
            section.added[-1 - *ref] = rewritten;
        else
            m_rewritten[*ref] = rewritten;
        return;
    }
    if (section.body >= 0)
        insertionPoint(section);
    section.addedKeys.insert(name.hash(), int(section.added.size()));
    section.added.append(toFile(key) + '=' + bytes);
}

QByteArray ProfileFile::toBytes() const
{
    // What changes the content, in the order of the content: rewritten lines
    // and the places where sections get their added lines.
    std::map<qsizetype, const Section *> insertions;
    qsizetype extra = 0;
    for (const Section &section : m_sections) {
        if (section.body >= 0 && !section.added.isEmpty())
            insertions.emplace(section.insertAt, &section);
        for (const QByteArray &line : section.added)
            extra += line.size() + 2 * LineEnd.size();
    }
    for (const auto &[at, text] : m_rewritten)
        extra += text.size();

    QByteArray out;
    out.reserve(m_content.size() + extra + 64);
    if (m_byteOrderMark)
        out += Utf8ByteOrderMark;
    const qsizetype firstLine = out.size();
    auto addLines = [&out, firstLine](const Section &section) {
        if (!endsLine(out, firstLine)) // a last line without line end gets one
            out += LineEnd;
        for (const QByteArray &line : section.added)
            out += line + LineEnd;
    };
    qsizetype copied = 0;
    auto rewritten = m_rewritten.cbegin();
    auto inserted = insertions.cbegin();
    while (rewritten != m_rewritten.cend() || inserted != insertions.cend()) {
        const bool insertNext
            = rewritten == m_rewritten.cend() || (inserted != insertions.cend() && inserted->first < rewritten->first);
        const qsizetype at = insertNext ? inserted->first : rewritten->first;
        out.append(m_content.constData() + copied, at - copied);
        copied = at;
        if (insertNext) {
            addLines(*inserted->second);
            ++inserted;
        } else {
            out += rewritten->second;
            copied = lineAt(at).textEnd; // the old text goes, its line end stays
            ++rewritten;
        }
    }
    out.append(m_content.constData() + copied, m_content.size() - copied);
    for (const int s : m_addedOrder) {
        if (!endsLine(out, firstLine))
            out += LineEnd;
        out += '[' + m_sections[s].nameBytes + ']' + LineEnd;
        for (const QByteArray &line : m_sections[s].added)
            out += line + LineEnd;
    }
    return out;
}

} // namespace ld
