/*
 * Starts the program at CTL_PATH, blocks until it exits or the time runs out, and returns its exit
 * code and both output streams.
 */
#pragma once
// Runs lamp-draw-ctl as a user does and keeps what it printed.
#include <QProcess>
#include <QStringList>

struct CtlResult {
    bool finished = false; // ended by itself within the time allowed
    int exitCode = -1;
    QString out;
    QString err;
    // Standard output before UTF-8 decoding, for byte-for-byte comparison.
    QByteArray outBytes;
};

inline CtlResult runCtl(const QStringList &arguments, int timeoutMs = 30000,
                        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CTL_PATH), arguments);
    CtlResult r;
    // False after a failed start, a time-out or a crash; exitCode means nothing then.
    r.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!r.finished) {
        process.kill();
        process.waitForFinished(3000);
    }
    r.exitCode = process.exitCode();
    r.outBytes = process.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}
