#include "pattern/name_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace pattern {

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

// Counts the work of one match (all of a rename's matches over a text) as the engine reports
// it, and stops the engine past the limit.
struct NamePattern::Meter {
    std::uint64_t limit = 0;
    std::uint64_t work = 0;
    std::uint64_t steps = 0;
    std::uint64_t moved = 0; // bytes moved over, not yet counted as steps
    PCRE2_SIZE position = 0;
    bool pastLimit = false;

    Meter(const MatchWork &asked, std::size_t bytes)
        : limit(std::min<std::uint64_t>(asked.limit, kMatchSteps))
        , work(bytes / kReadBytesPerStep)
    {
    }
    // A match from `offset` begins: its fixed part. False when that goes past the limit.
    bool begin(std::size_t offset)
    {
        position = offset;
        work += kMatchWork;
        return within();
    }
    bool within()
    {
        pastLimit = pastLimit || work > limit;
        return !pastLimit;
    }
    // Before every item the engine tries: a step, and the bytes it moved over since the last
    // one (a scan that did not stop at every place). False past the limit.
    bool step(PCRE2_SIZE at)
    {
        moved += at > position ? at - position : position - at;
        position = at;
        ++steps;
        work += 1 + moved / kMovedBytesPerStep;
        moved %= kMovedBytesPerStep;
        return within();
    }
    void report(MatchWork &out) const
    {
        out.spent = std::min(work, limit);
        out.steps = steps;
    }
};

namespace {

// UTF-8 names, Unicode classes and case; a name that is not valid UTF-8 is matched where it
// is and never inside a broken sequence. "\C" could stop a match inside a character: refused.
// The engine calls back before every item it tries, which is how a match counts its work.
constexpr std::uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C | PCRE2_AUTO_CALLOUT;

// The engine's own count of a match's steps stops only what the count of items could miss;
// it is never the first to stop a match the items' count lets go on.
constexpr std::uint32_t kEngineSteps = 4 * kMatchSteps;

bool wordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The verbs at a pattern's start that switch off what keeps a match short: the engine's
// start-up checks, its possessive rewriting and its compiled code.
constexpr std::array<std::string_view, 4> kRefusedVerbs = {"NO_START_OPT", "NO_AUTO_POSSESS",
                                                           "NO_DOTSTAR_ANCHOR", "NO_JIT"};

// Where `text` starts with one of the refused verbs, the verb and its offset.
std::optional<std::pair<std::string, std::size_t>> refusedVerb(std::string_view text)
{
    std::size_t at = 0;
    while (text.substr(at).starts_with("(*")) {
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos)
            break;
        const std::string_view verb = text.substr(at + 2, close - at - 2);
        if (std::ranges::find(kRefusedVerbs, verb) != kRefusedVerbs.end())
            return std::pair("(*" + std::string(verb) + ") is not allowed", at);
        at = close + 1;
    }
    return std::nullopt;
}

// The pattern with the option letter "u" (Unicode, which holds here always) taken out of its
// option settings, "(?u)", "(?iu)", "(?u:...)": PCRE2 does not know the letter. `removed`
// gets the offsets in `text` of the bytes taken out, in order.
std::string withoutUnicodeLetter(std::string_view text, std::vector<std::size_t> &removed)
{
    std::string out;
    out.reserve(text.size());
    bool inClass = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\') {
            if (text.substr(i).starts_with("\\Q")) {
                const std::size_t end = text.find("\\E", i + 2);
                const std::size_t stop = end == std::string_view::npos ? text.size() : end + 2;
                out.append(text.substr(i, stop - i));
                i = stop;
                continue;
            }
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        if (inClass) {
            if (c == '[' && text.substr(i).starts_with("[:")) {
                const std::size_t end = text.find(":]", i + 2);
                const std::size_t stop = end == std::string_view::npos ? i + 1 : end + 2;
                out.append(text.substr(i, stop - i));
                i = stop;
                continue;
            }
            inClass = c != ']';
            out += c;
            ++i;
            continue;
        }
        if (c == '[') {
            // "]" right after the opening (or after "^") is a member, not the end.
            inClass = true;
            std::size_t stop = i + 1;
            if (stop < text.size() && text[stop] == '^')
                ++stop;
            if (stop < text.size() && text[stop] == ']')
                ++stop;
            out.append(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (text.substr(i).starts_with("(?#")) {
            const std::size_t end = text.find(')', i);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
            out.append(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (text.substr(i).starts_with("(?")) {
            std::size_t end = i + 2;
            while (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) ||
                                         text[end] == '-' || text[end] == '^'))
                ++end;
            if (end > i + 2 && end < text.size() && (text[end] == ')' || text[end] == ':')) {
                std::string kept;
                std::vector<std::size_t> dropped;
                for (std::size_t at = i + 2; at < end; ++at) {
                    if (text[at] == 'u')
                        dropped.push_back(at);
                    else
                        kept += text[at];
                }
                if (kept.empty() && text[end] == ')') {
                    // "(?u)" goes whole.
                    for (std::size_t at = i; at <= end; ++at)
                        removed.push_back(at);
                } else {
                    out += "(?" + kept + text[end];
                    removed.insert(removed.end(), dropped.begin(), dropped.end());
                }
                i = end + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

NamePattern::NamePattern(std::string_view text)
    : m_text(text)
{
    std::vector<std::size_t> removed;
    const std::string readable = withoutUnicodeLetter(m_text, removed);
    // An offset in `readable` as an offset in the text as written.
    const auto written = [&removed](std::size_t offset) {
        for (const std::size_t at : removed) {
            if (at > offset)
                break;
            ++offset;
        }
        return offset;
    };
    // Checked on what the engine reads: a verb behind a "(?u)" stands at its start there.
    if (auto refused = refusedVerb(readable)) {
        m_error = std::move(refused->first);
        m_errorOffset = written(refused->second);
        return;
    }
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code *compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(readable.data()),
                                         readable.size(), kCompileOptions, &code, &offset, nullptr);
    if (!compiled) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        m_error = reinterpret_cast<const char *>(message);
        m_errorOffset = written(offset);
        return;
    }
    // Compiled to machine code where the platform allows it (several times faster over a
    // large profile's names); the interpreter runs it otherwise.
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
    m_engine = std::make_unique<Engine>();
    m_engine->code = compiled;
    m_engine->matchData = pcre2_match_data_create_from_pattern(compiled, nullptr);
    m_engine->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(m_engine->context, kEngineSteps);
    pcre2_set_heap_limit(m_engine->context, kHeapKiB);
    m_required.emplace(readable);
}

NamePattern::~NamePattern() = default;

bool NamePattern::ok() const
{
    return m_engine != nullptr;
}

std::string NamePattern::error() const
{
    return ok() ? std::string() : m_error + " at offset " + std::to_string(m_errorOffset);
}

bool NamePattern::couldMatch(std::string_view subject, Meter &meter) const
{
    if (!m_required || m_required->empty())
        return true;
    // The search reads the text once for each of the texts.
    meter.work += (m_required->size() - 1) * (subject.size() / kReadBytesPerStep);
    return m_required->mayMatch(subject);
}

NamePattern::Outcome NamePattern::matchAt(std::string_view subject, std::size_t offset,
                                          std::uint32_t options, Meter &meter)
{
    if (!meter.begin(offset))
        return Outcome::pastLimit;
    pcre2_set_callout(
        m_engine->context,
        [](pcre2_callout_block *block, void *data) {
            return static_cast<Meter *>(data)->step(block->current_position) ? 0
                                                                             : PCRE2_ERROR_CALLOUT;
        },
        &meter);
    // An empty view may have no address; the engine wants one.
    const char *text = subject.empty() ? "" : subject.data();
    const int result =
        pcre2_match(m_engine->code, reinterpret_cast<PCRE2_SPTR>(text), subject.size(), offset,
                    options, m_engine->matchData, m_engine->context);
    if (result == PCRE2_ERROR_CALLOUT || result == PCRE2_ERROR_MATCHLIMIT ||
        result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_HEAPLIMIT ||
        result == PCRE2_ERROR_JIT_STACKLIMIT || result == PCRE2_ERROR_NOMEMORY) {
        meter.pastLimit = true;
        return Outcome::pastLimit;
    }
    return result >= 0 ? Outcome::match : Outcome::none;
}

std::optional<bool> NamePattern::matches(std::string_view name)
{
    MatchWork work;
    return matches(name, work);
}

std::optional<bool> NamePattern::matches(std::string_view name, MatchWork &work)
{
    Meter meter(work, name.size());
    Outcome outcome = Outcome::none;
    if (m_engine && couldMatch(name, meter))
        outcome = matchAt(name, 0, 0, meter);
    else if (!meter.begin(0))
        outcome = Outcome::pastLimit;
    meter.report(work);
    if (outcome == Outcome::pastLimit)
        return std::nullopt;
    return outcome == Outcome::match;
}

std::optional<std::string> NamePattern::replaceAll(std::string_view text, std::string_view target,
                                                   std::size_t limit)
{
    MatchWork work;
    return replaceAll(text, target, limit, work);
}

std::optional<std::string> NamePattern::replaceAll(std::string_view text, std::string_view target,
                                                   std::size_t limit, MatchWork &work)
{
    Meter meter(work, text.size());
    if (!ok() || !couldMatch(text, meter)) {
        const bool within = meter.begin(0);
        meter.report(work);
        return within ? std::optional(std::string(text)) : std::nullopt;
    }
    std::string out;
    std::size_t copied = 0; // the end of what `out` holds of `text`
    std::size_t offset = 0;
    std::uint32_t options = 0;
    const auto finish = [&meter, &work](std::optional<std::string> result) {
        meter.report(work);
        return result;
    };
    while (offset <= text.size()) {
        const Outcome outcome = matchAt(text, offset, options, meter);
        if (outcome == Outcome::pastLimit)
            return finish(std::nullopt);
        if (outcome == Outcome::none) {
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
        out += expand(text, target, limit - std::min(limit, out.size()));
        if (out.size() > limit)
            return finish(std::move(out));
        copied = span[1];
        offset = span[1];
        // After an empty match, the next one may not be empty at the same place.
        options = span[0] == span[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    out.append(text.substr(copied));
    return finish(std::move(out));
}

std::string NamePattern::expand(std::string_view subject, std::string_view target,
                                std::size_t limit) const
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
    for (std::size_t i = 0; i < target.size() && out.size() <= limit; ++i) {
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

void releaseUnusedCode()
{
    pcre2_jit_free_unused_memory(nullptr);
}

} // namespace pattern
