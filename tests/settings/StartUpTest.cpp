#include <QtTest>

#include "FakeEffects.h"
#include "settings/MainForm.h"
#include "settings/StartUp.h"

namespace {

// Start-up in an empty working directory, so no earlier working state is found.
struct Started {
    QTemporaryDir dir;
    FakeEffects fx;
    MainForm form{fx};
    explicit Started(QSize screen = {1920, 1080})
    {
        fx.screen = screen;
        fx.workingDir = dir.path();
        FormCreate(form);
    }
};

class PortListFails : public FakeEffects {
public:
    QStringList availablePorts() override { throw std::runtime_error("port list unavailable"); }
};

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void windowOpensSizedCentredAndGreeting()
    {
        Started s;
        QCOMPARE(s.form.window, QRect(620, 277, 680, 526));
        QCOMPARE(s.form.Label13.caption, QStringLiteral("欢迎使用可编程抽奖控制器"));
        QCOMPARE(s.form.windowCaption, QStringLiteral("VK-抽奖控制器设置软件v2.0"));
        QVERIFY(s.fx.messages.isEmpty());
    }

    void centringTruncates()
    {
        Started s({1025, 769});
        QCOMPARE(s.form.window.topLeft(), QPoint((1025 - 680) / 2, (769 - 526) / 2));
    }

    void opensInBasicMode()
    {
        Started s;
        QVERIFY(!s.form.Speed_setting.visible);
        QVERIFY(!s.form.GroupBox1.visible);
        QVERIFY(!s.form.Label33.visible);
        QVERIFY(!s.form.Edit1.visible);
        QVERIFY(!s.form.Button2.visible);
        QCOMPARE(s.form.Button1.caption, QStringLiteral("高级设置"));
        QVERIFY(!s.form.Check.visible);
    }

    void listsAreFilledAndPanelsPlaced()
    {
        Started s;
        QCOMPARE(s.form.ComboBox_Num.items.size(), 100);
        QCOMPARE(s.form.ComboBox_Num.items.first(), QStringLiteral("1"));
        QCOMPARE(s.form.ComboBox_Num.items.last(), QStringLiteral("100"));
        for (const TicketRow &row : s.form.ticket) {
            for (const ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut}) {
                QCOMPARE(count->items.size(), 50);
                QCOMPARE(count->items.last(), QStringLiteral("50"));
            }
        }
        QCOMPARE(s.form.Check.geometry.topLeft(), QPoint(0, 84));
        QCOMPARE(s.form.GroupBoxCP.geometry.topLeft(), QPoint(0, 84));
        QCOMPARE(s.form.ComboBox5.items, QStringList{QStringLiteral("ttyS0")});
        QCOMPARE(s.form.ComboBox5.text, QStringLiteral("ttyS0"));
    }

    void noPortsShowsNoPortText()
    {
        QTemporaryDir dir;
        FakeEffects fx;
        fx.ports.clear();
        fx.workingDir = dir.path();
        MainForm form(fx);
        FormCreate(form);
        QCOMPARE(form.ComboBox5.text, QStringLiteral("没串口"));
        QVERIFY(form.ComboBox5.items.isEmpty());
    }

    void anErrorInAStepIsShownAndStopsTheLaterSteps()
    {
        PortListFails fx;
        MainForm form(fx);
        const QRect before = form.window;
        FormCreate(form);
        QCOMPARE(fx.messages.size(), 1);
        QVERIFY(fx.messages.first().text.contains(QStringLiteral("port list unavailable")));
        QCOMPARE(form.window, before);              // step 2 never ran
        QVERIFY(form.ComboBox_Num.items.isEmpty()); // nor step 4
        QCOMPARE(form.ComboBox_Type.itemIndex, -1); // nor step 8
    }
};

QTEST_GUILESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
