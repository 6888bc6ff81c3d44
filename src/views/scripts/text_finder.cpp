/*
 * Searches a document's plain text and keeps the matches together with the index of the current
 * one. A new query, option or document leads straight to search(), which rebuilds the list and
 * chooses the current match again, while an edit only schedules that search. User moves then go
 * through moved(), which announces them. m_current is -1 exactly when the list is empty, and the
 * position getters index the list on that promise.
 */
#include "views/scripts/text_finder.h"

#include "l10n/app_localizations.h"

#include <QRegularExpression>
#include <QTextDocument>

TextFinder::TextFinder(QObject *parent)
    : QObject(parent)
{
    // A zero-interval single shot fires when control is back in the event loop, and starting it
    // again while it waits only restarts it, so several edits in one event cost one search.
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &TextFinder::search);
}

QList<TextFinder::Match> TextFinder::findAll(const QString &text, const QString &query,
                                             bool caseSensitive, bool regex)
{
    QList<Match> matches;
    if (query.isEmpty())
        return matches;
    if (!regex) {
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // The next search begins past the whole match, so "aa" in "aaaa" is found at 0 and 2 but
        // not at 1.
        for (qsizetype at = text.indexOf(query, 0, cs); at >= 0;
             at = text.indexOf(query, at + query.size(), cs))
            matches.push_back({int(at), int(query.size())});
        return matches;
    }
    // ^ and $ stand for the start and end of each line, as in other editors.
    QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(query, options);
    if (!expression.isValid())
        return matches;
    auto found = expression.globalMatch(text);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        // An expression such as x* also matches between characters with length 0; such a match has
        // nothing to select.
        if (match.capturedLength() > 0)
            matches.push_back({int(match.capturedStart()), int(match.capturedLength())});
    }
    return matches;
}

void TextFinder::setDocument(QQuickTextDocument *document)
{
    if (m_quickDocument == document)
        return;
    m_quickDocument = document;
    watch(document ? document->textDocument() : nullptr);
    emit documentChanged();
}

void TextFinder::setTextDocument(QTextDocument *document)
{
    watch(document);
}

void TextFinder::watch(QTextDocument *document)
{
    // Without this the previous document's edits would go on starting searches of the new one.
    disconnect(m_contents);
    m_document = document;
    if (document) {
        m_contents = connect(document, &QTextDocument::contentsChanged, this, [this] {
            if (!m_query.isEmpty())
                m_pending.start();
        });
    }
    // Searches at once but does not call moved(), so a change of document leaves the selection
    // where it is.
    search();
}

void TextFinder::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    // The list must be new before moved() runs, because listeners read the current position from
    // it.
    search();
    moved();
}

void TextFinder::setCaseSensitive(bool on)
{
    if (m_caseSensitive == on)
        return;
    m_caseSensitive = on;
    emit caseSensitiveChanged();
    search();
    moved();
}

void TextFinder::setRegex(bool on)
{
    if (m_regex == on)
        return;
    m_regex = on;
    emit regexChanged();
    search();
    moved();
}

int TextFinder::currentStart() const
{
    return m_current < 0 ? -1 : m_matches[m_current].start;
}

int TextFinder::currentEnd() const
{
    return m_current < 0 ? -1 : m_matches[m_current].start + m_matches[m_current].length;
}

QString TextFinder::resultText() const
{
    if (m_matches.isEmpty())
        return AppLocalizations::instance().none();
    return QStringLiteral("%1/%2").arg(m_current + 1).arg(m_matches.size());
}

void TextFinder::next()
{
    if (m_matches.isEmpty())
        return;
    m_current = (m_current + 1) % int(m_matches.size());
    emit resultChanged();
    moved();
}

void TextFinder::previous()
{
    if (m_matches.isEmpty())
        return;
    // Adding the size first keeps the left side from going negative: with 3 matches, index 0 gives
    // (0 + 3 - 1) % 3 = 2, the last one.
    m_current = (m_current + int(m_matches.size()) - 1) % int(m_matches.size());
    emit resultChanged();
    moved();
}

void TextFinder::startAt(int position)
{
    if (m_matches.isEmpty())
        return;
    m_current = 0;
    for (int i = 0; i < m_matches.size(); ++i) {
        if (m_matches[i].start >= position) {
            m_current = i;
            break;
        }
    }
    emit resultChanged();
    moved();
}

void TextFinder::refresh()
{
    // A search still waiting would only repeat the one made here.
    m_pending.stop();
    search();
}

void TextFinder::search()
{
    // Has to be read before m_matches is replaced, since m_current is an index into the old list.
    const int previousStart = currentStart();
    m_matches = m_document ? findAll(m_document->toPlainText(), m_query, m_caseSensitive, m_regex)
                           : QList<Match>{};
    m_current = m_matches.isEmpty() ? -1 : 0;
    // Stay at the match where the current one was, so that edits do not jump around.
    if (previousStart >= 0) {
        // With matches at 2, 10 and 20 and the second current, five characters inserted at 5 move
        // them to 2, 15 and 25; the first start at or after 10 is 15, so the same match stays
        // current. When none follows, the first match remains chosen.
        for (int i = 0; i < m_matches.size(); ++i) {
            if (m_matches[i].start >= previousStart) {
                m_current = i;
                break;
            }
        }
    }
    emit resultChanged();
}

void TextFinder::moved()
{
    if (m_current >= 0)
        emit currentMoved();
}
