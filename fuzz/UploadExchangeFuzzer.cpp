// The upload exchange fed any sequence of inputs: clicks of the upload and the
// monitoring buttons, probe and time-out ticks, received chunks (bytes of any
// kind, or a reply code), link failures, ports that cannot be opened or written
// to, models and settings that change under it. Invariants: nothing is written
// to a closed link; every message written is one of the tool's three, framed
// with its right length (a frame block carries the current block of the
// frame); after silence no exchange timer runs and the panels are enabled.
#include <fuzzer/FuzzedDataProvider.h>

#include "FakeEffects.h"
#include "FuzzCheck.h"
#include "PlainSettings.h"
#include "form/MainForm.h"
#include "link/MonitoringPanel.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"

using namespace ld;

namespace {

class CheckedLink : public FakeEffects {
public:
    const MainForm *form = nullptr;

    bool writeLink(const QByteArray &bytes) override
    {
        const QString hex = QString::fromLatin1(bytes.toHex(' '));
        require(isLinkOpen(), "nothing is written to a closed link", hex);
        require(bytes.size() >= 5 && quint8(bytes.front()) == 0xAA && quint8(bytes.back()) == 0x55,
                "a message begins with AA and ends with 55", hex);
        switch (quint8(bytes[1])) {
        case 0xBB: { // a link command
            const quint8 code = quint8(bytes[3]);
            require(bytes.size() == 5 && bytes[2] == 0x01
                        && (code == 0x7F || code == 0x9F || code == 0xDD || code == 0xEE),
                    "a link command is AA BB 01 code 55", hex);
            break;
        }
        case 0xCC:
            require(bytes == downloadRequest(), "a download request is AA CC 02 EE BB 55", hex);
            break;
        default: { // a frame block: AA, length (two bytes, high first), payload, 55
            const int n = (quint8(bytes[1]) << 8) | quint8(bytes[2]);
            require(n >= 1 && n <= BlockSize && bytes.size() == n + 4, "a frame block is framed with its length", hex);
            const QByteArray frame = frameBytes(form->frame);
            require(bytes.mid(3, n) == frame.mid(BlockSize * form->upload.blockIndex, n),
                    "a frame block carries the current block of the frame", hex);
        }
        }
        return FakeEffects::writeLink(bytes);
    }
};

const char *const Replies[] = {"8F", "AF", "BF", "CF", "7F", "3C", "AA", "FF", "DD"};

struct Rig {
    CheckedLink fx;
    MainForm form{fx};
    qint64 now = 1'000'000;

    Rig(int model)
    {
        fx.form = &form;
        form.portList.setText(hostPortNaming() == PortNaming::Windows ? QStringLiteral("COM3")
                                                                      : QStringLiteral("ttyS0"));
        setPlainSettings(form, model);
        setTicketSettings(form, model); // both encoders have what they need, whatever the model
    }
    void run(const std::function<void()> &handler) { form.runHandler(handler); }
    void receive(const QByteArray &bytes)
    {
        fx.pendingInput += bytes;
        run([this] { receiveChunk(form, now); });
    }
    // A minute without a byte from the controller, the timers ticking as the
    // shell would run them.
    void silence()
    {
        for (int second = 0; second < 60; ++second) {
            now += 1000;
            if (form.probeTimer.enabled)
                run([this] { probeTick(form); });
            if (form.sendTimeoutTimer.enabled)
                run([this] { sendTimeoutTick(form, now); });
            if (form.autoDownloadTimer.enabled && second % 10 == 0)
                run([this] { autoDownloadTick(form); });
        }
        const QString state = QStringLiteral("phase %1, Timer1 %2, Timer5 %3, GroupBox4 %4, GroupBoxCP %5")
                                  .arg(QString::fromLatin1(phaseName(form.upload.phase)))
                                  .arg(form.probeTimer.enabled)
                                  .arg(form.sendTimeoutTimer.enabled)
                                  .arg(form.generalPanel.enabled)
                                  .arg(form.ticketPanel.enabled);
        require(!form.probeTimer.enabled && !form.sendTimeoutTimer.enabled, "after silence no exchange timer runs",
                state);
        require(form.generalPanel.enabled && form.ticketPanel.enabled, "after silence the panels are enabled", state);
        require(form.upload.phase == UploadPhase::Idle, "after silence no exchange is under way", state);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    Rig rig(input.ConsumeIntegralInRange(0, 5));
    MainForm &form = rig.form;
    for (int op = 0; op < 200 && input.remaining_bytes() > 0; ++op) {
        switch (input.ConsumeIntegralInRange(0, 16)) {
        case 0:
            rig.run([&] { startUpload(form); });
            break;
        case 1: // a probe tick, also one under way when the timer stopped
            rig.run([&] { probeTick(form); });
            break;
        case 2:
            rig.now += input.ConsumeIntegralInRange(0, 40000);
            rig.run([&] { sendTimeoutTick(form, rig.now); });
            break;
        case 3: { // any bytes
            const std::string bytes = input.ConsumeRandomLengthString(16);
            rig.receive(QByteArray(bytes.data(), qsizetype(bytes.size())));
            break;
        }
        case 4: { // a reply code, alone or with more bytes behind it
            QByteArray bytes = QByteArray::fromHex(input.PickValueInArray(Replies));
            if (input.ConsumeBool())
                bytes += char(input.ConsumeIntegral<uint8_t>());
            rig.receive(bytes);
            break;
        }
        case 5: // a notification for bytes an earlier read left behind, or none
            rig.run([&] { receiveChunk(form, rig.now); });
            break;
        case 6:
            rig.run([&] { linkLost(form); });
            break;
        case 7:
            rig.fx.writeSucceeds = !rig.fx.writeSucceeds;
            break;
        case 8:
            rig.fx.openSucceeds = !rig.fx.openSucceeds;
            break;
        case 9:
            form.modelList.select(input.ConsumeIntegralInRange(-1, 6));
            break;
        case 10: // a setting that does not convert, and back
            form.timeoutSeconds.text
                = form.timeoutSeconds.text == QStringLiteral("20") ? QStringLiteral("x") : QStringLiteral("20");
            break;
        case 11:
            rig.run([&] { togglePort(form); });
            break;
        case 12:
            rig.run([&] { requestStatistics(form); });
            break;
        case 13:
            rig.run([&] { closeMonitorPanel(form); });
            break;
        case 14:
            form.autoDownload.checked = !form.autoDownload.checked;
            rig.run([&] { autoDownloadToggled(form); });
            break;
        case 15:
            rig.run([&] { autoDownloadTick(form); });
            break;
        case 16:
            rig.silence();
            break;
        }
    }
    rig.silence();
    return 0;
}
