#include "pattern/required_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace pattern {
namespace {

using Text = RequiredText::Text;

// The most texts a pattern keeps: more would cost each name more than they save.
constexpr std::size_t kMostTexts = 16;

// What a part of a pattern needs of a subject: at least one of `texts`, or nothing known.
struct Need {
    bool known = false;
    std::vector<Text> texts;
};

std::size_t shortest(const Need &need)
{
    std::size_t out = SIZE_MAX;
    for (const Text &text : need.texts)
        out = std::min(out, text.bytes.size());
    return out;
}

// Of two needs of one sequence (both hold), the one that tells more: its shortest text the
// longest, then the fewer texts.
Need better(Need a, Need b)
{
    if (!a.known)
        return b;
    if (!b.known)
        return a;
    const std::size_t left = shortest(a);
    const std::size_t right = shortest(b);
    if (left != right)
        return left > right ? a : b;
    return a.texts.size() <= b.texts.size() ? a : b;
}

// The bytes of the UTF-8 character at the start of `text` (one for a broken sequence).
std::size_t charSize(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t size = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
    if (size > text.size())
        return 1;
    for (std::size_t i = 1; i < size; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    }
    return size;
}

std::uint32_t codePoint(std::string_view ch)
{
    const auto byte = [&ch](std::size_t i) {
        return std::uint32_t(static_cast<unsigned char>(ch[i]));
    };
    switch (ch.size()) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
               (byte(3) & 0x3F);
    }
}

// Characters without letter case: CJK and its symbols, kana, Hangul, emoji and regional
// indicators. Under "(?i)" they match only themselves.
bool withoutCase(std::uint32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x1F000 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Reads a pattern into what its matches need. Gives nothing for a pattern it does not read.
class Reader {
public:
    explicit Reader(std::string_view text)
        : m_text(text)
    {
    }

    std::optional<Need> read()
    {
        bool caseless = false;
        Need need = alternation(caseless);
        if (m_failed || m_at != m_text.size())
            return std::nullopt;
        return need;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek(std::size_t ahead = 0) const
    {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    bool startsWith(std::string_view prefix) const
    {
        return m_text.substr(m_at).starts_with(prefix);
    }
    Need fail()
    {
        m_failed = true;
        m_at = m_text.size();
        return {};
    }

    // Branches separated by "|", up to a ")" (not taken) or the end. An option set in one
    // branch holds in the branches after it, up to the end of the group.
    Need alternation(bool &caseless)
    {
        Need out{true, {}};
        for (;;) {
            const Need branch = sequence(caseless);
            if (!branch.known)
                out.known = false;
            for (const Text &text : branch.texts) {
                if (std::ranges::find(out.texts, text) == out.texts.end())
                    out.texts.push_back(text);
            }
            if (m_failed || peek() != '|')
                break;
            ++m_at;
        }
        if (!out.known || out.texts.size() > kMostTexts)
            return {};
        return out;
    }

    // Items up to a "|", a ")" or the end: each of them must match, so any one's need holds.
    Need sequence(bool &caseless)
    {
        Need best;
        std::string run; // literal characters in a row, all under one case setting
        bool runCaseless = false;
        const auto flush = [&] {
            // A text without ASCII letters is searched for as it is.
            const bool letters = std::ranges::any_of(
                run, [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
            if (!run.empty())
                best = better(best, Need{true, {{run, runCaseless && letters}}});
            run.clear();
        };
        const auto append = [&](const std::string &ch) {
            std::string taken = ch;
            if (caseless) {
                const auto byte = static_cast<unsigned char>(ch[0]);
                if (byte < 0x80) {
                    taken = std::string(1, char(std::tolower(byte)));
                } else if (!withoutCase(codePoint(ch))) {
                    flush(); // a letter whose other cases are not searched for
                    return;
                }
            }
            if (!run.empty() && runCaseless != caseless)
                flush();
            if (run.empty())
                runCaseless = caseless;
            run += taken;
        };
        while (!atEnd() && !m_failed && peek() != '|' && peek() != ')') {
            std::optional<std::string> literal; // the item is this character
            Need group;                         // or a group with this need
            bool isGroup = false;
            const char c = peek();
            if (c == '\\') {
                if (startsWith("\\Q")) {
                    // Literal up to "\E" (or the end); a quantifier after it takes the last
                    // character only.
                    m_at += 2;
                    std::size_t end = m_text.find("\\E", m_at);
                    if (end == std::string_view::npos)
                        end = m_text.size();
                    std::string_view quoted = m_text.substr(m_at, end - m_at);
                    m_at = std::min(end + 2, m_text.size());
                    if (quoted.empty())
                        continue;
                    for (;;) {
                        const std::size_t size = charSize(quoted);
                        if (size == quoted.size())
                            break;
                        append(std::string(quoted.substr(0, size)));
                        quoted.remove_prefix(size);
                    }
                    literal = std::string(quoted);
                } else if (startsWith("\\E")) {
                    // A "\E" alone is no item: a quantifier after it takes the item before.
                    m_at += 2;
                    if (quantifierAhead())
                        return fail();
                    continue;
                } else {
                    literal = escape();
                    if (m_failed)
                        break;
                    if (!literal) {
                        flush();
                        skipQuantifier();
                        continue;
                    }
                }
            } else if (c == '[') {
                skipClass();
                flush();
                skipQuantifier();
                continue;
            } else if (c == '.' || c == '^' || c == '$') {
                ++m_at;
                flush();
                skipQuantifier();
                continue;
            } else if (c == '(') {
                std::optional<Need> inner = parenthesis(caseless);
                if (m_failed)
                    break;
                flush();
                if (!inner)
                    continue; // an option setting or a comment
                group = std::move(*inner);
                isGroup = true;
            } else if (c == '*' || c == '+' || c == '?' || (c == '{' && quantifierAhead())) {
                return fail(); // a quantifier of nothing: the engine would refuse it
            } else {
                const std::size_t size = charSize(m_text.substr(m_at));
                literal = std::string(m_text.substr(m_at, size));
                m_at += size;
            }

            const std::optional<std::size_t> least = quantifier();
            if (m_failed)
                break;
            if (isGroup) {
                if (!least || *least > 0)
                    best = better(best, std::move(group));
                continue;
            }
            if (!least) {
                append(*literal);
                continue;
            }
            // A quantifier takes the last character only: the run ends before it, and the
            // character alone holds when it must appear at least once.
            flush();
            if (*least > 0) {
                append(*literal);
                flush();
            }
        }
        flush();
        return best;
    }

    // An escape: the character it stands for when it is a literal one, nothing for one that
    // matches otherwise (a class, an assertion, a reference); fails on one it does not know.
    std::optional<std::string> escape()
    {
        ++m_at; // the backslash
        if (atEnd())
            return fail(), std::nullopt;
        const auto c = static_cast<unsigned char>(peek());
        if (c >= 0x80) {
            const std::size_t size = charSize(m_text.substr(m_at));
            std::string ch(m_text.substr(m_at, size));
            m_at += size;
            return ch;
        }
        if (!std::isalnum(c)) {
            ++m_at;
            return std::string(1, char(c));
        }
        ++m_at;
        switch (c) {
        case 'd':
        case 'D':
        case 'w':
        case 'W':
        case 's':
        case 'S':
        case 'h':
        case 'H':
        case 'v':
        case 'V':
        case 'R':
        case 'X':
        case 'b':
        case 'B':
        case 'A':
        case 'z':
        case 'Z':
        case 'G':
        case 'K':
        case 'n':
        case 'r':
        case 't':
        case 'f':
        case 'e':
        case 'a':
            return std::nullopt;
        case 'x':
            if (peek() == '{')
                return skipTo('}'), std::nullopt;
            for (int i = 0; i < 2 && std::isxdigit(static_cast<unsigned char>(peek())); ++i)
                ++m_at;
            return std::nullopt;
        case 'p':
        case 'P':
            if (peek() == '{')
                return skipTo('}'), std::nullopt;
            ++m_at;
            return std::nullopt;
        case '0':
            for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i)
                ++m_at;
            return std::nullopt;
        default:
            if (c >= '1' && c <= '9') {
                while (std::isdigit(static_cast<unsigned char>(peek())))
                    ++m_at;
                return std::nullopt;
            }
            return fail(), std::nullopt;
        }
    }

    void skipTo(char close)
    {
        const std::size_t end = m_text.find(close, m_at);
        if (end == std::string_view::npos)
            fail();
        else
            m_at = end + 1;
    }

    // A class "[...]": "]" right after the opening (or "^") is a member; escapes and
    // "[:name:]" are skipped whole.
    void skipClass()
    {
        ++m_at;
        if (peek() == '^')
            ++m_at;
        if (peek() == ']')
            ++m_at;
        while (!atEnd()) {
            if (startsWith("\\Q")) {
                const std::size_t end = m_text.find("\\E", m_at + 2);
                m_at = end == std::string_view::npos ? m_text.size() : end + 2;
            } else if (peek() == '\\') {
                m_at += 1;
                if (atEnd())
                    break;
                if ((peek() == 'x' || peek() == 'p' || peek() == 'P' || peek() == 'o') &&
                    peek(1) == '{') {
                    skipTo('}');
                    continue;
                }
                m_at += charSize(m_text.substr(m_at));
            } else if (startsWith("[:")) {
                skipTo(']');
            } else if (peek() == ']') {
                ++m_at;
                return;
            } else {
                m_at += charSize(m_text.substr(m_at));
            }
        }
        fail();
    }

    // A "(": a group's need, or nothing for an option setting or a comment.
    std::optional<Need> parenthesis(bool &caseless)
    {
        ++m_at; // "("
        if (peek() == '*')
            return fail(), std::nullopt; // verbs and their spelled-out groups
        if (peek() != '?')
            return group(caseless, true);
        ++m_at; // "?"
        const char kind = peek();
        if (kind == '#') {
            skipTo(')');
            // A quantifier would take the item before the comment: not read here.
            if (quantifierAhead())
                fail();
            return std::nullopt;
        }
        if (kind == ':' || kind == '|' || kind == '>') {
            ++m_at;
            return group(caseless, true);
        }
        if (kind == '=' || kind == '!') {
            ++m_at;
            return group(caseless, kind == '=');
        }
        if (kind == '<' && (peek(1) == '=' || peek(1) == '!')) {
            const bool positive = peek(1) == '=';
            m_at += 2;
            return group(caseless, positive);
        }
        if (kind == '<' || kind == '\'' || (kind == 'P' && peek(1) == '<')) {
            ++m_at;
            skipTo(kind == '\'' ? '\'' : '>');
            return group(caseless, true);
        }
        // Options: "(?i)" holds to the end of the group it stands in, "(?i:...)" inside.
        bool scoped = caseless;
        bool on = true;
        while (!atEnd() && peek() != ')' && peek() != ':') {
            const char letter = peek();
            ++m_at;
            if (letter == '-') {
                on = false;
            } else if (letter == '^') {
                scoped = false;
            } else if (letter == 'i') {
                scoped = on;
            } else if (std::string_view("mnsJU").find(letter) == std::string_view::npos) {
                // Extended mode (spaces and comments), conditions, recursion, callouts: not
                // read here.
                return fail(), std::nullopt;
            }
        }
        if (atEnd())
            return fail(), std::nullopt;
        if (peek() == ')') {
            ++m_at;
            caseless = scoped;
            if (quantifierAhead())
                fail();
            return std::nullopt;
        }
        ++m_at; // ":"
        bool inner = scoped;
        Need need = alternation(inner);
        if (peek() != ')')
            return fail(), std::nullopt;
        ++m_at;
        return need;
    }

    // The rest of a group after its opening: its branches up to ")". A negative assertion
    // needs nothing of the subject.
    std::optional<Need> group(bool caseless, bool positive)
    {
        bool inner = caseless;
        Need need = alternation(inner);
        if (m_failed || peek() != ')')
            return fail(), std::nullopt;
        ++m_at;
        if (!positive)
            return Need{};
        return need;
    }

    // Whether a quantifier stands here: "*", "+", "?", "{n}", "{n,}" or "{n,m}".
    bool quantifierAhead() const
    {
        const char c = peek();
        if (c == '*' || c == '+' || c == '?')
            return true;
        if (c != '{')
            return false;
        std::size_t at = m_at + 1;
        const auto digits = [&] {
            const std::size_t from = at;
            while (at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at])))
                ++at;
            return at > from;
        };
        if (!digits())
            return false;
        if (at < m_text.size() && m_text[at] == ',') {
            ++at;
            digits();
        }
        return at < m_text.size() && m_text[at] == '}';
    }

    // Reads a quantifier, if one stands here: the least times it takes its item.
    std::optional<std::size_t> quantifier()
    {
        if (!quantifierAhead())
            return std::nullopt;
        std::size_t least = 0;
        const char c = peek();
        if (c == '+') {
            least = 1;
            ++m_at;
        } else if (c == '*' || c == '?') {
            ++m_at;
        } else {
            ++m_at;
            std::size_t value = 0;
            while (std::isdigit(static_cast<unsigned char>(peek())))
                value = std::min<std::size_t>(value * 10 + std::size_t(peek() - '0'), 1'000'000),
                ++m_at;
            least = value;
            skipTo('}');
        }
        if (peek() == '+' || peek() == '?')
            ++m_at; // possessive or lazy
        if (quantifierAhead())
            fail(); // a quantifier of a quantifier: not read here
        return least;
    }

    void skipQuantifier() { quantifier(); }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// Whether `text` (letters folded) stands in `subject` from `at` on, letter case aside: an
// ASCII letter matches either case, and "k" the Kelvin sign, "s" the long s.
bool foldedAt(std::string_view subject, std::size_t at, std::string_view text)
{
    for (const char c : text) {
        if (at < subject.size() && std::tolower(static_cast<unsigned char>(subject[at])) ==
                                       static_cast<unsigned char>(c)) {
            ++at;
        } else if (c == 'k' && subject.substr(at).starts_with("\xE2\x84\xAA")) {
            at += 3;
        } else if (c == 's' && subject.substr(at).starts_with("\xC5\xBF")) {
            at += 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

RequiredText::RequiredText(std::string_view pattern)
{
    if (std::optional<Need> need = Reader(pattern).read(); need && need->known)
        m_texts = std::move(need->texts);
}

bool RequiredText::mayMatch(std::string_view subject) const
{
    if (m_texts.empty())
        return true;
    for (const Text &text : m_texts) {
        if (!text.caseless) {
            if (subject.find(text.bytes) != std::string_view::npos)
                return true;
            continue;
        }
        for (std::size_t at = 0; at < subject.size(); ++at) {
            if (foldedAt(subject, at, text.bytes))
                return true;
        }
    }
    return false;
}

} // namespace pattern
