#include "name_pattern.h"

#include "models/record/pattern_limits.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>

namespace pelmo {

struct NamePattern::Engine {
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

// UTF-8 names, Unicode classes and case; a name that is not valid UTF-8 is matched where it
// is and never inside a broken sequence. "\C" could stop a match inside a character: refused.
constexpr std::uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;

bool wordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

NamePattern::NamePattern(std::string_view text)
    : m_text(text)
{
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code *compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(m_text.data()), m_text.size(),
                                         kCompileOptions, &code, &offset, nullptr);
    if (!compiled) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        m_error = reinterpret_cast<const char *>(message);
        m_error += " at offset " + std::to_string(offset);
        return;
    }
    // Compiled to machine code where the platform allows it (several times faster over a
    // large profile's names); the interpreter runs it otherwise.
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
    m_engine = std::make_unique<Engine>();
    m_engine->code = compiled;
    m_engine->matchData = pcre2_match_data_create_from_pattern(compiled, nullptr);
    m_engine->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(m_engine->context, record::kPatternMatchSteps);
    pcre2_set_heap_limit(m_engine->context, record::kPatternHeapKiB);
}

NamePattern::~NamePattern() = default;

bool NamePattern::ok() const
{
    return m_engine != nullptr;
}

bool NamePattern::matchAt(std::string_view subject, std::size_t offset, std::uint32_t options)
{
    if (!m_engine || m_pastLimit)
        return false;
    // An empty view may have no address; the engine wants one.
    const char *text = subject.empty() ? "" : subject.data();
    const int result =
        pcre2_match(m_engine->code, reinterpret_cast<PCRE2_SPTR>(text), subject.size(), offset,
                    options, m_engine->matchData, m_engine->context);
    if (result >= 0)
        return true;
    if (result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT ||
        result == PCRE2_ERROR_HEAPLIMIT || result == PCRE2_ERROR_JIT_STACKLIMIT)
        m_pastLimit = true;
    return false;
}

bool NamePattern::matches(std::string_view name)
{
    return matchAt(name, 0, 0);
}

std::string NamePattern::replaceAll(std::string_view text, std::string_view target)
{
    if (!ok() || m_pastLimit)
        return std::string(text);
    std::string out;
    std::size_t copied = 0; // the end of what `out` holds of `text`
    std::size_t offset = 0;
    std::uint32_t options = 0;
    while (offset <= text.size()) {
        if (!matchAt(text, offset, options)) {
            if (m_pastLimit)
                return std::string(text);
            if (options == 0)
                break;
            // No other match where an empty one was found: go on from the next character.
            options = 0;
            if (offset == text.size())
                break;
            ++offset;
            while (offset < text.size() &&
                   (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80)
                ++offset;
            continue;
        }
        const PCRE2_SIZE *span = pcre2_get_ovector_pointer(m_engine->matchData);
        if (span[0] < copied || span[1] < span[0])
            break; // a match that "\K" moved behind what was replaced already
        out.append(text.substr(copied, span[0] - copied));
        out += expand(text, target);
        copied = span[1];
        offset = span[1];
        // After an empty match, the next one may not be empty at the same place.
        options = span[0] == span[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    out.append(text.substr(copied));
    return out;
}

std::string NamePattern::expand(std::string_view subject, std::string_view target) const
{
    const PCRE2_SIZE *span = pcre2_get_ovector_pointer(m_engine->matchData);
    const std::size_t pairs = pcre2_get_ovector_count(m_engine->matchData);
    const auto groupText = [&](std::size_t group) {
        const std::size_t start = 2 * group;
        if (group >= pairs || span[start] == PCRE2_UNSET)
            return std::string_view();
        return subject.substr(span[start], span[start + 1] - span[start]);
    };
    std::string out;
    for (std::size_t i = 0; i < target.size(); ++i) {
        const char c = target[i];
        if (c != '$' || i + 1 == target.size()) {
            out += c;
            continue;
        }
        if (target[i + 1] == '$') {
            out += '$';
            ++i;
            continue;
        }
        std::string_view group;
        std::size_t next = i + 1;
        if (target[next] == '{') {
            const auto close = target.find('}', next);
            if (close == std::string_view::npos) {
                out += c;
                continue;
            }
            group = target.substr(next + 1, close - next - 1);
            next = close + 1;
        } else {
            const std::size_t from = next;
            while (next < target.size() && wordByte(target[next]))
                ++next;
            group = target.substr(from, next - from);
        }
        if (group.empty()) {
            out += c;
            continue;
        }
        // A group the pattern does not have stands for nothing.
        if (std::ranges::all_of(group, [](char d) { return d >= '0' && d <= '9'; })) {
            if (group.size() <= 6)
                out += groupText(std::stoul(std::string(group)));
        } else {
            const std::string name(group);
            const int number = pcre2_substring_number_from_name(
                m_engine->code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
            if (number > 0)
                out += groupText(static_cast<std::size_t>(number));
        }
        i = next - 1;
    }
    return out;
}

} // namespace pelmo
