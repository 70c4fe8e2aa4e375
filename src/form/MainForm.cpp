/*
 * Builds the start-up state of the window's controls and gives them the names they are looked up
 * by. The constructor fills the state members through small builder functions, then calls
 * registerControls, which enters the addresses of those members in four hash tables, one for each
 * kind of control. The tables point at the members and hold no copies, so a change made through a
 * looked-up pointer and one made on the member are the same change. The speed fields, remote keys
 * and ticket rows are handled in loops that rely on matching orders and index arithmetic. Handlers
 * pass through runHandler, which turns exceptions into message boxes and then settles the status
 * note.
 */
#include "form/MainForm.h"
#include "form/ConversionError.h"
#include "form/SharedTexts.h"

namespace ld {

namespace {

// Sets only the label and entries, leaving the other fields at the defaults of ComboBoxState. A
// list that needs a start text, such as resetTotalList, gets it after this call, because assigning
// the result replaces the whole state.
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

// Keeps a reference to effects, so that object must outlive the form.
MainForm::MainForm(Effects &effects)
    : fx(effects)
{
    // Replaces the 1127 by 727 that the member initialiser gives.
    window = QRect(0, 0, 1111, 688);

    topBar = panel(QString(), {1, 3, 665, 81});
    statusLine = label(tr("欢迎使用可编程抽奖控制器"));
    uploadProgress.visible = false;
    portList.label = tr("串口号");
    portList.text = QStringLiteral("COM1");
    QStringList models;
    // Entries go in by table position, because modelAt turns modelList.itemIndex straight back
    // into a Model. Sorting or skipping one here would make the later positions select the wrong
    // model. A name with no translation comes back from tr unchanged, so plain model names pass
    // through.
    for (int i = 0; i < ModelCount; ++i)
        models << tr(modelTable()[i].name.toUtf8().constData()); // a ticket model's name has a gloss
    modelList = list(tr("控制器型号："), models);
    advancedButton.caption = SharedTexts::advancedButton(false);
    const QString passwordPrompt = tr("请输入密码：");
    passwordLabel = label(passwordPrompt, false);
    passwordField = field(passwordPrompt, QString());
    passwordField.visible = false;
    passwordButton.caption = tr("进入");
    passwordButton.visible = false;

    generalPanel = panel(tr("常规设置"), {0, 84, 665, 596});
    powerOnEffect = list(tr("开机效果:"), {tr("无"), tr("内置效果")});
    drawEffect = list(tr("抽奖效果:"), {tr("流水亮"), tr("随机闪"), tr("随机多闪"), tr("流水前闪3次")});
    // Entries that several lists share.
    const QString steadyOn = tr("常亮");
    const QString steadyWinner = tr("常亮中奖");
    const QStringList offOn{tr("关闭"), tr("开启")};
    winEffect = list(tr("中奖效果:"), {steadyOn, tr("闪灯"), QString()});
    idleEffect = list(tr("闲时效果："),
                      {steadyWinner, tr("全灯灭"), tr("演示抽奖"), tr("全灯亮"), tr("匀速转灯"), tr("走马灯")});
    // firstSet returns by value; binding the result to a const reference keeps it alive until the
    // constructor ends. This is the set that the table gives for LD-100, the entry at position 0.
    const auto &captions = ModelCaptions::firstSet();
    powerOnSound = flag(captions.powerOnSound);
    startSound = flag(captions.startSound);
    stepSound = flag(captions.stepSound);
    winSound = flag(captions.winSound);
    advertSound = flag(captions.advertSound);
    displayOffOrBuzzer = flag(captions.displayOffOrBuzzer);
    timeoutSeconds = field(tr("超时时间："), QStringLiteral("20"));
    const QString chaseLightCaption = tr("流水追光：");
    chaseLight = list(chaseLightCaption, offOn);
    chaseLightLabel = label(chaseLightCaption);
    const QString runOptionCaption = tr("运行选项：");
    runOption = list(runOptionCaption, {QString()});
    // The list and its separate label are two states, so both have to be disabled for the pair to
    // look alike.
    runOption.enabled = false;
    runOptionLabel = label(runOptionCaption);
    runOptionLabel.enabled = false;
    laneCountList = list(tr("抽奖路数:"), {});
    winStyle = list(tr("中奖样式:"), {tr("循环"), tr("累加")});
    winProbability = list(tr("中奖概率:"), {tr("随机"), tr("设置")});
    powerLossSave = list(tr("断电保存:"), offOn);
    startMode = list(tr("启动方式:"), {tr("单击启动"), tr("双击启动")});
    stopMode = list(tr("停止方式："), {tr("自动"), tr("手动")});

    prizeBox = panel(tr("中奖概率"), {338, 22, 324, 572});
    resetTotalList = list(tr("抽奖参数重置总数"), {QStringLiteral("65535")});
    // The start text is not among the entries: the list offers 65535 alone, while the text begins
    // at 10000.
    resetTotalList.text = QStringLiteral("10000");

    // Starts hidden and at y = 700, below the 688-high window set above; the monitoring panel
    // starts the same way.
    ticketPanel = panel(tr("彩票模式设置"), {0, 700, 665, 596}, false);
    // Modes count from 1 in captions and control names but from 0 in the array, so mode 1 is
    // ticket[0] and mode 10 is ticket[9].
    for (int n = 1; n <= 10; ++n) {
        TicketRow &row = ticket[n - 1];
        const QString mode = tr("模式%1 ").arg(n);
        row.powerOnEffect
            = list(mode + SharedTexts::ticketHeading(SharedTexts::PowerOnEffect), {tr("所有灯灭"), tr("所有灯亮")});
        QStringList effects{tr("单灯流水"), tr("三灯流水"), tr("四灯流水"),
                            tr("六灯流水"), tr("拖尾流水"), tr("随机闪动")};
        // Mode 1 alone has a seventh, empty entry. Index 6 therefore exists in its draw effect
        // list and in no other row's, which matters when an index is carried from one row to
        // another.
        if (n == 1)
            effects << QString();
        row.drawEffect = list(mode + SharedTexts::ticketHeading(SharedTexts::DrawEffect), effects);
        row.winEffect = list(mode + SharedTexts::ticketHeading(SharedTexts::WinEffect), {steadyOn});
        row.timeoutSeconds = field(mode + SharedTexts::ticketHeading(SharedTexts::Timeout), QStringLiteral("20"));
        row.timeoutEffect = list(mode + SharedTexts::ticketHeading(SharedTexts::TimeoutEffect),
                                 {steadyWinner, tr("全灯常灭"), tr("全灯常亮"), tr("匀速流水"), tr("全灯跑马")});
        // The ball counts start at their reading default, as the speed fields
        // do: a load that stops before them must leave numbers that a save and
        // the ticket encoder convert.
        row.redSum = list(mode + tr("红球总数"), {});
        row.redOut = list(mode + tr("红球出奖数"), {});
        row.blueSum = list(mode + tr("蓝球总数"), {});
        row.blueOut = list(mode + tr("蓝球出奖数"), {});
        for (ComboBoxState *count : {&row.redSum, &row.redOut, &row.blueSum, &row.blueOut})
            count->text = QStringLiteral("0");
        row.append = flag(QString());
    }
    manualDraw = flag(tr("手动抽奖:第一次按抽奖键开始启动抽奖效果，第二次按抽奖按键后开始出奖并停止"));
    blueBallGroup = panel(QString(), {});
    winSoundNotes = panel(QString(), {}, false);
    timeoutSoundNote = label(QStringLiteral("210.mp3"));

    monitorPanel = panel(QStringLiteral("Check"), {0, 700, 668, 607}, false);
    portButton.caption = SharedTexts::portButton(false);
    autoDownload = flag(tr("自动下载"));

    speedPanel = panel(tr("速度设置"), {672, 8, 201, 296}, false);
    lastReplyHex = label(QStringLiteral("Speed setting:"));
    // No start-up value of their own in the design; they start at their reading
    // defaults so that a working-state load that stops early never leaves them
    // empty (an empty speed field would fail every later upload).
    const QString speedLabels[] = {tr("加速值:"),   tr("减速值:"),   tr("加减步数:"), tr("保持圈数:"),
                                   tr("最快速度:"), tr("最慢速度:"), tr("初始速度:")};
    // Three sequences are matched by position here: the pointers, the labels and DefaultSpeeds. At
    // i = 3, for example, holdRounds gets the fourth label and the text "3". Moving an item in one
    // sequence means moving it in the others.
    const auto speeds = speedEdits();
    for (std::size_t i = 0; i < speeds.size(); ++i)
        *speeds[i] = field(speedLabels[i], QString::number(DefaultSpeeds[i]));
    remoteKeyPanel = panel(tr("遥控下一次抽出指定奖"), {672, 310, 201, 176}, false);
    // Twelve lists stand for four keys with three places each. For i = 7, 7 / 3 + 1 = 3 and 7 % 3
    // + 1 = 2, so the label names key 3, place 2, in step with remoteKeyName(7).
    for (int i = 0; i < 12; ++i) {
        remoteKeys[i] = list(tr("Key%1: 第%2个").arg(i / 3 + 1).arg(i % 3 + 1), {});
        remoteKeys[i].text = QStringLiteral("0");
    }

    // Stores addresses of members, which stay the same when a member is later assigned a whole new
    // state. The form is not copyable, so no copy can end up with tables that point into another
    // form.
    registerControls();
}

// Index 0 gives "remoteKey1_1", 7 gives "remoteKey3_2" and 11 gives "remoteKey4_3". The index is
// not checked, so callers keep it within 0..11.
QString MainForm::remoteKeyName(int index)
{
    return QStringLiteral("remoteKey%1_%2").arg(index / 3 + 1).arg(index % 3 + 1);
}

// The mode counts from 1, as in the captions. The field name is put in last, so its text is not
// searched for further place markers.
QString MainForm::ticketControlName(int mode, const char *field)
{
    return QStringLiteral("mode%1.%2").arg(mode).arg(QLatin1String(field));
}

// Must keep the order of speedEdits(), since registerControls pairs the two by index; otherwise a
// name would lead to a different speed field. The list is built on the first call and shared by
// later ones.
const QStringList &MainForm::speedEditNames()
{
    static const QStringList names{QStringLiteral("acceleration"), QStringLiteral("deceleration"),
                                   QStringLiteral("speedStep"),    QStringLiteral("holdRounds"),
                                   QStringLiteral("fastestSpeed"), QStringLiteral("slowestSpeed"),
                                   QStringLiteral("initialSpeed")};
    return names;
}

// Sets the order that speedEditNames(), DefaultSpeeds and the constructor's labels follow. The
// pointers lead into this form and are valid only while it lives.
std::array<EditState *, 7> MainForm::speedEdits()
{
    return {&acceleration, &deceleration, &speedStep, &holdRounds, &fastestSpeed, &slowestSpeed, &initialSpeed};
}

// A control left out of these lists is not found by name: the lookup functions then return a null
// pointer. Names must be unique within a table, because a second insert under the same name
// replaces the first.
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
    // Panels, labels and buttons share one table through their common base WidgetState, so a
    // lookup here gives access to the base's fields only.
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
        // TicketRow::lists() pairs each field name with a pointer to a member, and row.*list
        // applies it to the current row. A list added there is thus registered for all ten modes.
        // The timeout field and the append flag are of other kinds, so they go into their own
        // tables below.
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

// What the handler changed before it threw stays changed; nothing is rolled back here. The status
// note is settled after a normal return and after either catch, in the second case once showError
// has returned.
void MainForm::runHandler(const std::function<void()> &handler)
{
    try {
        // An empty std::function throws std::bad_function_call here, which ends in the message box
        // like other standard exceptions.
        handler();
    } catch (const ConversionError &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        // what() yields plain bytes, read here in the system's 8-bit encoding, whereas a
        // ConversionError supplies its text as message().
        showError(QString::fromLocal8Bit(e.what()));
    }
    settleStatusNote(*this);
}

} // namespace ld
