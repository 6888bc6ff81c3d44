#pragma once

#include <QColor>
#include <QStringView>
#include <QSyntaxHighlighter>

#include <vector>

// JavaScript colouring in the One Light palette: comments, keywords, strings (also template
// strings and comments that run over several lines) and numbers; everything else is plain.
class JavaScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Kind { Comment, Keyword, String, Number };
    struct Token {
        int start = 0;
        int length = 0;
        Kind kind = Kind::Comment;

        bool operator==(const Token &) const = default;
    };
    // What a line leaves open for the next one.
    enum State { Normal = 0, InBlockComment = 1, InTemplate = 2 };

    static constexpr QRgb kPlainText = 0xFF383A42;
    static constexpr QRgb kBackground = 0xFFFAFAFA;
    static constexpr QRgb kComment = 0xFFA0A1A7;
    static constexpr QRgb kKeyword = 0xFFA626A4;
    static constexpr QRgb kString = 0xFF50A14F;
    static constexpr QRgb kNumber = 0xFF986801;

    explicit JavaScriptHighlighter(QTextDocument *document);

    // The tokens of one line that starts in `state`; `state` becomes what the line leaves open.
    static std::vector<Token> tokenize(QStringView line, State &state);

protected:
    void highlightBlock(const QString &text) override;
};
