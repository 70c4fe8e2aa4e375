// The private-profile rules the settings files rely on, as bytes in and bytes out.
#include <QTest>

#include "files/ProfileFile.h"
#include "files/ProfileText.h"

using namespace ld;

// Feeds ProfileFile small documents and compares the bytes or values that come out. writes()
// applies a list of setValue calls in order to one file, compares the whole result and then reads
// each value back; reads() looks up one key per row. The last test covers values longer than a
// read returns. In the tables "<absent>" stands for a missing key, which keeps it apart from a key
// that is present with an empty value. Rows that depend on UTF-8 as the file's encoding are left
// out on Windows.
struct Write {
    QString section, key, value;
};
// Test tables store their cells by metatype, so the list needs one to be a column.
Q_DECLARE_METATYPE(QList<Write>)

// A literal with embedded NUL bytes.
template <std::size_t N> QByteArray bytes(const char (&literal)[N])
{
    // N counts the literal's closing NUL, which is left off. The length is passed explicitly
    // because a plain C string would end at the first embedded NUL, leaving just "Data " of "Data
    // \0 before".
    return QByteArray(literal, N - 1);
}

class ProfileFileTest : public QObject {
    Q_OBJECT

private slots:
    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QList<Write>>("writes");
        QTest::addColumn<QByteArray>("after");

        // key3 is written when App2 already exists, yet it joins the other keys of App1: a new key
        // goes to its section, not to the end of the file.
        QTest::newRow("a new file: sections and keys in order of writing")
            << QByteArray()
            << QList<Write>{{"App1", "key1", "string1"},
                            {"App1", "key2", "string2"},
                            {"App2", "key4", "string4"},
                            {"App1", "key3", "string3"},
                            {"App3", "key5", "string5"}}
            << QByteArray("[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n"
                          "[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n");
        QTest::newRow("an existing key is replaced in place")
            << QByteArray("[s]\r\na=1\r\nb=2\r\n") << QList<Write>{{"s", "a", "9"}}
            << QByteArray("[s]\r\na=9\r\nb=2\r\n");
        QTest::newRow("names in another letter case; the file's spelling and line ends stay")
            << QByteArray("[CONFIG]\nCom=COM3\nx=1\n") << QList<Write>{{"Config", "COM", "COM5"}}
            << QByteArray("[CONFIG]\nCom=COM5\nx=1\n");
        // The new entry goes straight after x=1, so the blank line that parts the sections stays
        // in front of [b].
        QTest::newRow("a missing key goes after the last entry of its section")
            << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n") << QList<Write>{{"a", "z", "3"}}
            << QByteArray("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n");
        QTest::newRow("a missing key in a section that has none yet")
            << QByteArray("[a]\r\n[b]\r\n") << QList<Write>{{"a", "k", "v"}} << QByteArray("[a]\r\nk=v\r\n[b]\r\n");
        // The last line first gets the line end it lacks; without it the new header would be glued
        // on as "x=1[b]".
        QTest::newRow("a missing section goes to the end, after a last line without line end")
            << QByteArray("[a]\r\nx=1") << QList<Write>{{"b", "y", "2"}} << QByteArray("[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
        QTest::newRow("a missing key after a last line without line end")
            << QByteArray("[a]\r\nx=1") << QList<Write>{{"a", "y", "2"}} << QByteArray("[a]\r\nx=1\r\ny=2\r\n");
        // Read without its blanks the old value is already 1, so the line is not rewritten and its
        // spacing survives.
        QTest::newRow("the same value leaves the line byte for byte")
            << QByteArray("[s]\r\n  a = 1  \r\n") << QList<Write>{{"s", "a", "1"}}
            << QByteArray("[s]\r\n  a = 1  \r\n");
        // The line is kept up to and including the '=', and all after it is replaced. The blank
        // before the '=' stays, those around the old value go.
        QTest::newRow("a new value keeps the key part of the line")
            << QByteArray("[s]\r\n  a = 1  \r\n") << QList<Write>{{"s", "a", "2"}} << QByteArray("[s]\r\n  a =2\r\n");
        // b is added to the first [s] although the second section has one. Reading stops at the
        // first section of a name, so a value written to the second could not be read back.
        QTest::newRow("only the first of duplicate sections and keys is written")
            << QByteArray("[s]\r\na=1\r\na=2\r\n[S]\r\nb=3\r\n") << QList<Write>{{"s", "a", "9"}, {"s", "b", "4"}}
            << QByteArray("[s]\r\na=9\r\na=2\r\nb=4\r\n[S]\r\nb=3\r\n");
        // Windows reads a bare key line as the key without a value and fills
        // that very line when the key is written; a second entry after it
        // would never be read.
        QTest::newRow("a bare key line is filled in place")
            << QByteArray("[Config]\r\nComboBox_GL=0\r\nComboBox_DYS\r\nComboBox_UerType=1\r\n")
            << QList<Write>{{"Config", "ComboBox_DYS", "0"}}
            << QByteArray("[Config]\r\nComboBox_GL=0\r\nComboBox_DYS=0\r\nComboBox_UerType=1\r\n");
        // The leading blanks and the spelling KEY stay, while the blank and tab behind the name
        // go. key=5 is left as it is, since the filled line above it is the one that is read.
        QTest::newRow("a bare key line with blanks, in another letter case, before an entry of the same key")
            << QByteArray("[s]\n  KEY \t\nkey=5\n") << QList<Write>{{"s", "key", "7"}}
            << QByteArray("[s]\n  KEY=7\nkey=5\n");
        QTest::newRow("an empty value is written as key=")
            << QByteArray() << QList<Write>{{"s", "k", ""}} << QByteArray("[s]\r\nk=\r\n");
        // An added line ends in CR LF even here, while the existing lines keep their CR.
        QTest::newRow("lines ending in CR only")
            << QByteArray("[s]\ra=1\r") << QList<Write>{{"s", "b", "2"}} << QByteArray("[s]\ra=1\rb=2\r\n");
        // Only the k line changes. Decoding the whole file and encoding it again could alter the
        // other bytes, so they have to pass through untouched, including the text before the first
        // header with its NUL.
        QTest::newRow("foreign lines in any encoding are kept byte for byte")
            << bytes(
                   "Data \0 before\r\n; \xd7\xa2\xca\xcd\r\n[s]\r\nname3\r\n\xb6\xcb\xbf\xda=\xc3\xfb\r\nk=old\r\n\r\n")
            << QList<Write>{{"s", "k", "new"}}
            << bytes(
                   "Data \0 before\r\n; \xd7\xa2\xca\xcd\r\n[s]\r\nname3\r\n\xb6\xcb\xbf\xda=\xc3\xfb\r\nk=new\r\n\r\n");
#ifndef Q_OS_WIN // Windows writes the ANSI code page: ProfileTextTest
        QTest::newRow("non-ASCII text is stored as UTF-8")
            << QByteArray() << QList<Write>{{"s", "COM", QStringLiteral("端口")}}
            << QByteArray("[s]\r\nCOM=\xe7\xab\xaf\xe5\x8f\xa3\r\n");
#endif
        // The mark is the three bytes EF BB BF. Were it taken as part of the first line, [Config]
        // would not be recognised as a header, and the write would add a second section at the
        // end.
        QTest::newRow("a byte-order mark stays in front; the section behind it is written")
            << QByteArray("\xEF\xBB\xBF[Config]\r\nCOM=COM3\r\n")
            << QList<Write>{{"Config", "COM", "COM5"}, {"Config", "k", "1"}}
            << QByteArray("\xEF\xBB\xBF[Config]\r\nCOM=COM5\r\nk=1\r\n");
        QTest::newRow("a file of a byte-order mark only")
            << QByteArray("\xEF\xBB\xBF") << QList<Write>{{"s", "k", "v"}} << QByteArray("\xEF\xBB\xBF[s]\r\nk=v\r\n");
        // CR and LF each become a blank, which is why two stand before "[x]". Kept as a line
        // break, the rest of the value would be read as a header.
        QTest::newRow("a line break in a value cannot start a new entry")
            << QByteArray() << QList<Write>{{"s", "k", "a\r\n[x]"}} << QByteArray("[s]\r\nk=a  [x]\r\n");
    }
    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QList<Write>, writes);
        QFETCH(QByteArray, after);
        ProfileFile file(before);
        for (const Write &w : writes)
            file.setValue(w.section, w.key, w.value);
        QCOMPARE(file.toBytes(), after);
        // Reads back from the expected bytes, which equal the written ones by now. The expected
        // value is changed as writing and reading change it: line breaks to blanks, outer blanks
        // trimmed. It is copied first because replace() works in place. A row must not give one
        // key two different values, since only the later one can be read back.
        for (const Write &w : writes)
            QCOMPARE(ProfileFile(after).value(w.section, w.key).value_or(QStringLiteral("<absent>")),
                     QString(w.value).replace(u'\r', u' ').replace(u'\n', u' ').trimmed());
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // "<absent>" when the key is absent

        // Shared by many rows. name1 occurs twice in its section and [section1] occurs twice in
        // the file, so the rows can show that the first of each is the one read.
        const QByteArray doc("[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\nname5=\r\n"
                             "name6='x\r\n  name7  =  b c  \r\nname1=second\r\n[ section2 ]\r\nk=2\r\n"
                             "[broken\r\nz=1\r\n[section1]\r\nlate=1\r\n");
        QTest::newRow("plain") << doc << "section1"
                               << "name1"
                               << "val1";
        QTest::newRow("another letter case") << doc << "SECTION1"
                                             << "NaMe1"
                                             << "val1";
        QTest::newRow("matching quotes are stripped") << doc << "section1"
                                                      << "name2"
                                                      << "val2";
        // The value opens with a quote that is never closed, so there is no pair to strip.
        QTest::newRow("an unmatched quote stays") << doc << "section1"
                                                  << "name6"
                                                  << "'x";
        QTest::newRow("a line without '=' is no key") << doc << "section1"
                                                      << "name3"
                                                      << "<absent>";
        // The search ends at the first line that names the key, even one without '=', so k=5 is
        // never reached. This is why writes() expects such a line to be filled rather than a new
        // one added.
        QTest::newRow("a bare key line hides a later entry of the same key") << QByteArray("[s]\r\nk\r\nk=5\r\n") << "s"
                                                                             << "k"
                                                                             << "<absent>";
        // The optional holds an empty string here, unlike the absent key of the row before.
        QTest::newRow("an empty value is present") << doc << "section1"
                                                   << "name5"
                                                   << "";
        QTest::newRow("blanks around name and value") << doc << "section1"
                                                      << "name7"
                                                      << "b c";
        QTest::newRow("blanks inside the brackets") << doc << "section2"
                                                    << "k"
                                                    << "2";
        // late stands only in the second [section1], and the search does not go on there.
        QTest::newRow("a second section of the same name is not read") << doc << "section1"
                                                                       << "late"
                                                                       << "<absent>";
        // "[broken" does not end the section above it, so z=1 is still a key of section2.
        QTest::newRow("a header without ']' is no section") << doc << "section2"
                                                            << "z"
                                                            << "1";
        // Closing at the first ']' would name the section "a", and this lookup would find nothing.
        QTest::newRow("the last ']' closes the header") << QByteArray("[a]b]\r\nk=1\r\n") << "a]b"
                                                        << "k"
                                                        << "1";
        QTest::newRow("a missing key") << doc << "section1"
                                       << "name9"
                                       << "<absent>";
        QTest::newRow("a missing section") << doc << "section9"
                                           << "name1"
                                           << "<absent>";
        QTest::newRow("an empty file") << QByteArray() << "section1"
                                       << "name1"
                                       << "<absent>";
        QTest::newRow("a byte-order mark before the first header")
            << QByteArray("\xEF\xBB\xBF[Config]\r\nCOM=COM3\r\n") << "Config"
            << "COM"
            << "COM3";
        // Further down, the three bytes belong to their line, which then does not begin with '['
        // and opens no section b.
        QTest::newRow("a byte-order mark not at the start is read as it stands")
            << QByteArray("[a]\r\n\xEF\xBB\xBF[b]\r\nk=1\r\n") << "b"
            << "k"
            << "<absent>";
        QTest::newRow("lines ending in LF") << QByteArray("[s]\nk=v\n") << "s"
                                            << "k"
                                            << "v";
        QTest::newRow("lines ending in CR") << QByteArray("[s]\rk=v\r") << "s"
                                            << "k"
                                            << "v";
#ifndef Q_OS_WIN // Windows reads the ANSI code page: ProfileTextTest
        QTest::newRow("UTF-8") << QByteArray("[s]\r\nCOM=\xe7\xab\xaf\xe5\x8f\xa3\r\n") << "s"
                               << "COM" << QStringLiteral("端口");
#endif
    }
    void reads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(ProfileFile(content).value(section, key).value_or(QStringLiteral("<absent>")), value);
    }

    // The limit counts characters, not the bytes of the file's encoding.
    void longValuesReadUpTo2047Characters_data()
    {
        QTest::addColumn<QChar>("character");
        QTest::newRow("ASCII") << QChar(u'7');
        // This character takes three bytes in UTF-8. A limit of 2047 bytes would cut the value
        // after 682 characters, so this row tells the two ways of counting apart.
        QTest::newRow("Chinese") << QChar(u'奖');
    }
    void longValuesReadUpTo2047Characters()
    {
        QFETCH(QChar, character);
        // A character that the encoding cannot hold does not survive the way to bytes and back,
        // and the comparison below would then fail for a reason other than the limit.
        if (profileText(profileBytes(QString(character))) != QString(character))
            QSKIP("the system's code page for settings files has no such character");
        ProfileFile file;
        file.setValue(QStringLiteral("s"), QStringLiteral("k"), QString(3000, character));
        // written whole: "[s]\r\nk=" ... "\r\n"
        QCOMPARE(file.toBytes().size(), profileBytes(QString(3000, character)).size() + 9);
        // The limit applies to reading: the file keeps all 3000 characters, and a fresh
        // ProfileFile made from its bytes returns the first 2047.
        QCOMPARE(ProfileFile(file.toBytes()).value(QStringLiteral("s"), QStringLiteral("k")), QString(2047, character));
    }
};

QTEST_GUILESS_MAIN(ProfileFileTest)
#include "ProfileFileTest.moc"
