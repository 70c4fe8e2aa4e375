#include "form/MainForm.h"
#include "form/ConversionError.h"

namespace {

ComboBoxState list(const QString &label, const QStringList &items)
{
    ComboBoxState c;
    c.label = label;
    c.items = items;
    return c;
}

EditState field(const QString &label, const QString &text)
{
    EditState e;
    e.label = label;
    e.text = text;
    return e;
}

CheckBoxState flag(const QString &caption)
{
    CheckBoxState c;
    c.caption = caption;
    return c;
}

PanelState panel(const QString &caption, QRect geometry, bool visible = true)
{
    PanelState p;
    p.caption = caption;
    p.geometry = geometry;
    p.visible = visible;
    return p;
}

LabelState label(const QString &caption, bool visible = true)
{
    LabelState l;
    l.caption = caption;
    l.visible = visible;
    return l;
}

} // namespace

MainForm::MainForm(Effects &effects)
    : fx(effects)
{
    window = QRect(0, 0, 1111, 688);

    GroupBox2 = panel(QString(), {1, 3, 665, 81});
    Label13 = label(QStringLiteral("欢迎使用可编程抽奖控制器"));
    cxProgressBar1.visible = false;
    ComboBox5.label = QStringLiteral("串口号");
    ComboBox5.text = QStringLiteral("COM1");
    QStringList models;
    for (int i = 0; i < ModelCount; ++i)
        models << modelTable()[i].name;
    ComboBox_Type = list(QStringLiteral("控制器型号："), models);
    Button1.caption = QStringLiteral("高级设置");
    Label33 = label(QStringLiteral("请输入密码："), false);
    Edit1 = field(QStringLiteral("请输入密码："), QString());
    Edit1.visible = false;
    Button2.caption = QStringLiteral("进入");
    Button2.visible = false;

    GroupBox4 = panel(QStringLiteral("常规设置"), {0, 84, 665, 596});
    ComboBox_Init = list(QStringLiteral("开机效果:"), {QStringLiteral("无"), QStringLiteral("内置效果")});
    ComboBox_CJ = list(QStringLiteral("抽奖效果:"),
                       {QStringLiteral("流水亮"), QStringLiteral("随机闪"), QStringLiteral("随机多闪"),
                        QStringLiteral("流水前闪3次")});
    ComboBox_ZJ = list(QStringLiteral("中奖效果:"), {QStringLiteral("常亮"), QStringLiteral("闪灯"), QString()});
    ComboBox_XS = list(QStringLiteral("闲时效果："),
                       {QStringLiteral("常亮中奖"), QStringLiteral("全灯灭"), QStringLiteral("演示抽奖"),
                        QStringLiteral("全灯亮"), QStringLiteral("匀速转灯"), QStringLiteral("走马灯")});
    const auto &captions = ModelCaptions::firstSet();
    CheckBox2 = flag(captions.CheckBox2);
    CheckBox3 = flag(captions.CheckBox3);
    CheckBox1 = flag(captions.CheckBox1);
    CheckBox4 = flag(captions.CheckBox4);
    CheckBox5 = flag(captions.CheckBox5);
    CheckBox6 = flag(captions.CheckBox6);
    Edit_TimeOut = field(QStringLiteral("超时时间："), QStringLiteral("20"));
    ComboBox_SD = list(QStringLiteral("流水追光："), {QStringLiteral("关闭"), QStringLiteral("开启")});
    Label28 = label(QStringLiteral("流水追光："));
    ComboBox1 = list(QStringLiteral("运行选项："), {QString()});
    ComboBox1.enabled = false;
    Label14 = label(QStringLiteral("运行选项："));
    Label14.enabled = false;
    ComboBox_Num = list(QStringLiteral("抽奖路数:"), {});
    ComboBox_YS = list(QStringLiteral("中奖样式:"), {QStringLiteral("循环"), QStringLiteral("累加")});
    ComboBox_GL = list(QStringLiteral("中奖概率:"), {QStringLiteral("随机"), QStringLiteral("设置")});
    ComboBox_DYS = list(QStringLiteral("断电保存:"), {QStringLiteral("关闭"), QStringLiteral("开启")});
    ComboBox_UerType = list(QStringLiteral("启动方式:"), {QStringLiteral("单击启动"), QStringLiteral("双击启动")});
    ComboBox14 = list(QStringLiteral("停止方式："), {QStringLiteral("自动"), QStringLiteral("手动")});

    GroupBox6 = panel(QStringLiteral("中奖概率"), {338, 22, 324, 572});
    ComboBox12 = list(QStringLiteral("抽奖参数重置总数"), {QStringLiteral("65535")});
    ComboBox12.text = QStringLiteral("10000");

    GroupBoxCP = panel(QStringLiteral("彩票模式设置"), {0, 700, 665, 596}, false);
    for (int n = 1; n <= 10; ++n) {
        TicketRow &row = ticket[n - 1];
        const QString mode = QStringLiteral("模式%1 ").arg(n);
        row.open = list(mode + QStringLiteral("开机效果"), {QStringLiteral("所有灯灭"), QStringLiteral("所有灯亮")});
        QStringList effects{QStringLiteral("单灯流水"), QStringLiteral("三灯流水"), QStringLiteral("四灯流水"),
                            QStringLiteral("六灯流水"), QStringLiteral("拖尾流水"), QStringLiteral("随机闪动")};
        if (n == 1)
            effects << QString();
        row.cjjg = list(mode + QStringLiteral("抽奖效果"), effects);
        row.zjjg = list(mode + QStringLiteral("中奖效果"), {QStringLiteral("常亮")});
        row.cssj = field(mode + QStringLiteral("超时时间"), QStringLiteral("20"));
        row.csxg = list(mode + QStringLiteral("超时效果"),
                        {QStringLiteral("常亮中奖"), QStringLiteral("全灯常灭"), QStringLiteral("全灯常亮"),
                         QStringLiteral("匀速流水"), QStringLiteral("全灯跑马")});
        // The ball counts start at their reading default, as the speed fields
        // do: a load that stops before them must leave numbers that a save and
        // the ticket encoder convert.
        row.redSum = list(mode + QStringLiteral("红球总数"), {});
        row.redOut = list(mode + QStringLiteral("红球出奖数"), {});
        row.blueSum = list(mode + QStringLiteral("蓝球总数"), {});
        row.blueOut = list(mode + QStringLiteral("蓝球出奖数"), {});
        for (ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
            count->text = QStringLiteral("0");
        row.zj = flag(QString());
    }
    CheckBox8 = flag(QStringLiteral("手动抽奖:第一次按抽奖键开始启动抽奖效果，第二次按抽奖按键后开始出奖并停止"));
    GroupBox3 = panel(QString(), {});
    GroupBox5 = panel(QString(), {}, false);
    Label51 = label(QStringLiteral("210.mp3"));

    Check = panel(QStringLiteral("Check"), {0, 700, 668, 607}, false);
    BitBtn17.caption = QStringLiteral("打开串口");
    CheckBox7 = flag(QStringLiteral("自动下载"));

    Speed_setting = panel(QStringLiteral("速度设置"), {672, 8, 201, 296}, false);
    Label6 = label(QStringLiteral("Speed setting:"));
    // No start-up value of their own in the design; they start at their reading
    // defaults so that a working-state load that stops early never leaves them
    // empty (an empty speed field would fail every later upload).
    JaShu_Edit = field(QStringLiteral("加速值:"), QStringLiteral("100"));
    JS_Edit = field(QStringLiteral("减速值:"), QStringLiteral("30"));
    JSBS_Edit = field(QStringLiteral("加减步数:"), QStringLiteral("1"));
    BCQS_Edit = field(QStringLiteral("保持圈数:"), QStringLiteral("3"));
    ZKSD_Edit = field(QStringLiteral("最快速度:"), QStringLiteral("50"));
    ZMSD_Edit = field(QStringLiteral("最慢速度:"), QStringLiteral("80"));
    INIT_Edit = field(QStringLiteral("初始速度:"), QStringLiteral("700"));
    GroupBox1 = panel(QStringLiteral("遥控下一次抽出指定奖"), {672, 310, 201, 176}, false);
    for (int i = 0; i < 12; ++i) {
        remoteKeys[i] = list(QStringLiteral("Key%1: 第%2个").arg(i / 3 + 1).arg(i % 3 + 1), {});
        remoteKeys[i].text = QStringLiteral("0");
    }

    registerControls();
}

QString MainForm::remoteKeyName(int index)
{
    return QStringLiteral("ComboBox_Key%1_%2").arg(index / 3 + 1).arg(index % 3 + 1);
}

const QStringList &MainForm::speedEditNames()
{
    static const QStringList names{QStringLiteral("JaShu_Edit"), QStringLiteral("JS_Edit"),
                                   QStringLiteral("JSBS_Edit"),  QStringLiteral("BCQS_Edit"),
                                   QStringLiteral("ZKSD_Edit"),  QStringLiteral("ZMSD_Edit"),
                                   QStringLiteral("INIT_Edit")};
    return names;
}

std::array<EditState *, 7> MainForm::speedEdits()
{
    return {&JaShu_Edit, &JS_Edit, &JSBS_Edit, &BCQS_Edit, &ZKSD_Edit, &ZMSD_Edit, &INIT_Edit};
}

void MainForm::registerControls()
{
#define REG(map, member) map.insert(QStringLiteral(#member), &member)
    REG(m_combos, ComboBox5);
    REG(m_combos, ComboBox_Type);
    REG(m_combos, ComboBox_Init);
    REG(m_combos, ComboBox_CJ);
    REG(m_combos, ComboBox_ZJ);
    REG(m_combos, ComboBox_XS);
    REG(m_combos, ComboBox_SD);
    REG(m_combos, ComboBox1);
    REG(m_combos, ComboBox_Num);
    REG(m_combos, ComboBox_YS);
    REG(m_combos, ComboBox_GL);
    REG(m_combos, ComboBox_DYS);
    REG(m_combos, ComboBox_UerType);
    REG(m_combos, ComboBox14);
    REG(m_combos, ComboBox12);
    REG(m_edits, Edit1);
    REG(m_edits, Edit_TimeOut);
    REG(m_edits, JaShu_Edit);
    REG(m_edits, JS_Edit);
    REG(m_edits, JSBS_Edit);
    REG(m_edits, BCQS_Edit);
    REG(m_edits, ZKSD_Edit);
    REG(m_edits, ZMSD_Edit);
    REG(m_edits, INIT_Edit);
    REG(m_checks, CheckBox1);
    REG(m_checks, CheckBox2);
    REG(m_checks, CheckBox3);
    REG(m_checks, CheckBox4);
    REG(m_checks, CheckBox5);
    REG(m_checks, CheckBox6);
    REG(m_checks, CheckBox7);
    REG(m_checks, CheckBox8);
    REG(m_widgets, GroupBox2);
    REG(m_widgets, GroupBox4);
    REG(m_widgets, GroupBox6);
    REG(m_widgets, GroupBoxCP);
    REG(m_widgets, GroupBox3);
    REG(m_widgets, GroupBox5);
    REG(m_widgets, Check);
    REG(m_widgets, Speed_setting);
    REG(m_widgets, GroupBox1);
    REG(m_widgets, Label13);
    REG(m_widgets, Label14);
    REG(m_widgets, Label28);
    REG(m_widgets, Label33);
    REG(m_widgets, Label51);
    REG(m_widgets, Label6);
    REG(m_widgets, Button1);
    REG(m_widgets, Button2);
    REG(m_widgets, BitBtn17);
#undef REG
    for (int i = 0; i < 12; ++i)
        m_combos.insert(remoteKeyName(i), &remoteKeys[i]);
    for (int n = 1; n <= 10; ++n) {
        TicketRow &row = ticket[n - 1];
        const QString s = QString::number(n);
        m_combos.insert(QStringLiteral("ComboBox_Open") + s, &row.open);
        m_combos.insert(QStringLiteral("ComboBoxCJJG") + s, &row.cjjg);
        m_combos.insert(QStringLiteral("ComboBox_ZJJG") + s, &row.zjjg);
        m_edits.insert(QStringLiteral("Edit_CSSJ") + s, &row.cssj);
        m_combos.insert(QStringLiteral("ComboBox_CSXG") + s, &row.csxg);
        m_combos.insert(QStringLiteral("ComboBox_RedSum") + s, &row.redSum);
        m_combos.insert(QStringLiteral("ComboBox_RedOut") + s, &row.redOut);
        m_combos.insert(QStringLiteral("ComboBox_BlueSum") + s, &row.blueSum);
        m_combos.insert(QStringLiteral("ComboBox_BlueOut") + s, &row.blueOut);
        m_checks.insert(QStringLiteral("CheckZJ") + s, &row.zj);
    }
}

void MainForm::showError(const QString &text)
{
    fx.showMessage({text, QStringLiteral("错误"), MessageIcon::Error, false});
}

void MainForm::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const ConversionError &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
}
