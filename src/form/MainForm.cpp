#include "form/MainForm.h"
#include "form/ConversionError.h"
#include "form/SharedTexts.h"

namespace ld {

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

    topBar = panel(QString(), {1, 3, 665, 81});
    statusLine = label(QStringLiteral("欢迎使用可编程抽奖控制器"));
    uploadProgress.visible = false;
    portList.label = QStringLiteral("串口号");
    portList.text = QStringLiteral("COM1");
    QStringList models;
    for (int i = 0; i < ModelCount; ++i)
        models << modelTable()[i].name;
    modelList = list(QStringLiteral("控制器型号："), models);
    advancedButton.caption = SharedTexts::advancedButton(false);
    const QString passwordPrompt = QStringLiteral("请输入密码：");
    passwordLabel = label(passwordPrompt, false);
    passwordField = field(passwordPrompt, QString());
    passwordField.visible = false;
    passwordButton.caption = QStringLiteral("进入");
    passwordButton.visible = false;

    generalPanel = panel(QStringLiteral("常规设置"), {0, 84, 665, 596});
    powerOnEffect = list(QStringLiteral("开机效果:"), {QStringLiteral("无"), QStringLiteral("内置效果")});
    drawEffect = list(QStringLiteral("抽奖效果:"),
                      {QStringLiteral("流水亮"), QStringLiteral("随机闪"), QStringLiteral("随机多闪"),
                       QStringLiteral("流水前闪3次")});
    // Entries that several lists share.
    const QString steadyOn = QStringLiteral("常亮");
    const QString steadyWinner = QStringLiteral("常亮中奖");
    const QStringList offOn{QStringLiteral("关闭"), QStringLiteral("开启")};
    winEffect = list(QStringLiteral("中奖效果:"), {steadyOn, QStringLiteral("闪灯"), QString()});
    idleEffect = list(QStringLiteral("闲时效果："),
                      {steadyWinner, QStringLiteral("全灯灭"), QStringLiteral("演示抽奖"), QStringLiteral("全灯亮"),
                       QStringLiteral("匀速转灯"), QStringLiteral("走马灯")});
    const auto &captions = ModelCaptions::firstSet();
    powerOnSound = flag(captions.powerOnSound);
    startSound = flag(captions.startSound);
    stepSound = flag(captions.stepSound);
    winSound = flag(captions.winSound);
    advertSound = flag(captions.advertSound);
    displayOffOrBuzzer = flag(captions.displayOffOrBuzzer);
    timeoutSeconds = field(QStringLiteral("超时时间："), QStringLiteral("20"));
    const QString chaseLightCaption = QStringLiteral("流水追光：");
    chaseLight = list(chaseLightCaption, offOn);
    chaseLightLabel = label(chaseLightCaption);
    const QString runOptionCaption = QStringLiteral("运行选项：");
    runOption = list(runOptionCaption, {QString()});
    runOption.enabled = false;
    runOptionLabel = label(runOptionCaption);
    runOptionLabel.enabled = false;
    laneCountList = list(QStringLiteral("抽奖路数:"), {});
    winStyle = list(QStringLiteral("中奖样式:"), {QStringLiteral("循环"), QStringLiteral("累加")});
    winProbability = list(QStringLiteral("中奖概率:"), {QStringLiteral("随机"), QStringLiteral("设置")});
    powerLossSave = list(QStringLiteral("断电保存:"), offOn);
    startMode = list(QStringLiteral("启动方式:"), {QStringLiteral("单击启动"), QStringLiteral("双击启动")});
    stopMode = list(QStringLiteral("停止方式："), {QStringLiteral("自动"), QStringLiteral("手动")});

    prizeBox = panel(QStringLiteral("中奖概率"), {338, 22, 324, 572});
    resetTotalList = list(QStringLiteral("抽奖参数重置总数"), {QStringLiteral("65535")});
    resetTotalList.text = QStringLiteral("10000");

    ticketPanel = panel(QStringLiteral("彩票模式设置"), {0, 700, 665, 596}, false);
    for (int n = 1; n <= 10; ++n) {
        TicketRow &row = ticket[n - 1];
        const QString mode = QStringLiteral("模式%1 ").arg(n);
        row.powerOnEffect = list(mode + SharedTexts::ticketHeading(SharedTexts::PowerOnEffect),
                                 {QStringLiteral("所有灯灭"), QStringLiteral("所有灯亮")});
        QStringList effects{QStringLiteral("单灯流水"), QStringLiteral("三灯流水"), QStringLiteral("四灯流水"),
                            QStringLiteral("六灯流水"), QStringLiteral("拖尾流水"), QStringLiteral("随机闪动")};
        if (n == 1)
            effects << QString();
        row.drawEffect = list(mode + SharedTexts::ticketHeading(SharedTexts::DrawEffect), effects);
        row.winEffect = list(mode + SharedTexts::ticketHeading(SharedTexts::WinEffect), {steadyOn});
        row.timeoutSeconds = field(mode + SharedTexts::ticketHeading(SharedTexts::Timeout), QStringLiteral("20"));
        row.timeoutEffect = list(mode + SharedTexts::ticketHeading(SharedTexts::TimeoutEffect),
                                 {steadyWinner, QStringLiteral("全灯常灭"), QStringLiteral("全灯常亮"),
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
        row.append = flag(QString());
    }
    manualDraw = flag(QStringLiteral("手动抽奖:第一次按抽奖键开始启动抽奖效果，第二次按抽奖按键后开始出奖并停止"));
    blueBallGroup = panel(QString(), {});
    winSoundNotes = panel(QString(), {}, false);
    timeoutSoundNote = label(QStringLiteral("210.mp3"));

    monitorPanel = panel(QStringLiteral("Check"), {0, 700, 668, 607}, false);
    portButton.caption = SharedTexts::portButton(false);
    autoDownload = flag(QStringLiteral("自动下载"));

    speedPanel = panel(QStringLiteral("速度设置"), {672, 8, 201, 296}, false);
    lastReplyHex = label(QStringLiteral("Speed setting:"));
    // No start-up value of their own in the design; they start at their reading
    // defaults so that a working-state load that stops early never leaves them
    // empty (an empty speed field would fail every later upload).
    const QString speedLabels[]
        = {QStringLiteral("加速值:"),   QStringLiteral("减速值:"),   QStringLiteral("加减步数:"),
           QStringLiteral("保持圈数:"), QStringLiteral("最快速度:"), QStringLiteral("最慢速度:"),
           QStringLiteral("初始速度:")};
    const auto speeds = speedEdits();
    for (std::size_t i = 0; i < speeds.size(); ++i)
        *speeds[i] = field(speedLabels[i], QString::number(DefaultSpeeds[i]));
    remoteKeyPanel = panel(QStringLiteral("遥控下一次抽出指定奖"), {672, 310, 201, 176}, false);
    for (int i = 0; i < 12; ++i) {
        remoteKeys[i] = list(QStringLiteral("Key%1: 第%2个").arg(i / 3 + 1).arg(i % 3 + 1), {});
        remoteKeys[i].text = QStringLiteral("0");
    }

    registerControls();
}

QString MainForm::remoteKeyName(int index)
{
    return QStringLiteral("remoteKey%1_%2").arg(index / 3 + 1).arg(index % 3 + 1);
}

QString MainForm::ticketControlName(int mode, const char *field)
{
    return QStringLiteral("mode%1.%2").arg(mode).arg(QLatin1String(field));
}

const QStringList &MainForm::speedEditNames()
{
    static const QStringList names{QStringLiteral("acceleration"), QStringLiteral("deceleration"),
                                   QStringLiteral("speedStep"),    QStringLiteral("holdRounds"),
                                   QStringLiteral("fastestSpeed"), QStringLiteral("slowestSpeed"),
                                   QStringLiteral("initialSpeed")};
    return names;
}

std::array<EditState *, 7> MainForm::speedEdits()
{
    return {&acceleration, &deceleration, &speedStep, &holdRounds, &fastestSpeed, &slowestSpeed, &initialSpeed};
}

void MainForm::registerControls()
{
    // Each control under its code name: the shell names its widget after it.
    const std::pair<const char *, ComboBoxState *> lists[] = {
        {"portList", &portList},
        {"modelList", &modelList},
        {"powerOnEffect", &powerOnEffect},
        {"drawEffect", &drawEffect},
        {"winEffect", &winEffect},
        {"idleEffect", &idleEffect},
        {"chaseLight", &chaseLight},
        {"runOption", &runOption},
        {"laneCountList", &laneCountList},
        {"winStyle", &winStyle},
        {"winProbability", &winProbability},
        {"powerLossSave", &powerLossSave},
        {"startMode", &startMode},
        {"stopMode", &stopMode},
        {"resetTotalList", &resetTotalList},
    };
    const std::pair<const char *, EditState *> fields[] = {
        {"passwordField", &passwordField},
        {"timeoutSeconds", &timeoutSeconds},
    };
    const std::pair<const char *, CheckBoxState *> flags[] = {
        {"stepSound", &stepSound},       {"powerOnSound", &powerOnSound}, {"startSound", &startSound},
        {"winSound", &winSound},         {"advertSound", &advertSound},   {"displayOffOrBuzzer", &displayOffOrBuzzer},
        {"autoDownload", &autoDownload}, {"manualDraw", &manualDraw},
    };
    const std::pair<const char *, WidgetState *> widgets[] = {
        {"topBar", &topBar},
        {"generalPanel", &generalPanel},
        {"prizeBox", &prizeBox},
        {"ticketPanel", &ticketPanel},
        {"blueBallGroup", &blueBallGroup},
        {"winSoundNotes", &winSoundNotes},
        {"monitorPanel", &monitorPanel},
        {"speedPanel", &speedPanel},
        {"remoteKeyPanel", &remoteKeyPanel},
        {"statusLine", &statusLine},
        {"runOptionLabel", &runOptionLabel},
        {"chaseLightLabel", &chaseLightLabel},
        {"passwordLabel", &passwordLabel},
        {"timeoutSoundNote", &timeoutSoundNote},
        {"lastReplyHex", &lastReplyHex},
        {"advancedButton", &advancedButton},
        {"passwordButton", &passwordButton},
        {"portButton", &portButton},
    };
    for (const auto &[name, state] : lists)
        m_combos.insert(QLatin1String(name), state);
    for (const auto &[name, state] : fields)
        m_edits.insert(QLatin1String(name), state);
    for (const auto &[name, state] : flags)
        m_checks.insert(QLatin1String(name), state);
    for (const auto &[name, state] : widgets)
        m_widgets.insert(QLatin1String(name), state);
    const auto speeds = speedEdits();
    for (int i = 0; i < int(speeds.size()); ++i)
        m_edits.insert(speedEditNames().at(i), speeds[i]);
    for (int i = 0; i < 12; ++i)
        m_combos.insert(remoteKeyName(i), &remoteKeys[i]);
    for (int n = 1; n <= 10; ++n) {
        TicketRow &row = ticket[n - 1];
        for (const auto &[field, list] : TicketRow::lists())
            m_combos.insert(ticketControlName(n, field), &(row.*list));
        m_edits.insert(ticketControlName(n, "timeoutSeconds"), &row.timeoutSeconds);
        m_checks.insert(ticketControlName(n, "append"), &row.append);
    }
}

void MainForm::showError(const QString &text)
{
    fx.showMessage({text, SharedTexts::errorCaption(), MessageIcon::Error, false});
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

} // namespace ld
