#pragma once
// The client's side of a Telnet connection carrying a serial line with the
// COM Port Control option (RFC 2217), without any I/O: the caller feeds the
// bytes the server sent and takes the line's data, the bytes to send back and
// what the server said. Data to the line goes out through escape(), since a
// Telnet stream doubles its 0xFF bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace ld {

class TelnetComPortCodec {
public:
    // Telnet commands (RFC 854) and the options this client speaks.
    enum : quint8 {
        Se = 240,
        Nop = 241,
        Sb = 250,
        Will = 251,
        Wont = 252,
        Do = 253,
        Dont = 254,
        Iac = 255,
        BinaryOption = 0,
        SuppressGoAheadOption = 3,
        ComPortOption = 44,
    };
    // The COM Port Control requests; the server answers each with its code + 100.
    enum : quint8 {
        SetBaudRate = 1,
        SetDataSize = 2,
        SetParity = 3,
        SetStopSize = 4,
        SetControl = 5,
        ServerAnswer = 100,
    };
    enum : quint8 {
        ParityNone = 1,
        OneStopBit = 1,
        NoFlowControl = 1,
    };

    // What the server sent besides data: an option command (Will .. Dont) with
    // its option, a subnegotiation (Sb) with its option and unescaped payload,
    // or another command alone (Nop, Go Ahead, ...; option 0).
    struct Event {
        quint8 command = 0;
        quint8 option = 0;
        QByteArray payload;
        bool operator==(const Event &) const = default;
    };

    enum class State {
        Negotiating,
        Ready,   // the server agreed to the option and set the line to 115200 8N1
        Refused, // the server refused the option or a line setting
    };
    // Why negotiation failed: the option refused, or the request (SetBaudRate ..
    // SetStopSize) whose answer differs, with the value the server answered.
    struct Refusal {
        quint8 request = 0; // 0: the option itself
        quint32 answered = 0;
    };

    static constexpr quint32 BaudRate = 115200;

    // The line's data with every 0xFF doubled.
    static QByteArray escape(QByteArrayView data);

    // What opens the connection: binary transmission both ways, no go-aheads,
    // and the COM Port Control option offered.
    QByteArray start();
    void feed(QByteArrayView bytes);

    QByteArray takeData();
    QByteArray takeOutgoing();
    QList<Event> takeEvents();

    State state() const { return m_state; }
    Refusal refusal() const { return m_refusal; }

private:
    enum class Parse {
        Data,
        Command,    // after IAC
        Option,     // after IAC and an option command
        SubOption,  // after IAC SB
        SubPayload, // inside a subnegotiation
        SubCommand, // after IAC inside a subnegotiation
    };
    void optionCommand(quint8 command, quint8 option);
    void subnegotiation(quint8 option, const QByteArray &payload);
    void requestLineSettings();
    void refuse(quint8 request, quint32 answered);
    void send(std::initializer_list<quint8> bytes);

    Parse m_parse = Parse::Data;
    quint8 m_command = 0;
    quint8 m_subOption = 0;
    QByteArray m_subPayload;
    QByteArray m_data;
    QByteArray m_outgoing;
    QList<Event> m_events;
    // Per option: whether this side performs it (local) and whether the server
    // does (remote), and what this side asked for and awaits an answer to.
    bool m_local[256] = {};
    bool m_remote[256] = {};
    bool m_localAsked[256] = {};
    bool m_remoteAsked[256] = {};
    int m_settingsAnswered = 0; // a bit per request, SetBaudRate .. SetStopSize
    bool m_settingsSent = false;
    State m_state = State::Negotiating;
    Refusal m_refusal;
};

} // namespace ld
