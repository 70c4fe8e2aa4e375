/*
 * Plays the device end of a serial line on the master side of a pseudo-terminal. open() must
 * succeed before run(), which is one loop that sends what is due and reads what came in. receive()
 * cuts the bytes in m_pending into messages and passes them to handleCommand() and handleBlock().
 * Their answers get a due time and wait in m_outbox until writeDue() sends them. Hanging up closes
 * both sides and ends the loop.
 */
#include "ControllerSimulator.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QSaveFile>

namespace {

constexpr quint8 Start = 0xAA;
constexpr quint8 End = 0x55;
constexpr quint8 CommandKind = 0xBB;
constexpr quint8 DownloadKind = 0xCC;

// lineSettings() is compared with this as text, so both must keep exactly the same format.
const QString ControllerLine = QStringLiteral("115200 8N1");

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A speed_t is a code and need not equal the rate it names, hence the table. A code not listed
// gives -1, which lineSettings() shows as "?".
int baudOf(speed_t speed)
{
    static const std::pair<speed_t, int> speeds[] = {
        {B0, 0},         {B1200, 1200},   {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
        {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
    for (const auto &[code, baud] : speeds)
        if (code == speed)
            return baud;
    return -1;
}

} // namespace

ControllerSimulator::ControllerSimulator(SimulatorOptions options)
    : m_options(std::move(options))
{
    // With 8N1 a byte takes ten bits on the line: start, eight data, stop. At 115200 baud that is
    // about 86.8 microseconds. Without a baud rate the time stays zero and nothing is paced.
    if (m_options.baud > 0)
        m_charTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / m_options.baud));
}

ControllerSimulator::~ControllerSimulator()
{
    hangUp();
}

bool ControllerSimulator::open(QString *error)
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of this process. When
    // a later step fails, the descriptors stay set and the destructor closes them.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    const char *name = ::ptsname(m_master);
    if (!name) {
        *error = QStringLiteral("cannot name the pseudo-terminal");
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    // This descriptor also lets lineSettings() read what the tool has set, since the settings
    // belong to the terminal and not to one descriptor.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(m_devicePath, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Raw like a serial line: no echo, no line editing, no byte translated.
    // It comes up at 9600 baud, as many ports do: the tool must set the line.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Written only after raw mode is on, so the terminal neither echoes nor translates these
    // bytes. They wait in the slave's input until the tool reads.
    if (!m_options.staleBytes.isEmpty()
        && ::write(m_master, m_options.staleBytes.constData(), size_t(m_options.staleBytes.size()))
            != m_options.staleBytes.size()) {
        *error = QStringLiteral("cannot leave bytes on the line: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

int ControllerSimulator::run(const volatile int &stopRequested)
{
    char buffer[4096];
    while (!stopRequested && !m_hungUp) {
        const Clock::time_point now = Clock::now();
        writeDue(now);
        if (m_hungUp)
            break;
        // With nothing queued, the wait ends after 200 ms at the latest, so a stop request is
        // noticed even if no signal interrupts the poll.
        timespec wait{0, 200'000'000};
        if (!m_outbox.empty()) {
            // A failed write makes writeDue() return early and can leave an entry that is already
            // due. The clamp to zero then avoids a negative timeout, which ppoll rejects. A wait
            // of 1.25 s becomes 1 second and 250,000,000 ns.
            const auto left = std::max(Clock::duration::zero(), m_outbox.front().due - now);
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            wait = {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
        }
        pollfd p{m_master, POLLIN, 0};
        const int ready = ::ppoll(&p, 1, &wait, nullptr);
        // A signal gives EINTR, which is no failure: the loop goes round and tests stopRequested
        // again.
        if (ready < 0 && errno != EINTR) {
            log(QStringLiteral("poll failed: %1").arg(QString::fromLocal8Bit(strerror(errno))));
            return 1;
        }
        if (ready > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                receive(QByteArray(buffer, int(n)), Clock::now());
        }
    }
    return 0;
}

void ControllerSimulator::receive(const QByteArray &bytes, Clock::time_point arrival)
{
    if (m_options.echo)
        echo(bytes, arrival);
    // A chunk that arrives while the one before is still on the paced line starts after it. At
    // 115200 baud, 100 bytes push m_inboundDone on by about 8.7 ms. answer() counts from
    // m_messageDone.
    if (m_options.baud > 0) {
        // The bytes were all written at once; on a real line the last of them
        // is through only after the line time of all of them.
        m_inboundDone = std::max(m_inboundDone, arrival) + bytes.size() * m_charTime;
        m_messageDone = m_inboundDone;
    } else {
        m_messageDone = arrival;
    }
    m_pending += bytes;
    // One read may hold several messages or part of one. Whole messages are taken off the front,
    // and an unfinished one stays in m_pending for the next call.
    while (!m_pending.isEmpty() && !m_hungUp) {
        if (quint8(m_pending[0]) != Start) {
            log(QStringLiteral("skipped stray byte %1").arg(hex(m_pending.left(1))));
            m_pending.remove(0, 1);
            continue;
        }
        // Three bytes show the kind and, for a block, the length.
        if (m_pending.size() < 3)
            return;
        const quint8 kind = quint8(m_pending[1]);
        if (kind == CommandKind) {
            if (m_pending.size() < 5)
                return;
            const QByteArray message = m_pending.left(5);
            m_pending.remove(0, 5);
            // A whole command is AA BB 01 code 55, so AA BB 01 7F 55 is the probe. A malformed one
            // is dropped with all five bytes and gets no answer.
            if (quint8(message[2]) != 0x01 || quint8(message[4]) != End) {
                log(QStringLiteral("malformed command %1").arg(hex(message)));
                continue;
            }
            handleCommand(quint8(message[3]));
        } else if (kind == DownloadKind) {
            if (m_pending.size() < 6)
                return;
            const QByteArray message = m_pending.left(6);
            m_pending.remove(0, 6);
            if (message != QByteArray::fromHex("aacc02eebb55")) {
                log(QStringLiteral("malformed download request %1").arg(hex(message)));
                continue;
            }
            log(QStringLiteral("download request"));
            // The statistics go to the plain answer(), so the bytes of m_options.before are not
            // put in front of them.
            if (!silent(SimulatorOptions::Step::Download))
                answer(m_options.statistics);
        } else if (kind == 0x00) {
            // A block: its length field says where it ends, since the payload
            // may hold AA and 55 as well.
            const int n = quint8(m_pending[2]);
            // Four bytes surround the payload: start, kind, length and end. A length of 64
            // therefore needs 68 bytes in m_pending.
            if (m_pending.size() < n + 4)
                return;
            const QByteArray message = m_pending.left(n + 4);
            m_pending.remove(0, n + 4);
            // A block without its end byte is refused before handleBlock(), so it is neither
            // counted nor added to the frame.
            if (quint8(message.back()) != End) {
                log(QStringLiteral("block %1 without its end byte").arg(m_blocks));
                answer(QByteArray(1, char(0xFF)));
                continue;
            }
            handleBlock(message.mid(3, n));
        } else {
            // Only the start byte is dropped, because the next byte may start a real message: in
            // AA AA BB 01 7F 55 the probe is still found.
            log(QStringLiteral("skipped stray byte %1").arg(hex(m_pending.left(1))));
            m_pending.remove(0, 1);
        }
    }
}

void ControllerSimulator::echo(const QByteArray &bytes, Clock::time_point arrival)
{
    // Back before any answer, whatever the line's settings: the wire does it.
    // An answer queued after the pieces follows the last of them.
    log(QStringLiteral("echoed %1").arg(hex(bytes)));
    if (m_options.echoPieces.isEmpty()) {
        m_outbox.push_back({arrival, bytes});
    } else {
        Clock::time_point due = arrival;
        // m_echoPiece runs on from one call to the next, so the pattern does not restart with each
        // read. Sizes 1 and 2 split five bytes into 1, 2, 1 and 1, the last cut short by the end
        // of the data. Sizes must be above 0, or the loop would not advance.
        for (qsizetype at = 0; at < bytes.size(); due += std::chrono::milliseconds(m_options.echoEveryMs)) {
            const int size = m_options.echoPieces.at(m_echoPiece++ % m_options.echoPieces.size());
            m_outbox.push_back({due, bytes.mid(at, size)});
            at += size;
        }
    }
    writeDue(Clock::now());
}

void ControllerSimulator::handleCommand(quint8 code)
{
    switch (code) {
    case 0x7F:
        log(QStringLiteral("probe"));
        if (!silent(SimulatorOptions::Step::Identity))
            answer(SimulatorOptions::Step::Identity, QByteArray(1, char(m_options.identity)));
        break;
    case 0x9F:
        log(QStringLiteral("delete pattern"));
        // Blocks after a delete count from 0 again and build a new frame, even if the delete
        // itself is left unanswered.
        m_frame.clear();
        m_blocks = 0;
        if (!silent(SimulatorOptions::Step::Delete))
            answer(SimulatorOptions::Step::Delete, QByteArray(1, char(0x3C)));
        break;
    case 0xDD:
        log(QStringLiteral("upload complete: %1 frame bytes").arg(m_frame.size()));
        if (!m_options.frameOut.isEmpty()) {
            // QSaveFile puts the file in place only on commit, so a reader waiting for it never
            // sees half a frame. This comes before the answer, and a failure is logged but does
            // not hold the answer back.
            QSaveFile file(m_options.frameOut);
            if (file.open(QIODevice::WriteOnly) && file.write(m_frame) == m_frame.size() && file.commit())
                log(QStringLiteral("frame written to %1").arg(m_options.frameOut));
            else
                log(QStringLiteral("cannot write the frame to %1: %2").arg(m_options.frameOut, file.errorString()));
        }
        if (!silent(SimulatorOptions::Step::Complete))
            answer(SimulatorOptions::Step::Complete, QByteArray(1, char(0xDD)));
        break;
    case 0xEE:
        // A release gets no answer.
        log(QStringLiteral("release"));
        break;
    default:
        log(QStringLiteral("unknown command %1").arg(hex(QByteArray(1, char(code)))));
        break;
    }
}

void ControllerSimulator::handleBlock(const QByteArray &payload)
{
    // Counted and stored before the choices below, so the frame also holds blocks that are
    // answered with FF or not at all.
    const int k = m_blocks++;
    m_frame += payload;
    log(QStringLiteral("block %1: %2 bytes").arg(k).arg(payload.size()));
    if (k == m_options.hangupAtBlock) {
        log(QStringLiteral("hanging up"));
        hangUp();
        return;
    }
    // Tested before the silence, so this block gets its FF even when it lies in the silent range.
    if (k == m_options.errorAtBlock) {
        answer(SimulatorOptions::Step::Block, QByteArray(1, char(0xFF)), k);
        return;
    }
    // With silentFrom at Block and silentFromBlock at 2, blocks 0 and 1 are answered and block 2
    // onwards are not.
    if (silent(SimulatorOptions::Step::Block) && k >= m_options.silentFromBlock)
        return;
    answer(SimulatorOptions::Step::Block, QByteArray(1, char(0xAA)), k);
}

bool ControllerSimulator::silent(SimulatorOptions::Step step) const
{
    // Relies on the order of the Step entries: silence from Delete also covers Block, Complete and
    // Download, but not Identity. Never comes first and would cover everything, so it is tested
    // separately.
    return m_options.silentFrom != SimulatorOptions::Step::Never && int(step) >= int(m_options.silentFrom);
}

QString ControllerSimulator::lineSettings() const
{
    // A pseudo-terminal carries bytes at any speed; only its settings tell
    // what a real line would have done with them.
    termios tio{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &tio) != 0)
        return QStringLiteral("unknown");
    const speed_t in = ::cfgetispeed(&tio), out = ::cfgetospeed(&tio);
    const int baud = baudOf(out);
    const QString speed = baud < 0 ? QStringLiteral("?") : QString::number(baud);
    const int dataBits = (tio.c_cflag & CSIZE) == CS5 ? 5
        : (tio.c_cflag & CSIZE) == CS6                ? 6
        : (tio.c_cflag & CSIZE) == CS7                ? 7
                                                      : 8;
    // PARODD has a meaning only while PARENB is set, so PARENB is tested first.
    const QChar parity = !(tio.c_cflag & PARENB) ? u'N' : (tio.c_cflag & PARODD) ? u'O' : u'E';
    const int stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    QString settings = QStringLiteral("%1 %2%3%4").arg(speed).arg(dataBits).arg(parity).arg(stopBits);
    // An input speed of B0 means the same as the output speed in termios. A real split gives text
    // such as "115200 8N1 (input 9600)", which answer() does not accept.
    if (in != out && in != B0) // a split speed: receiving at another rate garbles every byte
        settings += QStringLiteral(" (input %1)").arg(baudOf(in));
    return settings;
}

void ControllerSimulator::answer(SimulatorOptions::Step step, const QByteArray &bytes, int block)
{
    QByteArray write;
    // Matching entries are joined in list order ahead of the answer: AF set before a delete gives
    // AF 3C. An entry with a negative block number fits every block.
    for (const SimulatorOptions::Before &b : std::as_const(m_options.before)) {
        if (b.step == step && (b.block < 0 || b.block == block))
            write += b.bytes;
    }
    answer(write + bytes);
}

void ControllerSimulator::answer(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Read anew for each answer, since the tool may change the line at any time. The message
    // itself has already been acted on, and the echo does not pass through here.
    const QString line = lineSettings();
    if (line != ControllerLine) {
        log(QStringLiteral("line is %1, not %2: not answered").arg(line, ControllerLine));
        return;
    }
    Clock::time_point due = m_messageDone;
    if (m_options.baud > 0) {
        // An answer starts only when both the request and the previous answer are through. One
        // byte at 115200 baud is due about 87 microseconds after that.
        m_outboundDone = std::max(m_outboundDone, m_messageDone) + bytes.size() * m_charTime;
        due = m_outboundDone;
    }
    if (m_options.burstBytes > 0) {
        // Piece by piece, as a USB serial converter hands a continuous text over.
        const auto every = std::chrono::milliseconds(m_options.burstEveryMs);
        // 70 bytes in bursts of 32 become pieces of 32, 32 and 6, due 0, 5 and 10 ms after the
        // first. The second and third are marked as continuing.
        for (qsizetype at = 0; at < bytes.size(); at += m_options.burstBytes, due += every)
            m_outbox.push_back({due, bytes.mid(at, m_options.burstBytes), at > 0});
    } else {
        m_outbox.push_back({due, bytes});
    }
    writeDue(Clock::now());
}

void ControllerSimulator::writeDue(Clock::time_point now)
{
    // Only the front entry is looked at, so entries leave in the order they were queued, even if a
    // later one has an earlier due time.
    while (!m_outbox.empty() && m_outbox.front().due <= now && m_master >= 0) {
        const QByteArray bytes = m_outbox.front().bytes;
        const bool continues = m_outbox.front().continues;
        m_outbox.pop_front();
        qsizetype done = 0;
        // The master is non-blocking, so a write may take only part of the bytes or none. The loop
        // stays with this entry until it is all out, so no other entry gets in between.
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                log(QStringLiteral("write failed: %1").arg(QString::fromLocal8Bit(strerror(errno))));
                return;
            }
        }
        log(QStringLiteral("answered %1").arg(hex(bytes.left(16))));
        if (m_options.burstBytes > 0) {
            // A busy machine may hold the simulator up between two pieces; a
            // converter never would. The log tells a reader of the pieces.
            const Clock::time_point written = Clock::now();
            m_longestPause = continues ? std::max(m_longestPause, written - m_lastPiece) : Clock::duration::zero();
            // answer() queues all its pieces before it sends any, so an empty queue or an entry
            // that does not continue marks the end of the answer. Three pieces count up to 3 and
            // give one summary line.
            m_pieces = continues ? m_pieces + 1 : 1;
            m_lastPiece = written;
            if (m_pieces > 1 && (m_outbox.empty() || !m_outbox.front().continues))
                log(QStringLiteral("sent in %1 pieces, at most %2 ms apart")
                        .arg(m_pieces)
                        .arg(std::chrono::duration<double, std::milli>(m_longestPause).count(), 0, 'f', 1));
        }
    }
}

void ControllerSimulator::hangUp()
{
    // Closing the master hangs the line up under the tool, as a pulled adapter does.
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // With -1 in both, the destructor's second call closes nothing and writeDue() stops. m_hungUp
    // ends the loops in run() and receive().
    m_master = m_slave = -1;
    m_hungUp = true;
}

void ControllerSimulator::log(const QString &line) const
{
    if (m_options.quiet)
        return;
    std::fputs(qPrintable(line), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in large blocks, so without the flush a reading script would
    // see the lines late.
    std::fflush(stdout);
}
