#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The changing part of a page scaffold: search mode with the search field's text, and the
// filter keywords shown as chips. `search` reports the text to the page; `keywordsUpdated`
// hands the page the whole keyword list after every change, once the current work is done.
class CommonScaffoldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool searchable READ searchable WRITE setSearchable NOTIFY searchableChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QStringList keywords READ keywords NOTIFY keywordsChanged)

public:
    explicit CommonScaffoldState(QObject *parent = nullptr);

    bool searchable() const { return m_searchable; }
    // A page that stops being searchable leaves search mode; the field keeps its text.
    void setSearchable(bool searchable);
    bool searching() const { return m_searching; }
    QString text() const { return m_text; }
    // Typing: the page hears the whole text; the mode does not change.
    void setText(const QString &text);
    QStringList keywords() const { return m_keywords; }

    // The search button: search mode on, nothing reported.
    Q_INVOKABLE void enterSearch();
    // The back arrow and a pop attempt while searching: the field is emptied (the page hears
    // the empty text) and search mode ends.
    Q_INVOKABLE void exitSearch();
    // The close button: a field with text is emptied (the page hears it) and search mode
    // stays; an empty field ends search mode without a report.
    Q_INVOKABLE void clear();

    // Appends a keyword not yet present (exact text); deletes the first equal one.
    Q_INVOKABLE void addKeyword(const QString &keyword);
    Q_INVOKABLE void deleteKeyword(const QString &keyword);

signals:
    void searchableChanged();
    void searchingChanged();
    void textChanged();
    void keywordsChanged();
    void search(const QString &text);
    void keywordsUpdated(const QStringList &keywords);

private:
    void setSearching(bool searching);
    void clearInput();
    void scheduleKeywordsUpdate();

    bool m_searchable = false;
    bool m_searching = false;
    bool m_updateScheduled = false;
    QString m_text;
    QStringList m_keywords;
};
