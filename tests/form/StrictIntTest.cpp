/*
 * Checks the conversion of text to an int in its two forms. A table of texts goes through
 * parseStrictInt, which answers a bad text with an empty optional, so each row gives whether a
 * value must come back and which one. The throwing form, strictInt, then gets a bad text with a
 * field label, and both must be found in the ConversionError.
 */
#include <QTest>

#include "form/ConversionError.h"
#include "form/StrictInt.h"

using namespace ld;

class StrictIntTest : public QObject {
    Q_OBJECT
private slots:
    void conversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "20" << true << 20;
        QTest::newRow("leading zeros") << "0010" << true << 10;
        QTest::newRow("negative") << "-300" << true << -300;
        QTest::newRow("plus sign") << "+5" << true << 5;
        QTest::newRow("32-bit max") << "2147483647" << true << 2147483647;
        // Written as a long long and narrowed, since 2147483648 does not fit an int before the
        // minus is applied.
        QTest::newRow("32-bit min") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("overflow") << "2147483648" << false << 0;
        // 2^64: a 64-bit accumulator without a guard on every digit wraps to 0.
        QTest::newRow("twenty digits") << "18446744073709551616" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("trailing letter") << "12a" << false << 0;
        QTest::newRow("blank") << " 12" << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        QTest::newRow("full-width digits") << "１２" << false << 0;
    }
    void conversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto parsed = parseStrictInt(text);
        QCOMPARE(parsed.has_value(), ok);
        // The 0 of a failing row is a filler: the optional is empty then and must not be
        // dereferenced.
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void failureNamesTheField()
    {
        try {
            strictInt(QStringLiteral("1x"), QStringLiteral("超时时间："));
            QFAIL("no error");
        } catch (const ConversionError &e) {
            QCOMPARE(e.field(), QStringLiteral("超时时间："));
            // Looked for without the label's colon, so the message may drop it or keep it.
            QVERIFY(e.message().contains(QStringLiteral("超时时间")));
            QVERIFY(e.message().contains(QStringLiteral("1x")));
        }
    }
};

QTEST_GUILESS_MAIN(StrictIntTest)
#include "StrictIntTest.moc"
