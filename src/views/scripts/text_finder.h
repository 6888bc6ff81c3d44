#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// The find bar's engine over a text item's document: every match of `query` (plain text, or
// a regular expression with `regex`; case-sensitive with `caseSensitive`), the current one and
// moves to the next and previous. The matches follow the text while it is edited, but only
// the user's own moves (a new search, next, previous) announce `currentMoved`: an edit must
// never send the selection to a match.
class TextFinder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(
        bool caseSensitive READ caseSensitive WRITE setCaseSensitive NOTIFY caseSensitiveChanged)
    Q_PROPERTY(bool regex READ regex WRITE setRegex NOTIFY regexChanged)
    Q_PROPERTY(int count READ count NOTIFY resultChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY resultChanged)
    Q_PROPERTY(int currentStart READ currentStart NOTIFY resultChanged)
    Q_PROPERTY(int currentEnd READ currentEnd NOTIFY resultChanged)
    // "None" without a match, else "current/count" counted from 1.
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultChanged)

public:
    struct Match {
        int start = 0;
        int length = 0;

        bool operator==(const Match &) const = default;
    };

    explicit TextFinder(QObject *parent = nullptr);

    // Every match in `text`, in order, none overlapping; an invalid expression and empty
    // matches give none.
    static QList<Match> findAll(const QString &text, const QString &query, bool caseSensitive,
                                bool regex);

    QQuickTextDocument *document() const { return m_quickDocument; }
    void setDocument(QQuickTextDocument *document);
    // The document searched, for C++ users without a text item.
    void setTextDocument(QTextDocument *document);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool on);
    bool regex() const { return m_regex; }
    void setRegex(bool on);

    int count() const { return int(m_matches.size()); }
    int currentIndex() const { return m_current; }
    int currentStart() const;
    int currentEnd() const;
    QString resultText() const;

    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // Makes the first match at or after `position` current (wrapping to the first).
    Q_INVOKABLE void startAt(int position);
    // Searches the text as it is now (edits are otherwise taken in after the current event).
    Q_INVOKABLE void refresh();

signals:
    void documentChanged();
    void queryChanged();
    void caseSensitiveChanged();
    void regexChanged();
    void resultChanged();
    // The user moved to the current match (a new search, next, previous, startAt).
    void currentMoved();

private:
    void watch(QTextDocument *document);
    void search();
    void moved();

    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_contents;
    QString m_query;
    bool m_caseSensitive = false;
    bool m_regex = false;
    QList<Match> m_matches;
    int m_current = -1;
    QTimer m_pending;
};
