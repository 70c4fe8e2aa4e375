/*
 * Forwards each link effect to the adapter that linkAdapter() returns, asked for anew on every
 * call, so no state is kept here. The headless host's own writeLink(), readLink() and
 * availablePorts() call these versions when they need the real line or the system's list.
 */
#include "runtime/LinkEffects.h"
#include "runtime/LinkAdapter.h"

namespace ld {

QStringList LinkEffects::availablePorts()
{
    return linkAdapter().availablePorts();
}

QString LinkEffects::portDetails(const QString &portName) const
{
    return linkAdapter().portDetails(portName);
}

bool LinkEffects::openLink(const QString &portName)
{
    return linkAdapter().open(portName);
}

QString LinkEffects::linkError() const
{
    return linkAdapter().errorString();
}

void LinkEffects::closeLink()
{
    linkAdapter().close();
}

bool LinkEffects::isLinkOpen() const
{
    return linkAdapter().isOpen();
}

bool LinkEffects::writeLink(const QByteArray &bytes)
{
    return linkAdapter().write(bytes);
}

QByteArray LinkEffects::readLink(int maxBytes)
{
    return linkAdapter().read(maxBytes);
}

qint64 LinkEffects::linkQuietMs() const
{
    return linkAdapter().quietMs();
}

} // namespace ld
