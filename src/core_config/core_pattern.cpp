#include "core_config/core_pattern.h"

#include "pattern/job_budget.h"
#include "pattern/name_pattern.h"
#include "pattern/pattern_use.h"

#include <algorithm>
#include <limits>

// The pattern, a job of its own and its one use, over as many texts as it is asked about.
struct CorePattern::Use {
    explicit Use(const QString &text)
        : pattern(text.toStdString())
    {
    }

    pattern::NamePattern pattern;
    pattern::JobBudget budget;
    pattern::PatternUse use{budget, std::numeric_limits<std::size_t>::max(),
                            pattern::compileWork(pattern.text())};
};

CorePattern::CorePattern(const QString &pattern)
    : m_use(std::make_unique<Use>(pattern))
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
    return m_use && m_use->pattern.ok();
}

bool CorePattern::pastLimit() const
{
    return m_use && m_use->use.pastLimit();
}

bool CorePattern::matches(const QString &text)
{
    return m_use && m_use->use.matches(m_use->pattern, text.toStdString());
}
