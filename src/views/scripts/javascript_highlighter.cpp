/*
 * Colours JavaScript one line at a time. For each text block Qt calls highlightBlock, which hands
 * the state saved on the block before to tokenize, paints the returned tokens and saves the state
 * the line ends in. That saved number is the only link between lines: when it changes, Qt
 * highlights the next block too, so opening a comment recolours the lines below it.
 */
#include "views/scripts/javascript_highlighter.h"

#include <QTextCharFormat>

#include <algorithm>
#include <array>

namespace {

const QStringView kKeywords[]{
    u"async",    u"await",      u"break",   u"case",   u"catch",    u"class", u"const",
    u"continue", u"debugger",   u"default", u"delete", u"do",       u"else",  u"export",
    u"extends",  u"false",      u"finally", u"for",    u"function", u"if",    u"import",
    u"in",       u"instanceof", u"let",     u"new",    u"null",     u"of",    u"return",
    u"static",   u"super",      u"switch",  u"this",   u"throw",    u"true",  u"try",
    u"typeof",   u"undefined",  u"var",     u"void",   u"while",    u"with",  u"yield",
};

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isKeyword(QStringView word)
{
    return std::ranges::find(kKeywords, word) != std::end(kKeywords);
}

// The end of a quoted run that started before `from` (the index after its closing quote, or
// the line's length when it stays open).
int quotedEnd(QStringView line, int from, QChar quote, bool &closed)
{
    // A backslash takes the next character with it: in "a\"b" scanned from 1, the backslash at 2
    // skips the quote at 3, and the quote at 5 gives the result 6.
    for (int i = from; i < line.size(); ++i) {
        if (line[i] == u'\\') {
            ++i;
            continue;
        }
        if (line[i] == quote) {
            closed = true;
            return i + 1;
        }
    }
    // A backslash at the very end moves i past the line, so the length is returned and not i.
    closed = false;
    return int(line.size());
}

// Takes letters, digits, dots and underscores, so 0xFF, 1_000 and 10n are each one token. A sign
// belongs to the number only after an exponent's e: 1e-5 is taken whole, while 0xE+1 ends at 3,
// before the plus, because E is a hex digit there.
int numberEnd(QStringView line, int from)
{
    int i = from;
    while (i < line.size()) {
        const QChar c = line[i];
        const bool exponentSign = (c == u'+' || c == u'-') && i > from &&
                                  (line[i - 1] == u'e' || line[i - 1] == u'E') &&
                                  !line.mid(from, 2).startsWith(u"0x", Qt::CaseInsensitive);
        if (!c.isLetterOrNumber() && c != u'.' && c != u'_' && !exponentSign)
            break;
        ++i;
    }
    return i;
}

} // namespace

JavaScriptHighlighter::JavaScriptHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

// First finishes what the line before left open, then scans left to right, so the tokens come out
// in order and do not overlap. Characters that belong to no token are stepped over and keep the
// plain colour.
std::vector<JavaScriptHighlighter::Token> JavaScriptHighlighter::tokenize(QStringView line,
                                                                          State &state)
{
    std::vector<Token> tokens;
    const int size = int(line.size());
    int i = 0;
    if (state == InBlockComment) {
        const qsizetype close = line.indexOf(u"*/");
        const int end = close < 0 ? size : int(close) + 2;
        tokens.push_back({0, end, Kind::Comment});
        if (close < 0)
            return tokens;
        state = Normal;
        i = end;
    } else if (state == InTemplate) {
        bool closed = false;
        // The scan starts at 0 because the opening backtick is on an earlier line.
        const int end = quotedEnd(line, 0, u'`', closed);
        tokens.push_back({0, end, Kind::String});
        if (!closed)
            return tokens;
        state = Normal;
        i = end;
    }
    while (i < size) {
        const QChar c = line[i];
        if (c == u'/' && i + 1 < size && line[i + 1] == u'/') {
            tokens.push_back({i, size - i, Kind::Comment});
            return tokens;
        }
        if (c == u'/' && i + 1 < size && line[i + 1] == u'*') {
            const qsizetype close = line.indexOf(u"*/", i + 2);
            if (close < 0) {
                tokens.push_back({i, size - i, Kind::Comment});
                state = InBlockComment;
                return tokens;
            }
            tokens.push_back({i, int(close) + 2 - i, Kind::Comment});
            i = int(close) + 2;
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            bool closed = false;
            const int end = quotedEnd(line, i + 1, c, closed);
            tokens.push_back({i, end - i, Kind::String});
            // Only a template string runs on into the next line; an open single or double quote
            // colours the rest of this line and leaves the state Normal.
            if (!closed && c == u'`') {
                state = InTemplate;
                return tokens;
            }
            i = end;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < size && line[i + 1].isDigit())) {
            const int end = numberEnd(line, i);
            tokens.push_back({i, end - i, Kind::Number});
            i = end;
            continue;
        }
        // Names are taken whole, so the "in" of "index" is not seen as a keyword and the 2 of "x2"
        // does not reach the number test.
        if (isIdentifierStart(c)) {
            int end = i + 1;
            while (end < size && isIdentifierPart(line[end]))
                ++end;
            // A property name after a dot is never a keyword (config.default).
            const bool member = i > 0 && line[i - 1] == u'.';
            if (!member && isKeyword(line.mid(i, end - i)))
                tokens.push_back({i, end - i, Kind::Keyword});
            i = end;
            continue;
        }
        ++i;
    }
    return tokens;
}

void JavaScriptHighlighter::highlightBlock(const QString &text)
{
    // Built on the first call and shared by all highlighters. The index is the value of Kind, so a
    // new kind needs a larger array.
    static const auto formats = [] {
        std::array<QTextCharFormat, 4> list;
        list[int(Kind::Comment)].setForeground(QColor::fromRgba(kComment));
        list[int(Kind::Comment)].setFontItalic(true);
        list[int(Kind::Keyword)].setForeground(QColor::fromRgba(kKeyword));
        list[int(Kind::String)].setForeground(QColor::fromRgba(kString));
        list[int(Kind::Number)].setForeground(QColor::fromRgba(kNumber));
        return list;
    }();
    const int previous = previousBlockState();
    // Qt reports -1 for a block without a state, as before the first line; such values start as
    // Normal.
    State state = previous == InBlockComment || previous == InTemplate ? State(previous) : Normal;
    const std::vector<Token> tokens = tokenize(text, state);
    for (const Token &token : tokens)
        setFormat(token.start, token.length, formats[int(token.kind)]);
    setCurrentBlockState(state);
}
