/*
 * Decodes the controller's bytes and names the encoding used, both through one platform choice so
 * that the two cannot disagree.
 */
#include "link/ControllerText.h"
#include <QStringDecoder>

namespace ld {

namespace {

QStringDecoder controllerDecoder()
{
#ifdef Q_OS_WIN
    return QStringDecoder(QStringConverter::System);
#else
    QStringDecoder gb("GB18030");
    if (gb.isValid())
        return gb;
    return QStringDecoder(QStringConverter::Latin1);
#endif
}

} // namespace

QString controllerText(const QByteArray &bytes)
{
    // Made anew for each call: a decoder keeps state, and a character cut off at the end of one
    // text would run into the next.
    QStringDecoder decoder = controllerDecoder();
    return decoder.decode(bytes);
}

QString controllerTextEncoding()
{
    const QStringDecoder decoder = controllerDecoder();
    return QString::fromLatin1(decoder.name());
}

} // namespace ld
