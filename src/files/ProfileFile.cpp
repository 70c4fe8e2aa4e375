#include "files/ProfileFile.h"

#include <algorithm>
#include <limits>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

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

QString fold(const QString &name)
{
    return name.toCaseFolded();
}

// FNV-1a over the UTF-16 units of a folded name. Names of ASCII bytes, as
// nearly all are, hash straight from the file's bytes, with no string made.
quint32 hashUnit(quint32 h, char16_t unit)
{
    return (h ^ unit) * 16777619u;
}

quint32 nameHash(const QString &folded)
{
    quint32 h = 2166136261u;
    for (const QChar c : folded)
        h = hashUnit(h, c.unicode());
    return h;
}

quint32 nameHash(QByteArrayView name)
{
    quint32 h = 2166136261u;
    for (const char c : name) {
        if (uchar(c) >= 0x80)
            return nameHash(QString::fromUtf8(name).toCaseFolded());
        h = hashUnit(h, char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return h;
}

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

bool names(std::optional<QByteArrayView> name, const QString &folded)
{
    return name && QString::fromUtf8(*name).toCaseFolded() == folded;
}

bool endsLine(const QByteArray &out)
{
    return out.isEmpty() || out.endsWith('\n') || out.endsWith('\r');
}

} // namespace

ProfileFile::ProfileFile(const QByteArray &content)
    : m_content(content)
{
    Q_ASSERT(content.size() <= qsizetype(std::numeric_limits<quint32>::max()));
}

ProfileFile::Line ProfileFile::lineAt(qsizetype start) const
{
    const qsizetype n = m_content.size();
    const char *data = m_content.constData();
    qsizetype i = start;
    while (i < n && data[i] != '\r' && data[i] != '\n')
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

int ProfileFile::findSection(const QString &folded) const
{
    indexHeaders();
    if (const auto hit = firstOfHash(m_headers, nameHash(folded))) {
        // The first header of this hash; a header of this name is this one or
        // a later one, should two names share the hash.
        for (qsizetype at = *hit; at < m_content.size();) {
            const Line line = lineAt(at);
            if (names(sectionNameBytes(QByteArrayView(m_content).sliced(at, line.textEnd - at)), folded)) {
                if (const auto known = m_sectionAt.constFind(at); known != m_sectionAt.cend())
                    return *known;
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
                m_sectionAt.insert(at, int(m_sections.size() - 1));
                return int(m_sections.size() - 1);
            }
            at = line.next;
        }
    }
    return m_addedSections.value(folded, -1);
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

std::optional<qsizetype> ProfileFile::findKey(int s, const QString &folded) const
{
    Section &section = m_sections[s];
    indexKeys(section);
    if (const auto hit = firstOfHash(section.keys, nameHash(folded))) {
        // The first line of this hash; the key's own line is this one or a
        // later one, should two names share the hash.
        for (qsizetype at = *hit; at < section.end;) {
            const Line line = lineAt(at);
            if (names(keyNameBytes(QByteArrayView(m_content).sliced(at, line.textEnd - at)), folded))
                return at;
            at = line.next;
        }
    }
    if (const auto added = section.addedKeys.constFind(folded); added != section.addedKeys.cend())
        return -1 - qsizetype(*added);
    return std::nullopt;
}

std::optional<QString> ProfileFile::value(const QString &sectionName, const QString &key) const
{
    const int s = findSection(fold(sectionName));
    if (s < 0)
        return std::nullopt;
    const auto ref = findKey(s, fold(key));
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
    return QString::fromUtf8(v.first(std::min<qsizetype>(v.size(), 4 * MaxValueLength))).left(MaxValueLength);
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
    const QByteArray bytes = clean.toUtf8();

    const QString foldedSection = fold(sectionName);
    int s = findSection(foldedSection);
    if (s < 0) {
        Section section;
        section.name = sectionName;
        section.keysIndexed = true;
        m_sections.push_back(std::move(section));
        s = int(m_sections.size() - 1);
        m_addedSections.insert(foldedSection, s);
        m_addedOrder.append(s);
    }
    Section &section = m_sections[s];
    const QString foldedKey = fold(key);
    if (const auto ref = findKey(s, foldedKey)) {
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
    section.addedKeys.insert(foldedKey, int(section.added.size()));
    section.added.append(key.toUtf8() + '=' + bytes);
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
    auto addLines = [&out](const Section &section) {
        if (!endsLine(out)) // a last line without line end gets one
            out += LineEnd;
        for (const QByteArray &line : section.added)
            out += line + LineEnd;
    };
    qsizetype copied = 0;
    auto rewritten = m_rewritten.cbegin();
    auto inserted = insertions.cbegin();
    while (rewritten != m_rewritten.cend() || inserted != insertions.cend()) {
        const bool insertNext =
            rewritten == m_rewritten.cend() || (inserted != insertions.cend() && inserted->first < rewritten->first);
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
        if (!endsLine(out))
            out += LineEnd;
        out += '[' + m_sections[s].name.toUtf8() + ']' + LineEnd;
        for (const QByteArray &line : m_sections[s].added)
            out += line + LineEnd;
    }
    return out;
}
