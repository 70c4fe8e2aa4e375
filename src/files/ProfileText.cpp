/*
 * Converts settings text between bytes and QString, both directions sharing one encoding constant
 * chosen by platform.
 */
#include "files/ProfileText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ld {

namespace {

#ifdef Q_OS_WIN
constexpr QStringConverter::Encoding FileEncoding = QStringConverter::System;
#else
constexpr QStringConverter::Encoding FileEncoding = QStringConverter::Utf8;
#endif

} // namespace

QString profileText(const QByteArray &bytes)
{
    // ConvertInitialBom keeps a leading UTF-8 mark as a character; without it the decoder would
    // drop the mark.
    QStringDecoder decoder(FileEncoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray profileBytes(const QString &text)
{
    QStringEncoder encoder(FileEncoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return encoder.encode(text);
}

} // namespace ld
