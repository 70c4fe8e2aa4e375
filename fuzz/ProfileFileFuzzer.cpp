// The profile-file layer: any file content, then any sequence of reads and
// writes by names of the kinds the tool uses (any letter case, non-ASCII too).
// Invariants: a written value reads back as the profile rules read it; the
// bytes written read back as the object in memory does; a write changes one
// line, or adds one line or one section with its line, and every other line
// keeps its bytes and its line end.
#include <fuzzer/FuzzedDataProvider.h>

#include <QList>
#include <QStringDecoder>

#include "FuzzCheck.h"
#include "files/ProfileFile.h"

using namespace ld;

namespace {

const char *const Sections[]
    = {"Config", "config", "CONFIG", "DataS1", "datas1", "ConfigChaiPiao", "s", "S", "Ünï", "ÜNÏ", ""};
const char *const Keys[] = {"COM", "com", "ComboBox_DYS", "COMBOBOX_DYS", "1", "100", "k", "K", "ü", "Ü", "x_y", ""};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// What reading gives for a value written as `written`: line breaks were
// blanks, blanks around it and one pair of enclosing quotes do not count, and
// no more than 2047 characters are read.
QString readBack(const QString &written)
{
    QByteArray b = QString(written).replace(u'\r', u' ').replace(u'\n', u' ').toUtf8();
    while (!b.isEmpty() && isBlank(b.front()))
        b.remove(0, 1);
    while (!b.isEmpty() && isBlank(b.back()))
        b.chop(1);
    if (b.size() >= 2 && (b.front() == '"' || b.front() == '\'') && b.back() == b.front())
        b = b.mid(1, b.size() - 2);
    // A value may begin with U+FEFF: it is text there, not a byte-order mark to drop.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return QString(decoder.decode(b)).left(ProfileFile::MaxValueLength);
}

struct Line {
    QByteArray text, end;
    bool operator==(const Line &o) const { return text == o.text && end == o.end; }
};

QList<Line> linesOf(const QByteArray &bytes)
{
    QList<Line> lines;
    for (qsizetype start = 0, n = bytes.size(); start < n;) {
        qsizetype i = start;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        qsizetype next = i;
        if (next < n)
            next += (bytes[next] == '\r' && next + 1 < n && bytes[next + 1] == '\n') ? 2 : 1;
        lines.append({bytes.mid(start, i - start), bytes.mid(i, next - i)});
        start = next;
    }
    return lines;
}

// A write leaves every line it does not rewrite as it was: one line changed
// (same line end), or one line added, or a section header and its line added;
// a last line without line end may have got one first.
void requireOneLineChanged(const QByteArray &before, const QByteArray &after)
{
    // A byte-order mark is read as nothing and kept in front: the lines are what follows it.
    const QByteArray mark("\xEF\xBB\xBF");
    QList<Line> a = linesOf(before.startsWith(mark) ? before.mid(3) : before),
                b = linesOf(after.startsWith(mark) ? after.mid(3) : after);
    while (!a.isEmpty() && !b.isEmpty() && a.front() == b.front())
        a.removeFirst(), b.removeFirst();
    while (!a.isEmpty() && !b.isEmpty() && a.back() == b.back())
        a.removeLast(), b.removeLast();
    if (a.size() == 1 && a.front().end.isEmpty() && !b.isEmpty() && b.front().text == a.front().text
        && b.front().end == "\r\n")
        a.removeFirst(), b.removeFirst();
    const QString detail = QStringLiteral("before: %1\nafter:  %2")
                               .arg(QString::fromLatin1(before.toHex()), QString::fromLatin1(after.toHex()));
    if (a.isEmpty() && b.isEmpty()) // the same value again
        return;
    if (a.size() == 1) {
        require(b.size() == 1 && b.front().end == a.front().end, "a write rewrites one line in place", detail);
        return;
    }
    require(a.isEmpty() && (b.size() == 1 || b.size() == 2), "a write adds one line, or a section and one line",
            detail);
    for (const Line &line : b)
        require(line.end == "\r\n", "added lines end in CR LF", detail);
}

// The object in memory and the bytes it writes read the same for every name.
void requireBytesReadAsMemory(const ProfileFile &file)
{
    const QByteArray bytes = file.toBytes();
    const ProfileFile reread(bytes);
    for (const char *s : Sections)
        for (const char *k : Keys) {
            const auto inMemory = file.value(QString::fromUtf8(s), QString::fromUtf8(k));
            require(inMemory == reread.value(QString::fromUtf8(s), QString::fromUtf8(k)),
                    "written bytes read as the object in memory",
                    QStringLiteral("[%1] %2 in %3")
                        .arg(QString::fromUtf8(s), QString::fromUtf8(k), QString::fromLatin1(bytes.toHex())));
            require(!inMemory || inMemory->size() <= ProfileFile::MaxValueLength, "at most 2047 characters read");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string content = input.ConsumeRandomLengthString(4096);
    ProfileFile file(QByteArray(content.data(), qsizetype(content.size())));
    for (int op = 0; op < 24 && input.remaining_bytes() > 0; ++op) {
        const bool write = input.ConsumeBool();
        const QString section = QString::fromUtf8(input.PickValueInArray(Sections));
        const QString key = QString::fromUtf8(input.PickValueInArray(Keys));
        if (!write) {
            (void)file.value(section, key);
            continue;
        }
        const std::string raw = input.ConsumeRandomLengthString(64);
        const QString value = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        const QByteArray before = file.toBytes();
        file.setValue(section, key, value);
        require(file.value(section, key) == readBack(value), "a written value reads back",
                QStringLiteral("[%1] %2 = %3").arg(section, key, value));
        requireOneLineChanged(before, file.toBytes());
    }
    requireBytesReadAsMemory(file);
    return 0;
}
