/*
 * Reads the system's serial ports once and prints them either as one JSON array or as
 * tab-separated lines. The list goes to standard output and the remarks for a person to standard
 * error, so a script can read the list by itself. Options are parsed first; when parsing settles
 * the matter, its exit status is returned and no port is looked up.
 */
#include "cli/Commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPortInfo>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/ToolText.h"

namespace ld {

namespace {

// Four hex digits padded with zeros, 67 giving "0043"; empty for an unknown id, whose number would
// mean nothing.
QString usbId(bool known, quint16 id)
{
    return known ? QStringLiteral("%1").arg(id, 4, 16, QChar(u'0')) : QString();
}

} // namespace

int portsCommand(const QStringList &arguments)
{
    const CommandInfo info{QStringLiteral("ports"), QStringLiteral("[--json]"),
                           ToolText::tr("Lists the serial ports the system knows, one a line: name, description, "
                                        "USB vendor:product id where known (tab-separated). A serial line behind "
                                        "a serial device server is never listed: name it rfc2217://HOST:PORT "
                                        "(RFC 2217, which sets the line to 115200 8N1) or tcp://HOST:PORT (raw "
                                        "TCP, the server's port set to 115200 8N1); HOST is an IPv4 address, an "
                                        "IPv6 address in brackets or a host name."),
                           0, 0};
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"), ToolText::tr("Prints a JSON array instead."));
    if (const auto status = parseCommand(parser, info, arguments, {json}))
        return *status;

    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    if (parser.isSet(json)) {
        QJsonArray list;
        for (const QSerialPortInfo &p : ports) {
            QJsonObject o{{QStringLiteral("name"), p.portName()},
                          {QStringLiteral("location"), p.systemLocation()},
                          {QStringLiteral("description"), p.description()},
                          {QStringLiteral("manufacturer"), p.manufacturer()}};
            // A key is left out when its id is unknown, so a reader can tell that from an id of
            // 0000.
            if (p.hasVendorIdentifier())
                o.insert(QStringLiteral("vendorId"), usbId(true, p.vendorIdentifier()));
            if (p.hasProductIdentifier())
                o.insert(QStringLiteral("productId"), usbId(true, p.productIdentifier()));
            list << o;
        }
        // With no ports this prints an empty array, and the remarks below are not reached.
        Console::out(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
        return ExitOk;
    }
    for (const QSerialPortInfo &p : ports) {
        QString ids;
        // One known id is enough for the colon: a vendor of 67 without a product gives "0043:".
        // With neither, the third field is empty but its tab stays.
        if (p.hasVendorIdentifier() || p.hasProductIdentifier())
            ids = usbId(p.hasVendorIdentifier(), p.vendorIdentifier()) + u':'
                + usbId(p.hasProductIdentifier(), p.productIdentifier());
        Console::out(QStringLiteral("%1\t%2\t%3\n").arg(p.portName(), p.description(), ids));
    }
    if (ports.isEmpty())
        Console::err(ToolText::tr("lamp-draw-ctl ports: the system lists no serial port\n"));
    Console::err(ToolText::tr("lamp-draw-ctl ports: a port behind a serial device server is named "
                              "rfc2217://HOST:PORT or tcp://HOST:PORT ([::1] for an IPv6 address)\n"));
    return ExitOk;
}

} // namespace ld
