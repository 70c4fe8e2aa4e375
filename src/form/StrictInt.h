#pragma once
#include <optional>
#include <QString>

namespace ld {

// The one strict decimal conversion: optional sign, then decimal digits only,
// within 32 bits. No blanks, no prefixes.
std::optional<qint32> parseStrictInt(const QString &text);

// As parseStrictInt, but throws ConversionError naming the field on failure.
qint32 strictInt(const QString &text, const QString &fieldLabel);

} // namespace ld
