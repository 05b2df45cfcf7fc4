#pragma once
// The suite's error: number, source and description, raised where the design
// raises and caught where it catches.
#include <QString>
#include <exception>
#include <cstdint>

namespace vb {

// Base of application-defined error numbers (FACILITY_ITF), as a 32-bit value.
constexpr int32_t vbObjectError = static_cast<int32_t>(0x80040000u);

// Application error n as the Parts write it: base + 512 + n.
constexpr int32_t AppError(int n) { return vbObjectError + 512 + n; }

class VLError : public std::exception {
public:
    VLError() = default;
    VLError(int32_t number, QString source, QString description)
        : m_number(number), m_source(std::move(source)), m_description(std::move(description)) {}

    int32_t Number() const { return m_number; }
    const QString& Source() const { return m_source; }
    const QString& Description() const { return m_description; }

    void setSource(const QString& s) { m_source = s; }
    void setDescription(const QString& d) { m_description = d; }
    // The data layer appends where it passed the error on ("+CDAC_ADO/RunSQL").
    void appendSource(const QString& s) { m_source += s; }

    const char* what() const noexcept override;

private:
    int32_t m_number = 0;
    QString m_source;
    QString m_description;
    mutable QByteArray m_what;
};

// Err.Raise: throws a VLError.
[[noreturn]] void Raise(int32_t number, const QString& source, const QString& description);

// Runtime errors of the language that the Parts rely on (their texts as the runtime gives them).
[[noreturn]] void RaiseRuntime(int32_t number);
QString RuntimeErrorText(int32_t number);

} // namespace vb
