#include "core_config/core_pattern.h"

#include <re2/re2.h>

namespace {
// Compiling a pattern from the user takes at most this much memory.
constexpr int64_t kMaxProgramBytes = 1 << 20;

RE2::Options options()
{
    RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(true);
    options.set_dot_nl(false);
    options.set_max_mem(kMaxProgramBytes);
    return options;
}

std::shared_ptr<const re2::RE2> compile(const QString &pattern)
{
    const QByteArray utf8 = pattern.toUtf8();
    return std::make_shared<const re2::RE2>(re2::StringPiece(utf8.constData(), utf8.size()),
                                            options());
}
} // namespace

CorePattern::CorePattern(const QString &pattern)
    : m_re(compile(pattern))
{
}

CorePattern::~CorePattern() = default;

std::optional<QString> CorePattern::error(const QString &pattern)
{
    const auto re = compile(pattern);
    if (re->ok())
        return std::nullopt;
    return QString::fromStdString(re->error());
}

bool CorePattern::isValid() const
{
    return m_re->ok();
}

bool CorePattern::matches(const QString &text) const
{
    if (!m_re->ok())
        return false;
    const QByteArray utf8 = text.toUtf8();
    return RE2::PartialMatch(re2::StringPiece(utf8.constData(), utf8.size()), *m_re);
}
