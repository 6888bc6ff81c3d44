#pragma once

#include "common/async/throttler.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the pages of a streamed list share (the requests, the logs): the search text and the
// chips that narrow the list, a changed list taken at most once per throttle window, a
// revision that goes up with every change of the shown rows, and the auto-scroll switch.
// A page's view model keeps its records and its row model, and says how the newest records
// are taken and how the shown rows are filled.
class StreamedListViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY shownChanged)
    // Goes up with every change of the shown rows (the auto-scroll follows it).
    Q_PROPERTY(int revision READ revision NOTIFY shownChanged)
    Q_PROPERTY(bool autoScrollToEnd READ autoScrollToEnd WRITE setAutoScrollToEnd NOTIFY
                   autoScrollToEndChanged)

public:
    int count() const { return m_shown->rowCount(); }
    int revision() const { return m_revision; }
    bool autoScrollToEnd() const { return m_autoScrollToEnd; }
    void setAutoScrollToEnd(bool on);
    const QString &query() const { return m_query; }
    const QStringList &keywords() const { return m_keywords; }

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void setKeywords(const QStringList &keywords);

signals:
    void shownChanged();
    void autoScrollToEndChanged();

protected:
    // `shown` is the row model the page shows; `tag` names the throttle window.
    StreamedListViewModel(QAbstractItemModel *shown, FunctionTag tag, QObject *parent);

    // The source's list changed: the newest one is taken once the window ends.
    void scheduleTake();
    // Fills the shown rows anew from the records, the search text and the chips.
    void refilter();

    // Takes the source's newest records; false when they are the ones already held.
    virtual bool takeLatest() = 0;
    // Sets the shown rows from the records held.
    virtual void fill() = 0;

private:
    QAbstractItemModel *m_shown;
    FunctionTag m_tag;
    Throttler m_throttler;
    QString m_query;
    QStringList m_keywords;
    bool m_autoScrollToEnd = true;
    int m_revision = 0;
};
