#pragma once
// An INI profile file held in memory with the lookup and update rules of the
// Windows private-profile functions, which the existing files and the existing
// tool rely on:
// - section and key names match without regard to letter case; only the first
//   section of a name, and within it the first key of a name, counts;
// - writing a key replaces its value in place; a missing key goes after the last
//   non-blank line of its section, a missing section to the end of the file;
// - a key with an empty value is present; a line without '=' is no key;
// - blanks around names and values are not part of them, and a value enclosed in
//   matching quotes reads without them; at most 2047 characters are read.
// Every line that is not rewritten keeps its bytes and its line end, whatever
// its encoding. Lines we add end in CR LF. Text is in the encoding of
// ProfileText.h (the ANSI code page on Windows, UTF-8 elsewhere), so the ASCII
// values the tool writes are plain ASCII.
//
// No library gives exactly these rules while keeping foreign lines byte for
// byte (they regenerate the file, sort, escape or lower-case keys, or keep the
// last of duplicate keys), hence this small layer.
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class ProfileFile {
public:
    static constexpr int MaxValueLength = 2047;

    ProfileFile() = default;
    explicit ProfileFile(const QByteArray &content);

    QByteArray toBytes() const;

    // The key's value, or nothing when the section or the key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Line breaks in the value would split the entry; they become blanks.
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    struct Line {
        QByteArray text;
        QByteArray end; // "\r\n", "\n", "\r", or empty for a last line without one
    };
    struct Section {
        QList<Line> lines; // the header line first, except for the lines before any section
        QHash<QString, int> keys; // folded key name -> first line holding it
    };

    void index(int sectionIndex);
    void addSection(const QString &name);
    void terminateLastLine();

    QList<Section> m_sections{Section{}}; // m_sections[0]: the lines before the first section header
    QHash<QString, int> m_sectionIndex; // folded section name -> first section of that name
};
