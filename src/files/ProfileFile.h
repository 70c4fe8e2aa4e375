#pragma once
// An INI profile file held in memory with the lookup and update rules of the
// Windows private-profile functions, which the existing files and the existing
// tool rely on:
// - section and key names match without regard to letter case; only the first
//   section of a name, and within it the first key of a name, counts;
// - writing a key replaces its value in place; a missing key goes after the last
//   non-blank line of its section, a missing section to the end of the file;
// - a key with an empty value is present; a line without '=' names a key
//   without a value: it reads as absent, hides later entries of its key, and
//   writing the key fills that line;
// - blanks around names and values are not part of them, and a value enclosed in
//   matching quotes reads without them; at most 2047 characters are read.
// A UTF-8 byte-order mark in front of the first line (Notepad writes one) is
// no part of that line, and is kept in front of it when the file is written.
// Every line that is not rewritten keeps its bytes and its line end, whatever
// its encoding. Lines we add end in CR LF. Text is in the encoding of
// ProfileText.h (the ANSI code page on Windows, UTF-8 elsewhere), so the ASCII
// values the tool writes are plain ASCII.
//
// The content is kept as it came, and only what is asked for is indexed: the
// section headers on the first lookup, a section's keys on the first lookup in
// it, each as a hash of the name to its first line. Memory stays near the
// file's size whatever its lines look like.
//
// No library gives exactly these rules while keeping foreign lines byte for
// byte (they regenerate the file, sort, escape or lower-case keys, or keep the
// last of duplicate keys), hence this small layer.
#include <map>
#include <optional>
#include <vector>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace ld {

class ProfileFile {
public:
    static constexpr int MaxValueLength = 2047;

    ProfileFile() = default;
    // Content up to 4 GiB; settings files are refused long before.
    explicit ProfileFile(const QByteArray &content);

    QByteArray toBytes() const;

    // The key's value, or nothing when the section or the key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Line breaks in the value would split the entry; they become blanks.
    void setValue(const QString &section, const QString &key, const QString &value);

    // The content's sections in file order, each with the names of its keys
    // as the file spells them, a name seen again included (only the first
    // counts). Lines before the first section header belong to none and are
    // left out; so are the changes made since the content was read.
    struct SectionNames {
        QString name;
        QStringList keys;
    };
    QList<SectionNames> names() const;

private:
    // A line of the content: [start, textEnd) is its text, the line end runs
    // up to next.
    struct Line {
        qsizetype start;
        qsizetype textEnd;
        qsizetype next;
    };
    // The first line whose (folded) name has this hash; sorted by hash.
    struct IndexEntry {
        quint32 hash;
        quint32 line;
        bool operator<(const IndexEntry &o) const { return hash < o.hash || (hash == o.hash && line < o.line); }
    };
    void indexLines(std::vector<IndexEntry> &index, qsizetype from, qsizetype to,
                    std::optional<QByteArrayView> (*nameOf)(QByteArrayView line)) const;
    static std::optional<qsizetype> firstOfHash(const std::vector<IndexEntry> &index, quint32 hash);

    struct Section {
        qsizetype body = -1;  // first line after the header; -1 for a section added here
        qsizetype end = -1;   // the next header, or the end of the content
        QByteArray nameBytes; // of a section added here
        bool keysIndexed = false;
        std::vector<IndexEntry> keys;       // the content's lines of this section, by key
        QMultiHash<quint32, int> addedKeys; // hash of the key -> added lines
        qsizetype insertAt = -1;            // where added lines go, once known
        QList<QByteArray> added;            // lines added to the section, without line end
    };

    Line lineAt(qsizetype start) const;
    QByteArrayView textOf(qsizetype line) const; // as rewritten, if it was
    QByteArrayView addedOrContentText(const Section &section, qsizetype ref) const;
    class Name;
    int findSection(const Name &name) const;
    std::optional<qsizetype> findKey(int section, const Name &name) const;
    void indexHeaders() const;
    void indexKeys(Section &section) const;
    qsizetype insertionPoint(Section &section) const;

    QByteArray m_content; // without the byte-order mark
    bool m_byteOrderMark = false;
    mutable bool m_headersIndexed = false;
    mutable std::vector<IndexEntry> m_headers;              // the section headers, by name
    mutable std::vector<Section> m_sections;                // the sections looked up so far, and those added
    mutable QList<std::pair<QString, int>> m_sectionByName; // a name as asked for -> index in m_sections
    mutable QHash<qsizetype, int> m_sectionAt;              // header offset -> index in m_sections
    QList<int> m_addedOrder;                                // sections added here, in order
    std::map<qsizetype, QByteArray> m_rewritten;            // line offset -> its new text; the line end stays
};

} // namespace ld
