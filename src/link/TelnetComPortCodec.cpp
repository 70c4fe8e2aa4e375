/*
 * Runs the client side of Telnet with the COM port option over a byte stream. start queues the
 * opening requests; feed takes received bytes one at a time through a state machine and sorts them
 * into plain data, events and replies. Once the peer agrees to the COM port option the line
 * settings are requested, and their answers move the state from negotiating to ready or refused.
 * Nothing is sent from here: after each feed the owner has to collect the queued replies with
 * takeOutgoing, or the negotiation stalls.
 */
#include "link/TelnetComPortCodec.h"

namespace ld {

namespace {

bool acceptedBothWays(quint8 option)
{
    return option == TelnetComPortCodec::BinaryOption || option == TelnetComPortCodec::SuppressGoAheadOption;
}

quint32 bigEndian(const QByteArray &bytes)
{
    quint32 value = 0;
    // The first byte is the highest: 00 00 25 80 gives 9600. An empty array gives 0, and of more
    // than four bytes only the last four count.
    for (const char byte : bytes)
        value = (value << 8) | quint8(byte);
    return value;
}

} // namespace

QByteArray TelnetComPortCodec::escape(QByteArrayView data)
{
    QByteArray escaped;
    escaped.reserve(data.size() + data.size() / 8);
    for (const char byte : data) {
        escaped += byte;
        // Telnet reads a lone Iac byte as the start of a command, so one within the data is sent
        // twice. feed turns the pair back into one.
        if (quint8(byte) == Iac)
            escaped += byte;
    }
    return escaped;
}

QByteArray TelnetComPortCodec::start()
{
    for (const quint8 option : {BinaryOption, SuppressGoAheadOption}) {
        // Marking the requests as asked lets optionCommand take the peer's agreement as an answer
        // and not reply to it again.
        m_localAsked[option] = m_remoteAsked[option] = true;
        send({Iac, Will, option, Iac, Do, option});
    }
    m_localAsked[ComPortOption] = true;
    send({Iac, Will, ComPortOption});
    return takeOutgoing();
}

void TelnetComPortCodec::feed(QByteArrayView bytes)
{
    // The parse state lives in members, so a command or subnegotiation cut in two by a read goes
    // on with the next call.
    for (const char signedByte : bytes) {
        const quint8 byte = quint8(signedByte);
        switch (m_parse) {
        case Parse::Data:
            if (byte == Iac)
                m_parse = Parse::Command;
            else
                m_data += char(byte);
            break;
        case Parse::Command:
            if (byte == Iac) {
                m_data += char(byte);
                // Iac was excluded just before, so this range holds the four option commands Will,
                // Wont, Do and Dont, which are followed by an option byte.
                m_parse = Parse::Data;
            } else if (byte >= Will) {
                m_command = byte;
                m_parse = Parse::Option;
            } else if (byte == Sb) {
                m_parse = Parse::SubOption;
            } else {
                m_events.append({byte, 0, {}});
                m_parse = Parse::Data;
            }
            break;
        case Parse::Option:
            // The event is noted before it is acted on, and also for options that are then
            // declined.
            m_events.append({m_command, byte, {}});
            optionCommand(m_command, byte);
            m_parse = Parse::Data;
            break;
        case Parse::SubOption:
            m_subOption = byte;
            m_subPayload.clear();
            m_parse = Parse::SubPayload;
            break;
        case Parse::SubPayload:
            if (byte == Iac)
                m_parse = Parse::SubCommand;
            else
                m_subPayload += char(byte);
            break;
        case Parse::SubCommand:
            if (byte == Iac) {
                m_subPayload += char(byte);
                m_parse = Parse::SubPayload;
            } else if (byte == Se) {
                m_events.append({Sb, m_subOption, m_subPayload});
                subnegotiation(m_subOption, m_subPayload);
                m_parse = Parse::Data;
            } else {
                // A command inside a subnegotiation ends it unfinished: what
                // it held is dropped rather than taken for data.
                m_parse = Parse::Command;
                // The byte goes through feed again so that the Command state sees it. This nests
                // one level only, because the state has already left SubCommand.
                feed(QByteArrayView(&signedByte, 1));
            }
            break;
        }
    }
}

// Answers only what changes an option's state, and never a reply to a request
// of this side's own, so that two sides never answer each other in a loop.
void TelnetComPortCodec::optionCommand(quint8 command, quint8 option)
{
    const bool wanted = acceptedBothWays(option) || option == ComPortOption;
    switch (command) {
    case Do:
        if (!wanted) {
            send({Iac, Wont, option});
        } else if (!m_local[option]) {
            m_local[option] = true;
            // exchange clears the request and tells whether there was one. If so, this Do is the
            // peer's agreement and gets no reply; if not, the peer asked first and is answered.
            if (!std::exchange(m_localAsked[option], false))
                send({Iac, Will, option});
        }
        break;
    case Dont:
        if (m_local[option] || m_localAsked[option]) {
            const bool asked = std::exchange(m_localAsked[option], false);
            m_local[option] = false;
            if (!asked)
                send({Iac, Wont, option});
        }
        // Without this option the line settings cannot be set, so its refusal ends the
        // negotiation, even after the state was ready. Request 0 stands for the option itself, not
        // for one of the settings.
        if (option == ComPortOption)
            refuse(0, 0);
        break;
    case Will:
        // The COM port option is offered by this side only, so a peer that offers it is declined
        // like one with an unknown option.
        if (!acceptedBothWays(option)) {
            send({Iac, Dont, option});
        } else if (!m_remote[option]) {
            m_remote[option] = true;
            if (!std::exchange(m_remoteAsked[option], false))
                send({Iac, Do, option});
        }
        break;
    case Wont:
        if (m_remote[option] || m_remoteAsked[option]) {
            const bool asked = std::exchange(m_remoteAsked[option], false);
            m_remote[option] = false;
            if (!asked)
                send({Iac, Dont, option});
        }
        break;
    }
    // This runs after the switch so that m_local is up to date. The flag in requestLineSettings
    // keeps a later Do from sending the settings again.
    if (option == ComPortOption && m_local[ComPortOption] && !m_settingsSent)
        requestLineSettings();
}

void TelnetComPortCodec::requestLineSettings()
{
    m_settingsSent = true;
    const quint8 b[4] = {quint8(BaudRate >> 24), quint8(BaudRate >> 16), quint8(BaudRate >> 8), quint8(BaudRate)};
    QByteArray baud;
    for (const quint8 byte : b)
        baud += char(byte);
    // The four bytes of the rate can include 0xFF, which has to be doubled inside a subnegotiation
    // too.
    m_outgoing += QByteArray("\xff\xfa") + char(ComPortOption) + char(SetBaudRate) + escape(baud) + "\xff\xf0";
    send({Iac, Sb, ComPortOption, SetDataSize, 8, Iac, Se});
    send({Iac, Sb, ComPortOption, SetParity, ParityNone, Iac, Se});
    send({Iac, Sb, ComPortOption, SetStopSize, OneStopBit, Iac, Se});
    send({Iac, Sb, ComPortOption, SetControl, NoFlowControl, Iac, Se});
}

void TelnetComPortCodec::subnegotiation(quint8 option, const QByteArray &payload)
{
    // Answers count only after the settings were requested and while the outcome is open; later
    // ones change nothing.
    if (option != ComPortOption || payload.isEmpty() || m_state != State::Negotiating || !m_settingsSent)
        return;
    const int request = quint8(payload.at(0)) - ServerAnswer;
    if (request < SetBaudRate || request > SetStopSize)
        return; // flow control and the line's state: a line without modem lines answers as it can
    const quint32 value = bigEndian(payload.mid(1));
    const quint32 expected[] = {0, BaudRate, 8, ParityNone, OneStopBit};
    // The request number is the index into expected, whose first entry only fills the unused place
    // 0. The range test above keeps the index inside the array. An answer without a value reads as
    // 0.
    if (value != expected[request]) {
        refuse(quint8(request), value);
        return;
    }
    // One bit per setting means that a repeated answer is not counted twice and that the order of
    // answers does not matter. Flow control has no bit, so readiness does not wait for it.
    m_settingsAnswered |= 1 << request;
    if (m_settingsAnswered == ((1 << SetBaudRate) | (1 << SetDataSize) | (1 << SetParity) | (1 << SetStopSize)))
        m_state = State::Ready;
}

void TelnetComPortCodec::refuse(quint8 request, quint32 answered)
{
    // The first refusal is kept, so a later one cannot hide the setting that caused it.
    if (m_state == State::Refused)
        return;
    m_state = State::Refused;
    m_refusal = {request, answered};
}

void TelnetComPortCodec::send(std::initializer_list<quint8> bytes)
{
    for (const quint8 byte : bytes)
        m_outgoing += char(byte);
}

QByteArray TelnetComPortCodec::takeData()
{
    // Handing the buffer over and emptying it in one step gives out each byte once; takeOutgoing
    // and takeEvents work the same way.
    return std::exchange(m_data, {});
}

QByteArray TelnetComPortCodec::takeOutgoing()
{
    return std::exchange(m_outgoing, {});
}

QList<TelnetComPortCodec::Event> TelnetComPortCodec::takeEvents()
{
    return std::exchange(m_events, {});
}

} // namespace ld
