/*
 * Runs operator inputs on the form through the link runtime and logs the bytes written and read.
 */
#include "LinkDriver.h"

#include "link/UploadExchange.h"

LinkDriver::LinkDriver()
{
    // afterInput is looked up at each call, so it can be set after construction.
    m_runtime.attach(form, [this] {
        if (afterInput)
            afterInput();
    });
}

void LinkDriver::click()
{
    run(startUpload);
}

void LinkDriver::probeNow()
{
    run(probeTick);
}

void LinkDriver::run(void (*handler)(MainForm &))
{
    m_runtime.run([this, handler] { handler(form); });
}

bool LinkDriver::writeLink(const QByteArray &bytes)
{
    const bool ok = link().write(bytes);
    // A failed write leaves no entry in traffic.
    if (ok)
        traffic << Traffic{nowNs(), true, bytes};
    return ok;
}

QByteArray LinkDriver::readLink(int maxBytes)
{
    const QByteArray bytes = link().read(maxBytes);
    if (!bytes.isEmpty())
        traffic << Traffic{nowNs(), false, bytes};
    return bytes;
}
