#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Keeps the rows of a list in the order a screen reader reads them, top to bottom as they are
// drawn (`ReadingOrder.drawn: true` on a ListView or any Flickable). A reader reads a view's rows
// in the order of its content's children, which a list that lays out from the bottom or that
// reuses its rows does not keep: after each change of the rows or of the scroll position the
// rows of one stacking level are put back into the order of their place on screen. Rows do not
// overlap, so what is drawn stays the same.
class ReadingOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ReadingOrder is only available as an attached property.")
    QML_ATTACHED(ReadingOrder)
    Q_PROPERTY(bool drawn READ drawn WRITE setDrawn NOTIFY drawnChanged)

public:
    explicit ReadingOrder(QObject *object);

    static ReadingOrder *qmlAttachedProperties(QObject *object);

    bool drawn() const { return m_drawn; }
    void setDrawn(bool drawn);

    // Puts the children of `content` of each stacking level into the order of their place,
    // top to bottom, then left to right; answers whether anything moved.
    static bool sortChildren(QQuickItem *content);

signals:
    void drawnChanged();

private slots:
    void schedule();

private:
    void sort();

    QPointer<QQuickItem> m_view;
    QList<QMetaObject::Connection> m_watches;
    bool m_drawn = false;
    bool m_pending = false;
};
