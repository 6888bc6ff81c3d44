#include "core_config/core_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

struct CorePattern::Engine {
    pcre2_code *code = nullptr;
    pcre2_match_data *matchData = nullptr;
    pcre2_match_context *context = nullptr;

    ~Engine()
    {
        pcre2_match_context_free(context);
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }
};

namespace {

// The core's options: Unicode text, classes and case; text that is not valid UTF-16 is
// matched where it is; "\C", which could stop a match inside a character, is refused.
constexpr std::uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;

pcre2_code *compile(const QString &pattern, QString *error)
{
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code *compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()),
                                         static_cast<PCRE2_SIZE>(pattern.size()), kCompileOptions,
                                         &code, &offset, nullptr);
    if (!compiled && error) {
        PCRE2_UCHAR message[256];
        const int length = pcre2_get_error_message(code, message, std::size(message));
        *error =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(message), std::max(length, 0)) +
            QStringLiteral(" at offset %1").arg(offset);
    }
    return compiled;
}

} // namespace

CorePattern::CorePattern(const QString &pattern)
{
    pcre2_code *compiled = compile(pattern, nullptr);
    if (!compiled)
        return;
    // Compiled to machine code where the platform allows it (several times faster over a
    // large profile's names); the interpreter runs it otherwise.
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
    m_engine = std::make_unique<Engine>();
    m_engine->code = compiled;
    m_engine->matchData = pcre2_match_data_create(1, nullptr);
    m_engine->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(m_engine->context, kMatchLimit);
    pcre2_set_heap_limit(m_engine->context, kHeapLimitKiB);
}

CorePattern::~CorePattern() = default;
CorePattern::CorePattern(CorePattern &&) noexcept = default;
CorePattern &CorePattern::operator=(CorePattern &&) noexcept = default;

std::optional<QString> CorePattern::error(const QString &pattern)
{
    QString message;
    pcre2_code *compiled = compile(pattern, &message);
    if (!compiled)
        return message;
    pcre2_code_free(compiled);
    return std::nullopt;
}

bool CorePattern::isValid() const
{
    return m_engine != nullptr;
}

bool CorePattern::matches(const QString &text)
{
    if (!m_engine || m_pastLimit)
        return false;
    const int result = pcre2_match(m_engine->code, reinterpret_cast<PCRE2_SPTR>(text.utf16()),
                                   static_cast<PCRE2_SIZE>(text.size()), 0, 0, m_engine->matchData,
                                   m_engine->context);
    if (result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT ||
        result == PCRE2_ERROR_HEAPLIMIT || result == PCRE2_ERROR_JIT_STACKLIMIT)
        m_pastLimit = true;
    return result >= 0;
}
