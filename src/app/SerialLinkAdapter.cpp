/*
 * Answers for a link with no port behind it: no port is listed, opening and writing report
 * failure, and reading gives an empty array.
 */
#include "SerialLinkAdapter.h"

SerialLinkAdapter::SerialLinkAdapter(QObject *parent) : QObject(parent) {}
SerialLinkAdapter::~SerialLinkAdapter() = default;
QStringList SerialLinkAdapter::availablePorts() const { return {}; }
bool SerialLinkAdapter::open(const QString &) { return false; }
void SerialLinkAdapter::close() {}
bool SerialLinkAdapter::isOpen() const { return false; }
bool SerialLinkAdapter::write(const QByteArray &) { return false; }
QByteArray SerialLinkAdapter::read(int) { return {}; }
