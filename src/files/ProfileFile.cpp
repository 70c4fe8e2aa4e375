#include "files/ProfileFile.h"

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArray trimmed(const QByteArray &bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && isBlank(bytes[from]))
        ++from;
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    return bytes.mid(from, to - from);
}

QString fold(const QString &name)
{
    return name.toCaseFolded();
}

// The name of a section header line "[name]": up to the last ']'.
std::optional<QString> sectionName(const QByteArray &line)
{
    const QByteArray t = trimmed(line);
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    if (close < 1)
        return std::nullopt;
    return QString::fromUtf8(trimmed(t.mid(1, close - 1)));
}

bool isBlankLine(const QByteArray &line)
{
    return trimmed(line).isEmpty();
}

} // namespace

ProfileFile::ProfileFile(const QByteArray &content)
{
    const qsizetype n = content.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype i = start;
        while (i < n && content[i] != '\r' && content[i] != '\n')
            ++i;
        Line line{content.mid(start, i - start), {}};
        if (i < n) {
            const qsizetype endLength = (content[i] == '\r' && i + 1 < n && content[i + 1] == '\n') ? 2 : 1;
            line.end = content.mid(i, endLength);
            i += endLength;
        }
        start = i;
        if (sectionName(line.text))
            m_sections.append(Section{});
        m_sections.last().lines.append(line);
    }
    // Only the first section of a name counts.
    for (int s = 1; s < m_sections.size(); ++s) {
        const QString name = fold(*sectionName(m_sections[s].lines.first().text));
        if (!m_sectionIndex.contains(name))
            m_sectionIndex.insert(name, s);
        index(s);
    }
}

void ProfileFile::index(int sectionIndex)
{
    Section &section = m_sections[sectionIndex];
    for (int i = 1; i < section.lines.size(); ++i) {
        const QByteArray &text = section.lines[i].text;
        const qsizetype eq = text.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = fold(QString::fromUtf8(trimmed(text.left(eq))));
        if (!section.keys.contains(key))
            section.keys.insert(key, i);
    }
}

QByteArray ProfileFile::toBytes() const
{
    QByteArray out;
    for (const Section &section : m_sections)
        for (const Line &line : section.lines)
            out += line.text + line.end;
    return out;
}

std::optional<QString> ProfileFile::value(const QString &section, const QString &key) const
{
    const int s = m_sectionIndex.value(fold(section), -1);
    if (s < 0)
        return std::nullopt;
    const int i = m_sections[s].keys.value(fold(key), -1);
    if (i < 0)
        return std::nullopt;
    const QByteArray &text = m_sections[s].lines[i].text;
    QString v = QString::fromUtf8(trimmed(text.mid(text.indexOf('=') + 1)));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(MaxValueLength);
}

void ProfileFile::setValue(const QString &section, const QString &key, const QString &value)
{
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray bytes = clean.toUtf8();

    int s = m_sectionIndex.value(fold(section), -1);
    if (s < 0) {
        addSection(section);
        s = int(m_sections.size() - 1);
    }
    Section &sec = m_sections[s];
    const QString folded = fold(key);
    const int existing = sec.keys.value(folded, -1);
    if (existing >= 0) {
        Line &line = sec.lines[existing];
        const qsizetype eq = line.text.indexOf('=');
        if (trimmed(line.text.mid(eq + 1)) != bytes)
            line.text = line.text.left(eq + 1) + bytes; // the key as spelled in the file stays
        return;
    }
    // After the last non-blank line, so that blank lines keep separating sections.
    // Only blank lines follow, so no key's line index moves.
    int at = int(sec.lines.size());
    while (at > 1 && isBlankLine(sec.lines[at - 1].text))
        --at;
    if (sec.lines[at - 1].end.isEmpty())
        sec.lines[at - 1].end = LineEnd;
    sec.lines.insert(at, Line{key.toUtf8() + '=' + bytes, LineEnd});
    sec.keys.insert(folded, at);
}

void ProfileFile::addSection(const QString &name)
{
    terminateLastLine();
    Section section;
    section.lines.append(Line{'[' + name.toUtf8() + ']', LineEnd});
    m_sections.append(section);
    m_sectionIndex.insert(fold(name), int(m_sections.size() - 1));
}

void ProfileFile::terminateLastLine()
{
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
        if (!s->lines.isEmpty()) {
            if (s->lines.last().end.isEmpty())
                s->lines.last().end = LineEnd;
            return;
        }
    }
}
