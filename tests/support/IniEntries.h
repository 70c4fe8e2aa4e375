#pragma once
// A plain reading of an INI file's entries for checking what a writer left:
// the order of "section/key" pairs and their values. Independent of the
// profile layer under test.
#include <QByteArray>
#include <QHash>
#include <QStringList>

struct IniEntries {
    QStringList sections;          // in file order
    QStringList keys;              // "section/key" in file order
    QHash<QString, QString> value; // "section/key" -> value

    explicit IniEntries(const QByteArray &bytes)
    {
        QString section;
        for (const QByteArray &raw : bytes.split('\n')) {
            const QString line = QString::fromUtf8(raw).remove(u'\r');
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                section = line.mid(1, line.size() - 2);
                sections << section;
            } else if (const qsizetype eq = line.indexOf(u'='); eq > 0) {
                const QString name = section + u'/' + line.left(eq);
                keys << name;
                value.insert(name, line.mid(eq + 1));
            }
        }
    }
};
