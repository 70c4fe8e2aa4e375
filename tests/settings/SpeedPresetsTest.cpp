/*
 * Runs each speed preset on a form whose speed fields hold other text and compares all seven
 * fields with the preset's values. Qt Test calls init() before every data row, so no row sees
 * fields that an earlier one filled.
 */
#include <QTest>

#include "FakeEffects.h"
#include "form/MainForm.h"
#include "settings/SpeedPresets.h"

using namespace ld;

class SpeedPresetsTest : public QObject {
    Q_OBJECT

    FakeEffects fx;
    std::unique_ptr<MainForm> form;

private slots:
    void init() { form = std::make_unique<MainForm>(fx); }

    void speedPresetsFillAllSevenFields_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("慢速") << 13 << QStringList{"100", "100", "1", "3", "100", "100", "700"};
        QTest::newRow("恢复默认") << 11 << QStringList{"100", "30", "1", "3", "50", "80", "700"};
        QTest::newRow("快速") << 12 << QStringList{"100", "30", "1", "1", "50", "80", "700"};
    }
    void speedPresetsFillAllSevenFields()
    {
        QFETCH(int, button);
        QFETCH(QStringList, values);
        for (EditState *field : form->speedEdits())
            field->text = QStringLiteral("999");
        // Neither 999 nor abc is an expected value, so a field the preset skips fails the
        // comparison; abc also shows that the old text need not be a number.
        form->holdRounds.text = QStringLiteral("abc");
        button == 13 ? applySlowSpeeds(*form) : button == 11 ? applyDefaultSpeeds(*form) : applyFastSpeeds(*form);
        QStringList shown;
        for (const QString &name : MainForm::speedEditNames())
            shown << form->edit(name)->text;
        QCOMPARE(shown, values);
    }
};

QTEST_GUILESS_MAIN(SpeedPresetsTest)
#include "SpeedPresetsTest.moc"
