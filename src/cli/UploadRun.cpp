/*
 * Drives one headless window per port and keeps a PortUpload record of each, the two lists sharing
 * one index. After input each window calls observe, which copies its state into the record and,
 * once there is a result, settles the outcome and closes the port. An outcome leaves Running once
 * and is final. When none is Running any more, finished() is emitted, a single time.
 */
#include "cli/UploadRun.h"
#include "cli/ToolText.h"

#include "runtime/HeadlessHost.h"
#include "link/PortControl.h"
#include "link/UploadExchange.h"
#include "link/WireMessages.h"

namespace ld {

QString foundModelName(const QString &replyCode)
{
    if (replyCode.isEmpty())
        return QStringLiteral("-");
    // A code can name several models, which are joined with a slash; one that names none is shown
    // itself.
    const QList<Model> models = modelsNamedBy(replyCode);
    if (models.isEmpty())
        return replyCode == QLatin1String("7F") ? ToolText::tr("unnamed (7F)")
                                                : ToolText::tr("reply %1").arg(replyCode);
    QStringList names;
    for (Model m : models)
        names << modelInfo(m).name;
    return names.join(u'/');
}

UploadRun::UploadRun(const QStringList &ports, std::function<void(HeadlessHost &)> prepare, QObject *parent)
    : QObject(parent)
    , m_prepare(std::move(prepare))
{
    for (const QString &port : ports) {
        PortUpload p;
        p.port = port;
        m_ports << p;
    }
}

UploadRun::~UploadRun() = default;

void UploadRun::prepare()
{
    // Makes a second call harmless, so start() can call this whether or not it was done before.
    if (!m_forms.empty())
        return;
    for (int i = 0; i < m_ports.size(); ++i) {
        auto form = std::make_unique<HeadlessHost>(m_ports.at(i).port);
        if (m_prepare)
            m_prepare(*form);
        if (const auto model = form->form.model())
            m_ports[i].model = modelInfo(*model).name;
        // The handlers are set after m_prepare has run, so what happens while the document is read
        // is not reported as part of the upload.
        form->onMessage = [this, i](const MessageBoxRequest &m) { emit messageShown(i, m.text); };
        form->afterInput = [this, i] { observe(i); };
        m_forms.push_back(std::move(form));
    }
}

void UploadRun::start()
{
    prepare();
    m_clock.start();
    // Each port's exchange starts as soon as its own port is open.
    for (int i = 0; i < m_ports.size(); ++i)
        m_forms[size_t(i)]->link().openAhead(m_ports.at(i).port);
    for (int i = 0; i < m_ports.size(); ++i) {
        HeadlessHost &f = *m_forms[size_t(i)];
        f.run([&f] { startUpload(f.form); });
        // startUpload may have ended the exchange already; only one that is waiting to probe gets
        // its first tick early.
        if (f.form.upload.phase == UploadPhase::Probing)
            f.run([&f] { probeTick(f.form); });
        m_ports[i].clickedMs = m_clock.elapsed();
    }
    // Until this is set finishIfDone does nothing, so finished() cannot be emitted from inside the
    // loop above. The call below catches up when all ports have ended by then.
    m_started = true;
    finishIfDone();
}

void UploadRun::observe(int index)
{
    PortUpload &p = m_ports[index];
    HeadlessHost &f = *m_forms[size_t(index)];
    if (p.outcome != UploadOutcome::Running)
        return;
    p.status = f.form.statusLine.caption;
    p.progress = f.form.uploadProgress.position;
    p.modelFound = foundModelName(f.form.upload.probeReply);
    if (const auto &result = f.form.upload.result) {
        p.outcome = result->end;
        p.detail = result->detail;
        if (f.form.frame.lastIndex >= 0)
            p.frame = frameBytes(f.form.frame);
        p.elapsedMs = m_clock.elapsed();
        if (p.outcome == UploadEnd::Sent)
            p.progress = 100;
        // A refusal leaves the port open for the send time-out to close; there
        // is nothing more to wait for here.
        if (f.isLinkOpen())
            f.run([&f] { closePort(f.form); });
    }
    emit changed(index);
    finishIfDone();
}

int PortUpload::exitStatus() const
{
    return outcome == UploadOutcome::Interrupted ? interruptStatus : int(exitCodeOf(outcome));
}

void UploadRun::interrupt(int exitStatus)
{
    m_interruptStatus = exitStatus;
    for (int i = 0; i < m_ports.size(); ++i) {
        PortUpload &p = m_ports[i];
        if (p.outcome != UploadOutcome::Running)
            continue;
        // Set before the port is closed: observe skips a port that is no longer Running, so the
        // closing cannot replace this outcome.
        p.outcome = UploadOutcome::Interrupted;
        p.interruptStatus = exitStatus;
        p.elapsedMs = m_clock.elapsed();
        // Before prepare() there are no windows yet.
        if (size_t(i) < m_forms.size()) {
            HeadlessHost &f = *m_forms[size_t(i)];
            f.run([&f] { closePort(f.form); });
        }
        emit changed(i);
    }
    finishIfDone();
}

void UploadRun::finishIfDone()
{
    if (!m_started || m_finished)
        return;
    for (const PortUpload &p : std::as_const(m_ports)) {
        if (p.outcome == UploadOutcome::Running)
            return;
    }
    m_finished = true;
    emit finished();
}

int UploadRun::exitCode() const
{
    for (const PortUpload &p : m_ports) {
        if (p.outcome == UploadOutcome::Interrupted)
            return m_interruptStatus;
    }
    // The order is that of the ports, not of time: sent, no controller, refused gives
    // ExitNoController.
    for (const PortUpload &p : m_ports) {
        if (const ExitCode code = exitCodeOf(p.outcome); code != ExitOk)
            return code;
    }
    return ExitOk;
}

} // namespace ld
