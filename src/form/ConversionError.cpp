/*
 * Keeps a field's label and its rejected text, and words them twice: fixed English for what(),
 * translated for the operator in message().
 */
#include "form/ConversionError.h"

#include <QCoreApplication>

namespace ld {

ConversionError::ConversionError(const QString &field, const QString &text)
    : std::runtime_error(QStringLiteral("%1: '%2' is not a valid integer value").arg(field, text).toStdString())
    , m_field(field)
    , m_text(text)
{
}

QString ConversionError::message() const
{
    // Both values go in with one arg() call, so a "%2" inside the label stays as it is.
    return QCoreApplication::translate("ld::ConversionError", "“%1”的值 '%2' 不是有效的整数").arg(m_field, m_text);
}

} // namespace ld
