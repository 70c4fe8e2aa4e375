#pragma once
#include <stdexcept>
#include <QString>

namespace ld {

// A text that should hold a whole number and does not. Carries the field's
// visible label so that the operator learns which field to fix.
class ConversionError : public std::runtime_error {
public:
    ConversionError(const QString &field, const QString &text);
    QString field() const { return m_field; }
    QString text() const { return m_text; }
    // The message shown to the operator.
    QString message() const;

private:
    QString m_field;
    QString m_text;
};

} // namespace ld
