#include "core_config/core_pattern.h"

#include "pattern/name_pattern.h"

#include <algorithm>

CorePattern::CorePattern(const QString &pattern)
    : m_pattern(std::make_unique<pattern::NamePattern>(pattern.toStdString()))
{
}

CorePattern::~CorePattern() = default;
CorePattern::CorePattern(CorePattern &&) noexcept = default;
CorePattern &CorePattern::operator=(CorePattern &&) noexcept = default;

std::optional<QString> CorePattern::error(const QString &pattern)
{
    const std::string text = pattern.toStdString();
    const pattern::NamePattern compiled(text);
    if (compiled.ok())
        return std::nullopt;
    // The engine counts bytes of UTF-8; the user counts characters as the field holds them.
    const qsizetype offset =
        QString::fromUtf8(text.data(),
                          static_cast<qsizetype>(std::min(compiled.errorOffset(), text.size())))
            .size();
    return QString::fromStdString(compiled.errorMessage()) +
           QStringLiteral(" at offset %1").arg(offset);
}

bool CorePattern::isValid() const
{
    return m_pattern && m_pattern->ok();
}

bool CorePattern::pastLimit() const
{
    return m_pattern && m_pattern->pastLimit();
}

bool CorePattern::matches(const QString &text)
{
    return m_pattern && m_pattern->matches(text.toStdString());
}
