#pragma once
// A window after start-up in a temporary folder, empty (every setting at its
// stored default) or holding the given Config.ini, with a file layer that fails
// on demand; and small file helpers.
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "FakeEffects.h"
#include "FaultyFileStore.h"
#include "form/MainForm.h"
#include "settings/StartUp.h"

namespace ld {

struct StartedForm {
    QTemporaryDir dir;
    FakeEffects fx;
    MainForm form{fx};
    FaultyFileStore store;
    explicit StartedForm(const QByteArray &configIni = {})
    {
        if (!configIni.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("Config.ini")));
            if (!file.open(QIODevice::WriteOnly) || file.write(configIni) != configIni.size())
                qFatal("cannot write the test's Config.ini");
        }
        fx.workingDir = dir.path();
        fx.exeDir = QStringLiteral("/opt/lamp");
        form.files = &store;
        startUp(form);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// "1", "2", .. as the lane and ball lists hold them.
inline QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

} // namespace ld
