// Settings files in the encoding the system's profile functions use: the ANSI
// code page on Windows (so a Chinese system's files, old and new, are GBK),
// UTF-8 elsewhere. Each row belongs to one host encoding and runs only there;
// under Wine the code page follows LC_ALL (zh_CN.UTF-8 gives 936).
#include <QTest>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "files/ProfileFile.h"

using namespace ld;

namespace {

QString hostEncoding()
{
#ifdef Q_OS_WIN
    return QStringLiteral("cp%1").arg(GetACP());
#else
    return QStringLiteral("UTF-8");
#endif
}

} // namespace

class ProfileTextTest : public QObject {
    Q_OBJECT

private slots:
    void valuesInTheHostEncoding_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // the value as the file holds it

        QTest::newRow("UTF-8: Chinese") << "UTF-8" << QStringLiteral("没串口")
                                        << QByteArray("\xe6\xb2\xa1\xe4\xb8\xb2\xe5\x8f\xa3");
        QTest::newRow("UTF-8: Latin") << "UTF-8" << QStringLiteral("café") << QByteArray("caf\xc3\xa9");
        QTest::newRow("GBK: Chinese") << "cp936" << QStringLiteral("没串口") << QByteArray("\xc3\xbb\xb4\xae\xbf\xda");
        QTest::newRow("GBK: ASCII stays ASCII") << "cp936" << QStringLiteral("COM3") << QByteArray("COM3");
        QTest::newRow("Western: Latin") << "cp1252" << QStringLiteral("café") << QByteArray("caf\xe9");
    }
    void valuesInTheHostEncoding()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        if (encoding != hostEncoding())
            QSKIP(qPrintable(QStringLiteral("for %1 systems; this one uses %2").arg(encoding, hostEncoding())));

        // A file the existing tool wrote reads as the operator typed it ...
        const QByteArray file = "[Config]\r\nCOM=" + bytes + "\r\n";
        QCOMPARE(ProfileFile(file).value(QStringLiteral("Config"), QStringLiteral("COM")), std::optional(text));
        // ... and the same text is written back as the same bytes.
        ProfileFile written;
        written.setValue(QStringLiteral("Config"), QStringLiteral("COM"), text);
        QCOMPARE(written.toBytes(), file);
    }
};

QTEST_GUILESS_MAIN(ProfileTextTest)
#include "ProfileTextTest.moc"
