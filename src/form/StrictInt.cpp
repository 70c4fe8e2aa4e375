/*
 * Converts decimal text to a 32-bit integer digit by digit; strictInt turns a rejected text into a
 * ConversionError.
 */
#include "form/StrictInt.h"
#include "form/ConversionError.h"

namespace ld {

std::optional<qint32> parseStrictInt(const QString &text)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Empty text and a lone sign end here.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Stops long before the 64-bit value could overflow, yet lets 2147483648 through, because
        // "-2147483648" is valid; without the minus sign the range check below rejects it.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return qint32(value);
}

qint32 strictInt(const QString &text, const QString &fieldLabel)
{
    if (auto v = parseStrictInt(text))
        return *v;
    throw ConversionError(fieldLabel, text);
}

} // namespace ld
