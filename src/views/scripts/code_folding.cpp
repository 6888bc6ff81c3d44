#include "views/scripts/code_folding.h"

#include "views/scripts/javascript_highlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {
// Where hidden lines are laid out: above the text by more than its inset and a line.
constexpr qreal kHiddenLineY = -1000;
constexpr qreal kUnwrappedWidth = 1e6;

bool opens(QChar c)
{
    return c == u'{' || c == u'[' || c == u'(';
}

bool closes(QChar c)
{
    return c == u'}' || c == u']' || c == u')';
}
} // namespace

CodeFolding::CodeFolding(QObject *parent)
    : QObject(parent)
{
}

void CodeFolding::setDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_folds.clear();
    m_quickDocument = document;
    m_document = document ? document->textDocument() : nullptr;
    m_regionsDirty = true;
    m_revision = m_document ? m_document->revision() : -1;
    if (m_document) {
        m_connections << connect(m_document, &QTextDocument::contentsChange, this,
                                 &CodeFolding::onContentsChange);
        m_connections << connect(m_document->documentLayout(), &QAbstractTextDocumentLayout::update,
                                 this, &CodeFolding::placeHiddenLines);
    }
    emit documentChanged();
    emit foldsChanged();
}

std::vector<CodeFolding::Region> CodeFolding::regions(const QStringList &lines)
{
    std::vector<int> ends(lines.size(), -1);
    std::vector<int> open;
    JavaScriptHighlighter::State state = JavaScriptHighlighter::Normal;
    for (int line = 0; line < lines.size(); ++line) {
        const QString &text = lines[line];
        const std::vector<JavaScriptHighlighter::Token> tokens =
            JavaScriptHighlighter::tokenize(text, state);
        auto token = tokens.begin();
        for (int i = 0; i < text.size(); ++i) {
            while (token != tokens.end() && token->start + token->length <= i)
                ++token;
            const bool quoted = token != tokens.end() && token->start <= i &&
                                token->kind != JavaScriptHighlighter::Kind::Keyword &&
                                token->kind != JavaScriptHighlighter::Kind::Number;
            if (quoted)
                continue;
            if (opens(text[i])) {
                open.push_back(line);
            } else if (closes(text[i]) && !open.empty()) {
                const int start = open.back();
                open.pop_back();
                if (line - start >= 2)
                    ends[start] = std::max(ends[start], line);
            }
        }
    }
    std::vector<Region> out;
    for (int line = 0; line < int(ends.size()); ++line) {
        if (ends[line] >= 0)
            out.push_back({line, ends[line]});
    }
    return out;
}

const std::vector<CodeFolding::Region> &CodeFolding::currentRegions()
{
    if (m_regionsDirty && m_document) {
        QStringList lines;
        lines.reserve(m_document->blockCount());
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
            lines << block.text();
        m_regions = regions(lines);
        m_regionsDirty = false;
    }
    return m_regions;
}

const CodeFolding::Region *CodeFolding::regionStartingAt(int line)
{
    const std::vector<Region> &all = currentRegions();
    const auto found = std::ranges::lower_bound(all, line, {}, &Region::start);
    return found != all.end() && found->start == line ? &*found : nullptr;
}

bool CodeFolding::isFoldable(int line)
{
    return regionStartingAt(line) != nullptr;
}

bool CodeFolding::isFolded(int line) const
{
    return std::ranges::any_of(
        m_folds, [line](const QTextCursor &fold) { return fold.blockNumber() == line; });
}

bool CodeFolding::toggle(int line)
{
    if (!m_document || !regionStartingAt(line))
        return false;
    const auto folded = std::ranges::find_if(
        m_folds, [line](const QTextCursor &fold) { return fold.blockNumber() == line; });
    if (folded != m_folds.end())
        m_folds.erase(folded);
    else
        m_folds.emplace_back(m_document->findBlockByNumber(line));
    apply();
    return true;
}

void CodeFolding::reveal(int start, int end)
{
    if (!m_document || m_folds.empty())
        return;
    const int first = m_document->findBlock(std::min(start, end)).blockNumber();
    const int last = m_document->findBlock(std::max(start, end)).blockNumber();
    const auto hides = [this, first, last](const QTextCursor &fold) {
        const Region *region = regionStartingAt(fold.blockNumber());
        return region && region->start + 1 <= last && first <= region->end - 1;
    };
    if (std::ranges::none_of(m_folds, hides))
        return;
    std::erase_if(m_folds, hides);
    apply();
}

bool CodeFolding::isHidden(int start, int end) const
{
    if (!m_document || m_folds.empty())
        return false;
    const QTextBlock last = m_document->findBlock(std::max(start, end));
    for (QTextBlock block = m_document->findBlock(std::min(start, end)); block.isValid();
         block = block.next()) {
        if (!block.isVisible())
            return true;
        if (block == last)
            break;
    }
    return false;
}

int CodeFolding::visiblePosition(int position) const
{
    if (!m_document)
        return position;
    QTextBlock block = m_document->findBlock(position);
    if (!block.isValid() || block.isVisible())
        return position;
    while (block.isValid() && !block.isVisible())
        block = block.previous();
    return block.isValid() ? block.position() + block.length() - 1 : 0;
}

void CodeFolding::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(added)
    // Colouring and the folds' own layout change no text.
    if (m_applying || m_document->revision() == m_revision)
        return;
    m_revision = m_document->revision();
    m_regionsDirty = true;
    const bool folded = !m_folds.empty();
    // A fold whose first line lost its beginning (the line deleted, joined to the one above or
    // the whole text replaced) is gone.
    if (removed > 0) {
        std::erase_if(m_folds,
                      [position](const QTextCursor &fold) { return fold.position() == position; });
    }
    emit foldsChanged();
    // The folds are matched to the changed text once the edit is over.
    if (folded && !m_applyQueued) {
        m_applyQueued = true;
        QMetaObject::invokeMethod(this, &CodeFolding::apply, Qt::QueuedConnection);
    }
}

void CodeFolding::apply()
{
    m_applyQueued = false;
    if (!m_document)
        return;
    std::vector<bool> hidden(std::size_t(m_document->blockCount()), false);
    std::vector<QTextCursor> kept;
    for (const QTextCursor &fold : m_folds) {
        const int line = fold.blockNumber();
        const Region *region = regionStartingAt(line);
        const bool again = std::ranges::any_of(
            kept, [line](const QTextCursor &other) { return other.blockNumber() == line; });
        if (!region || again)
            continue;
        kept.push_back(fold);
        for (int hide = region->start + 1; hide < region->end; ++hide)
            hidden[std::size_t(hide)] = true;
    }
    m_folds = std::move(kept);

    // Each run of lines whose visibility changes is laid out again at once.
    m_applying = true;
    QTextBlock firstChanged;
    int runStart = -1;
    int runEnd = -1;
    const auto flush = [&] {
        if (runStart >= 0)
            m_document->markContentsDirty(runStart, runEnd - runStart);
        runStart = -1;
    };
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const bool hide = hidden[std::size_t(block.blockNumber())];
        if (block.isVisible() != hide) {
            flush();
            continue;
        }
        block.setVisible(!hide);
        if (!firstChanged.isValid())
            firstChanged = block;
        if (runStart < 0)
            runStart = block.position();
        runEnd = block.position() + block.length();
    }
    flush();
    m_applying = false;
    placeHiddenLines();
    // A change of the folds moves every line below it; an edit, lines drawn along with
    // hidden ones.
    if (firstChanged.isValid())
        redraw(firstChanged, false);
    else
        redraw(m_document->begin(), true);
    emit foldsChanged();
}

void CodeFolding::redraw(const QTextBlock &from, bool onlyHidden)
{
    // The text item keeps what it drew of each line and draws a line again only when it is
    // told that the line changed.
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    for (QTextBlock block = from; block.isValid(); block = block.next()) {
        if (!onlyHidden || !block.isVisible())
            emit layout->updateBlock(block);
    }
}

void CodeFolding::placeHiddenLines()
{
    if (m_applying || !m_document || m_folds.empty())
        return;
    // The document's layout leaves a hidden line as it was last laid out, where the text item
    // would draw it, and the text item needs every character of a line in a text line. So a
    // hidden line is laid out as one text line above the text, where it is out of sight and
    // out of the way of hit tests.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        QTextLayout *lines = block.layout();
        if (block.isVisible() || !lines)
            continue;
        if (lines->lineCount() != 1 || lines->lineAt(0).y() != kHiddenLineY) {
            lines->beginLayout();
            for (QTextLine line = lines->createLine(); line.isValid(); line = lines->createLine()) {
                line.setLineWidth(kUnwrappedWidth);
                line.setPosition({0, kHiddenLineY});
            }
            lines->endLayout();
        }
        lines->setPosition({});
    }
}
