#include "cli/UploadOutcome.h"

#include "form/MainForm.h"

namespace {

// The window's last status text of each end of the exchange. The end-to-end
// tests run each of these ends against the simulator, so a changed text shows.
struct StatusEnd {
    const char *status;
    bool prefix;
    UploadOutcome outcome;
};

const StatusEnd StatusEnds[] = {
    {"Send OK !!!!", false, UploadOutcome::Sent},
    {"Not Find pls check connt", false, UploadOutcome::NoController},
    {"检测到控制器与选定控制不符", true, UploadOutcome::ModelMismatch},
    {"send err pls resend", false, UploadOutcome::Refused},
    {"send  timeout。Pls Re send！", false, UploadOutcome::TimedOut},
    {"The serial port connection was lost! ", false, UploadOutcome::LinkLost},
};

const char PortNotOpenedText[] = "The serial port has not been opened! ";

} // namespace

UploadOutcome uploadOutcome(const MainForm &form, const QList<MessageBoxRequest> &messages)
{
    // The open failure leaves the status line at the text before it.
    for (const MessageBoxRequest &m : messages) {
        if (m.text == QString::fromUtf8(PortNotOpenedText))
            return UploadOutcome::PortNotOpened;
    }
    const QString &status = form.statusLine.caption;
    for (const StatusEnd &end : StatusEnds) {
        const QString text = QString::fromUtf8(end.status);
        if (end.prefix ? status.startsWith(text) : status == text)
            return end.outcome;
    }
    // A conversion error ends a handler with the error box of the one place
    // that runs handlers.
    for (const MessageBoxRequest &m : messages) {
        if (m.icon == MessageIcon::Error)
            return UploadOutcome::NotConverted;
    }
    return UploadOutcome::Unknown;
}

ExitCode exitCodeOf(UploadOutcome outcome)
{
    switch (outcome) {
    case UploadOutcome::Sent:
        return ExitOk;
    case UploadOutcome::NotConverted:
        return ExitNotConverted;
    case UploadOutcome::NoController:
        return ExitNoController;
    case UploadOutcome::ModelMismatch:
        return ExitModelMismatch;
    case UploadOutcome::Refused:
    case UploadOutcome::TimedOut:
        return ExitRefused;
    case UploadOutcome::LinkLost:
        return ExitLinkLost;
    case UploadOutcome::PortNotOpened:
        return ExitPortNotOpened;
    case UploadOutcome::Interrupted:
        return ExitInterrupted;
    case UploadOutcome::Running:
    case UploadOutcome::Unknown:
        break;
    }
    return ExitFailed;
}

QString describe(UploadOutcome outcome)
{
    switch (outcome) {
    case UploadOutcome::Running:
        return QStringLiteral("running");
    case UploadOutcome::Sent:
        return QStringLiteral("sent");
    case UploadOutcome::NotConverted:
        return QStringLiteral("field does not convert");
    case UploadOutcome::NoController:
        return QStringLiteral("no controller");
    case UploadOutcome::ModelMismatch:
        return QStringLiteral("model mismatch");
    case UploadOutcome::Refused:
        return QStringLiteral("refused");
    case UploadOutcome::TimedOut:
        return QStringLiteral("time-out");
    case UploadOutcome::LinkLost:
        return QStringLiteral("link lost");
    case UploadOutcome::PortNotOpened:
        return QStringLiteral("port not opened");
    case UploadOutcome::Interrupted:
        return QStringLiteral("interrupted");
    case UploadOutcome::Unknown:
        break;
    }
    return QStringLiteral("failed");
}
