#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Whether an item shows where it lies (`InView.shown`): some of it within the window and within
// every item above it that clips, and, for a view's delegate that gives its index, among the
// rows the view shows. A
// row scrolled out of its list, under the window's bottom bar or behind the app bar, is not
// shown: bound to `Accessible.ignored`, a screen reader is not told it is on screen. Follows the
// item and everything above it as they move.
class InView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("InView is only available as an attached property.")
    QML_ATTACHED(InView)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Set on a view's delegate to its index: the delegate shows only while the view shows it
    // there (a row made in the background that the view no longer wanted stays behind).
    Q_PROPERTY(
        int delegateIndex READ delegateIndex WRITE setDelegateIndex NOTIFY delegateIndexChanged)

public:
    explicit InView(QObject *object);

    static InView *qmlAttachedProperties(QObject *object);

    bool shown() const { return m_shown; }
    int delegateIndex() const { return m_delegateIndex; }
    void setDelegateIndex(int index);

signals:
    void shownChanged();
    void delegateIndexChanged();

private slots:
    void recheck();

private:
    void watchChain();
    void schedule(bool rewatch);
    void update();

    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_watches;
    bool m_shown = true;
    bool m_pending = false;
    bool m_rewatch = false;
    QMetaObject::Connection m_frameWatch;
    int m_delegateIndex = -1;
    // A delegate has given its index.
    bool m_delegate = false;
};
