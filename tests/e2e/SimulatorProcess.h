#pragma once
// The controller simulator as a child process: started with its options, its
// device path read from its first line, its log kept, stopped at the end.
#include <QProcess>
#include <QStringList>

class SimulatorProcess {
public:
    ~SimulatorProcess() { stop(); }

    // Empty when the simulator did not start.
    QString start(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(SIMULATOR_PATH));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return {};
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000))
                return {};
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    // The simulator's log lines so far.
    QStringList log()
    {
        m_log += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_log.split(u'\n', Qt::SkipEmptyParts);
    }
    int count(const QString &line) { return log().count(line); }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    QString m_log;
};
