#include "link/UploadExchange.h"

#include <QCoreApplication>
#include "link/ControllerText.h"
#include "link/FrameEncoding.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "form/ConversionError.h"
#include "form/HalfReadSettings.h"
#include "form/MainForm.h"
#include "form/SharedTexts.h"

#include <QLoggingCategory>

namespace ld {

// The exchange, input by input. The phase (form.upload.phase) says where it
// stands; the replies it acts on, and what each does, are the table ReplyRules
// below. The other inputs:
//
// | Input             | Acts when                        | Outputs                                      |
// |-------------------|----------------------------------|----------------------------------------------|
// | send click        | always                           | open, encode, Probing (probeTimer)           |
// | probe tick        | probeTimer runs                  | Probe; after the 11th: NoController          |
// | time-out tick     | sendTimeoutTimer runs, > 30 s    | TimedOut                                     |
// | link failure      | link open                        | LinkLost                                     |
// | echo of a write   | in an exchange                   | LineEchoes                                   |
//
// Every end goes through endExchange with its UploadEnd.

Q_LOGGING_CATEGORY(lcLink, "ld.link", QtWarningMsg)

namespace {

void enterPhase(MainForm &form, UploadPhase phase)
{
    if (form.upload.phase == phase)
        return;
    qCDebug(lcLink) << "phase" << phaseName(form.upload.phase) << "->" << phaseName(phase);
    form.upload.phase = phase;
}

void setStatus(MainForm &form, const QString &text)
{
    form.statusLine.caption = text;
}

const QString OneSendText = QStringLiteral("one send");

void enablePanels(MainForm &form)
{
    form.generalPanel.enabled = true;
    form.ticketPanel.enabled = true;
}

void stopProbing(MainForm &form)
{
    form.probeTimer.enabled = false;
    form.upload.probeCount = 0;
}

void startSendTimeout(MainForm &form, qint64 nowMs)
{
    form.upload.timeMarkMs = nowMs;
    form.sendTimeoutTimer.intervalMs = 1000;
    form.sendTimeoutTimer.enabled = true;
}

// Writes when the link is open. A write that fails while the port is open
// ends the exchange at once; the caller must then stop.
bool send(MainForm &form, const QByteArray &bytes)
{
    if (!form.fx.isLinkOpen() || bytes.isEmpty())
        return true;
    qCDebug(lcLink) << "write" << bytes.toHex(' ');
    form.upload.lastWritten = bytes;
    if (form.fx.writeLink(bytes))
        return true;
    linkLost(form);
    return false;
}

// Sending of a matching controller starts with the deletion of its pattern.
// The wait for its "3C" is guarded by the send time-out, so that a controller
// that falls silent here cannot leave the panels disabled for good.
void deletePattern(MainForm &form, qint64 nowMs)
{
    enterPhase(form, UploadPhase::AwaitingDeletion);
    if (!sendLinkCommand(form, LinkCode::DeletePattern))
        return;
    startSendTimeout(form, nowMs);
}

struct Identity {
    Model models[2];       // the models this controller accepts
    const char *firstText; // shown while releasing
    const char *finalText; // stays shown
};

const Identity LD100Identity{{Model::LD100, Model::LD100},
                             "cheked err LD-100",
                             QT_TRANSLATE_NOOP("ld::UploadExchange", "检测到控制器与选定控制不符 LD-12/14")};
const Identity LD12Identity{{Model::LD12, Model::LD14},
                            "cheked err LD-100",
                            QT_TRANSLATE_NOOP("ld::UploadExchange", "检测到控制器与选定控制不符 LD-100")};
const Identity LD16Identity{{Model::LD16MP3, Model::LD16MP3},
                            "cheked err LD-16_MP3",
                            QT_TRANSLATE_NOOP("ld::UploadExchange", "检测到控制器与选定控制不符 LD-16_MP3")};
const Identity TicketIdentity{{Model::CP01, Model::CP02},
                              "cheked err LD-100",
                              QT_TRANSLATE_NOOP("ld::UploadExchange", "检测到控制器与选定控制不符 LD-Ticket")};

const std::pair<const char *, const Identity *> IdentityCodes[]
    = {{"8F", &LD100Identity}, {"AF", &LD12Identity}, {"BF", &LD16Identity}, {"CF", &TicketIdentity}};

const Identity *identityNamedBy(QStringView replyCode)
{
    for (const auto &[code, id] : IdentityCodes) {
        if (replyCode == QLatin1String(code))
            return id;
    }
    return nullptr;
}

// What the operator reads at each end: the status line (none: it keeps what
// it shows) and a box, and which of the two comes first.
struct EndTexts {
    std::optional<QString> status;
    std::optional<MessageBoxRequest> box;
    bool boxFirst = false;
};

QString settingsDeletedText()
{
    return QCoreApplication::translate("ld::UploadExchange", "控制器原有设置已删除，须重新发送设置");
}

// An end that leaves the controller without settings says so on a line of
// its own under the text it always had.
QString withSettingsDeleted(const QString &text, const UploadResult &result)
{
    if (!result.settingsDeleted)
        return text;
    return text + u'\n' + settingsDeletedText();
}

EndTexts endTexts(const UploadResult &result)
{
    switch (result.end) {
    case UploadEnd::Sent:
        return {QStringLiteral("Send OK !!!!"), {}};
    case UploadEnd::Refused:
        return {withSettingsDeleted(QStringLiteral("send err pls resend"), result), {}};
    case UploadEnd::TimedOut:
        return {withSettingsDeleted(QStringLiteral("send  timeout。Pls Re send！"), result), {}};
    case UploadEnd::NoController: {
        const QString text = QStringLiteral("Not Find pls check connt");
        return {text, MessageBoxRequest{text, QStringLiteral("ERR"), MessageIcon::None, false}, true};
    }
    case UploadEnd::ModelMismatch: {
        const Identity *id = identityNamedBy(result.detail);
        return {id ? QCoreApplication::translate("ld::UploadExchange", id->finalText) : QString(), {}};
    }
    case UploadEnd::LinkLost: {
        const QString text
            = withSettingsDeleted(QCoreApplication::translate("ld::UploadExchange", "串口连接已断开！"), result);
        return {text, MessageBoxRequest{text, SharedTexts::linkCaption(), MessageIcon::None, false}};
    }
    case UploadEnd::PortNotOpened: {
        QString text = QStringLiteral("The serial port has not been opened! ");
        if (!result.detail.isEmpty())
            text += u'\n' + result.detail;
        return {std::nullopt, MessageBoxRequest{text, SharedTexts::linkCaption(), MessageIcon::None, false}};
    }
    case UploadEnd::NotConverted:
        // The box is the one every handler's conversion error gets.
        return {result.detail, {}};
    case UploadEnd::LineEchoes: {
        const QString text
            = QCoreApplication::translate("ld::UploadExchange", "串口线路回显发送的数据：请检查连线和转换器！");
        return {text, MessageBoxRequest{text, QStringLiteral("ERR"), MessageIcon::None, false}, true};
    }
    }
    return {};
}

// Whether the controller confirmed deleting its pattern ("3C") in this
// exchange. A refusal leaves the link open, and the end that follows it (its
// time-out, a lost link) leaves the controller as empty.
bool controllerConfirmedDeletion(const MainForm &form)
{
    switch (form.upload.phase) {
    case UploadPhase::SendingBlocks:
    case UploadPhase::AwaitingConfirmation:
        return true;
    case UploadPhase::Idle:
        return form.upload.result && form.upload.result->end == UploadEnd::Refused
            && form.upload.result->settingsDeleted;
    case UploadPhase::Probing:
    case UploadPhase::AwaitingDeletion:
        break;
    }
    return false;
}

// Every end of an exchange: the panels come back, the progress bar empties,
// and the result says how it ended. Only a refusal leaves the link open, with
// the send time-out still running to close it.
void endExchange(MainForm &form, UploadResult result)
{
    result.settingsDeleted = result.end != UploadEnd::Sent && controllerConfirmedDeletion(form);
    enterPhase(form, UploadPhase::Idle);
    form.upload.result = result;
    ++form.upload.endCount;
    form.upload.blockIndex = 0;
    form.uploadProgress.position = 0;
    enablePanels(form);
    if (result.end != UploadEnd::Refused) {
        closePort(form);
        stopProbing(form);
        form.sendTimeoutTimer.enabled = false;
        form.upload.lastBlockSent = false;
        form.linkLight.brush = LampColour::White;
    }
    const EndTexts texts = endTexts(result);
    if (texts.box && texts.boxFirst)
        form.fx.showMessage(*texts.box);
    if (texts.status && result.end == UploadEnd::LinkLost) {
        // A controller left without settings stays so when the link is back.
        showStatusNote(form,
                       {StatusNote::Reason::LinkLost,
                        *texts.status,
                        result.settingsDeleted ? settingsDeletedText() : QString(),
                        {},
                        form.model()});
    } else if (texts.status) {
        setStatus(form, *texts.status);
    }
    if (texts.box && !texts.boxFirst)
        form.fx.showMessage(*texts.box);
    sendHeldStatisticsRequest(form);
}

// The end of an exchange with the controller's consent: Release, then close.
void releaseAndEnd(MainForm &form, const UploadResult &result)
{
    enterPhase(form, UploadPhase::Idle);
    form.upload.blockIndex = 0;
    if (!sendLinkCommand(form, LinkCode::Release))
        return;
    endExchange(form, result);
}

void onIdentity(MainForm &form, const Identity &id, qint64 nowMs)
{
    stopProbing(form);
    const std::optional<Model> model = form.model();
    if (model == id.models[0] || model == id.models[1]) {
        setStatus(form, QStringLiteral("cheked del old run"));
        deletePattern(form, nowMs);
        return;
    }
    setStatus(form, QString::fromUtf8(id.firstText));
    releaseAndEnd(form, {UploadEnd::ModelMismatch, form.upload.probeReply});
}

void onAnonymousController(MainForm &form, qint64 nowMs)
{
    stopProbing(form);
    setStatus(form, QStringLiteral("connt ok !"));
    deletePattern(form, nowMs);
}

void onPatternDeleted(MainForm &form, qint64 nowMs)
{
    form.uploadProgress.position = 14;
    if (form.upload.blockIndex == 0) {
        // A controller that answers while still being probed is there.
        stopProbing(form);
        enterPhase(form, UploadPhase::SendingBlocks);
        if (!sendFrameBlock(form, 0))
            return;
    }
    setStatus(form, QStringLiteral("del old run ,setart send"));
    startSendTimeout(form, nowMs);
}

void onBlockAcknowledged(MainForm &form, qint64 nowMs)
{
    form.sendTimeoutTimer.enabled = false;
    setStatus(form, QString::number(form.upload.blockIndex));
    form.upload.timeMarkMs = nowMs;
    if (form.upload.lastBlockSent) {
        enterPhase(form, UploadPhase::AwaitingConfirmation);
        if (!sendLinkCommand(form, LinkCode::UploadComplete))
            return;
    } else {
        enterPhase(form, UploadPhase::SendingBlocks);
        form.upload.blockIndex += 1;
        if (!sendFrameBlock(form, form.upload.blockIndex))
            return;
    }
    startSendTimeout(form, nowMs);
}

// The controller refuses: the exchange is over, though the link stays open
// and the send time-out still runs to close it.
void onSendError(MainForm &form, qint64)
{
    endExchange(form, {UploadEnd::Refused, {}});
}

void onUploadConfirmed(MainForm &form, qint64)
{
    releaseAndEnd(form, {UploadEnd::Sent, {}});
}

// Every message written begins with AA, and no controller answers a probe
// with it: while probing no block has gone out to acknowledge. An AA then is
// the probe coming back, however the line cut its echo into pieces; before
// the first probe it is a stray byte.
void onProbeEchoed(MainForm &form, qint64)
{
    if (form.upload.probeCount > 0)
        endExchange(form, {UploadEnd::LineEchoes, {}});
}

constexpr unsigned phaseBit(UploadPhase p)
{
    return 1u << unsigned(p);
}
constexpr unsigned WhileProbing = phaseBit(UploadPhase::Probing);
constexpr unsigned AnyExchangePhase = phaseBit(UploadPhase::Probing) | phaseBit(UploadPhase::AwaitingDeletion)
    | phaseBit(UploadPhase::SendingBlocks) | phaseBit(UploadPhase::AwaitingConfirmation);
constexpr unsigned AfterProbing = AnyExchangePhase & ~WhileProbing;

struct ReplyRule {
    const char *code;
    unsigned countsIn; // phases in which the reply is acted on
    void (*act)(MainForm &, qint64 nowMs);
    bool namesController = false; // it ends probing as what the controller says it is
};

// Every reply the exchange acts on; a code has at most one rule per phase. In
// Idle none counts: what arrives then is the monitoring panel's text.
const ReplyRule ReplyRules[] = {
    {"8F", WhileProbing, [](MainForm &f, qint64 t) { onIdentity(f, LD100Identity, t); }, true},
    {"AF", WhileProbing, [](MainForm &f, qint64 t) { onIdentity(f, LD12Identity, t); }, true},
    {"BF", WhileProbing, [](MainForm &f, qint64 t) { onIdentity(f, LD16Identity, t); }, true},
    {"CF", WhileProbing, [](MainForm &f, qint64 t) { onIdentity(f, TicketIdentity, t); }, true},
    {"7F", WhileProbing, onAnonymousController, true}, // answers without naming a model
    {"3C", AnyExchangePhase, onPatternDeleted},        // pattern deleted, ready for blocks
    {"AA", WhileProbing, onProbeEchoed},               // the probe's own first byte
    {"AA", AfterProbing, onBlockAcknowledged},         // the last block arrived
    {"FF", AnyExchangePhase, onSendError},             // the controller refuses
    {"DD", AnyExchangePhase, onUploadConfirmed},       // upload complete
};

// Once blocks go out, an AA is also the acknowledgement of one, so an echo of
// one byte cannot be told from a reply; three bytes of what was just written
// in one read can (AA BB 01 for a command, AA 00 and the length for a block),
// as no controller answers so. An echo in smaller pieces shows at the probe.
constexpr qsizetype MinEchoBytes = 3;

bool isEchoOfLastWrite(const MainForm &form, const QByteArray &chunk)
{
    const QByteArray &written = form.upload.lastWritten;
    const qsizetype n = qMin(chunk.size(), written.size());
    return n >= MinEchoBytes && QByteArrayView(chunk).first(n) == QByteArrayView(written).first(n);
}

const ReplyRule *ruleFor(UploadPhase phase, QStringView code)
{
    for (const ReplyRule &rule : ReplyRules) {
        if (code == QLatin1String(rule.code) && (rule.countsIn & phaseBit(phase)))
            return &rule;
    }
    return nullptr;
}

} // namespace

void startUpload(MainForm &form)
{
    if (!confirmHalfReadSettings(form, SettingsUse::Upload))
        return;
    form.upload.result.reset();
    form.upload.probeReply.clear();
    form.upload.lastWritten.clear();
    setStatus(form, QCoreApplication::translate("ld::UploadExchange", "准备发送设置"));
    setStatus(form, OneSendText);
    form.generalPanel.enabled = false;
    form.ticketPanel.enabled = false;
    // A click during an exchange starts it afresh.
    enterPhase(form, UploadPhase::Idle);
    openPort(form, PortOpening::ForUpload);
    form.lastReplyHex.caption.clear();
    // Not open: it failed, or opens later and linkOpened() begins the exchange.
    if (!form.fx.isLinkOpen())
        return;
    beginExchange(form);
}

void beginExchange(MainForm &form)
{
    setStatus(form, OneSendText);

    // A new exchange starts from the first block, and a time-out left running
    // by an earlier one must not cut this one short.
    form.upload.blockIndex = 0;
    form.upload.lastBlockSent = false;
    form.sendTimeoutTimer.enabled = false;

    try {
        encodeFrameForModel(form);
    } catch (const ConversionError &e) {
        endExchange(form, {UploadEnd::NotConverted, e.message()});
        // The error stays on the line until the field converts.
        showStatusNote(form, {StatusNote::Reason::NotConverted, e.message(), {}, e.field()});
        throw;
    }
    setStatus(form, QStringLiteral("Sending..."));
    enterPhase(form, UploadPhase::Probing);
    form.probeTimer.intervalMs = 1000;
    form.probeTimer.enabled = true;
    setStatus(form, QStringLiteral("Open TimeOut.."));
    form.upload.probeCount = 0;
}

void probeTick(MainForm &form)
{
    if (!form.probeTimer.enabled) // a tick that was under way when the timer stopped
        return;
    form.upload.probeCount += 1;
    if (!sendLinkCommand(form, LinkCode::Probe))
        return;
    setStatus(form, QStringLiteral("open timeout%1").arg(form.upload.probeCount));
    if (form.upload.probeCount < MaxProbes)
        return;
    endExchange(form, {UploadEnd::NoController, {}});
}

void sendTimeoutTick(MainForm &form, qint64 nowMs)
{
    if (!form.sendTimeoutTimer.enabled)
        return;
    if (nowMs - form.upload.timeMarkMs <= SendTimeoutMs)
        return;
    endExchange(form, {UploadEnd::TimedOut, {}});
}

void receiveChunk(MainForm &form, qint64 nowMs)
{
    // A notification can outlive the port it came from, and one read may take
    // the bytes of several notifications.
    if (!form.fx.isLinkOpen())
        return;
    const QByteArray chunk = form.fx.readLink(ChunkCapacity);
    if (chunk.isEmpty())
        return;
    qCDebug(lcLink) << "read" << chunk.toHex(' ');

    const int zero = chunk.indexOf('\0');
    const QByteArray text = zero < 0 ? chunk : chunk.left(zero);
    QString hex;
    for (const char byte : text)
        hex += QStringLiteral("%1 ").arg(quint8(byte), 2, 16, QChar(u'0')).toUpper();
    form.lastReplyHex.caption = hex;
    // Shown before it is acted on: a reply that ends an exchange sends the
    // statistics request held through it, whose text must start clean.
    form.statisticsText.append(controllerText(text) + u' ');
    form.statisticsReceived += text;
    // On a line that echoes, every message would come back as a reply: a
    // probe as a block's acknowledgement, a completion as the next one.
    if (form.upload.phase != UploadPhase::Idle && isEchoOfLastWrite(form, chunk)) {
        endExchange(form, {UploadEnd::LineEchoes, {}});
        return;
    }
    // An adapter hands over whatever it holds, so one read may carry a stray
    // byte before a reply, or an earlier reply repeated: every byte of it is
    // a reply of its own, in the order it came, each taken in the phase the
    // bytes before it left. The zero that ends the text shown ends no reply.
    for (const char byte : chunk) {
        if (form.upload.phase == UploadPhase::Idle)
            break;
        handleReply(form, QStringLiteral("%1").arg(quint8(byte), 2, 16, QChar(u'0')).toUpper(), nowMs);
    }
}

QList<Model> modelsNamedBy(QStringView replyCode)
{
    const Identity *id = identityNamedBy(replyCode);
    if (!id)
        return {};
    QList<Model> models{id->models[0]};
    if (id->models[1] != id->models[0])
        models << id->models[1];
    return models;
}

bool replyCounts(UploadPhase phase, QStringView replyCode)
{
    return ruleFor(phase, replyCode) != nullptr;
}

void handleReply(MainForm &form, const QString &hexText, qint64 nowMs)
{
    const QStringView code = QStringView(hexText).left(2);
    const ReplyRule *rule = ruleFor(form.upload.phase, code);
    if (!rule)
        return;
    // The identity that ends probing is what the controller is.
    if (rule->namesController)
        form.upload.probeReply = code.toString();
    rule->act(form, nowMs);
}

bool sendFrameBlock(MainForm &form, int k)
{
    const FrameBlockMessage block = frameBlock(form.frame, k);
    form.upload.lastBlockSent = block.isFinal;
    if (!send(form, block.bytes))
        return false;
    const int last = form.frame.lastIndex;
    const qint64 percent = last > 0 ? qint64(BlockSize) * (k + 1) * 100 / last : 100;
    form.uploadProgress.position = int(qMin<qint64>(percent, 100));
    return true;
}

bool sendLinkCommand(MainForm &form, LinkCode code)
{
    return send(form, linkCommand(code));
}

void linkLost(MainForm &form)
{
    if (!form.fx.isLinkOpen())
        return;
    showPortHeld(form, false);
    endExchange(form, {UploadEnd::LinkLost, {}});
}

void reportPortNotOpened(MainForm &form, const QString &reason)
{
    endExchange(form, {UploadEnd::PortNotOpened, reason});
}

} // namespace ld
