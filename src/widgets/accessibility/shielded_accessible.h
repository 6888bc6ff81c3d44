#pragma once

#include <QAccessibleObject>

class QQuickItem;

// What a screen reader is given of an item under a ReaderShield: one node that is not shown,
// with no children, so nothing under it is read or reached while the shield is up.
class ShieldedAccessible : public QAccessibleObject {
public:
    explicit ShieldedAccessible(QQuickItem *item);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QQuickItem *item() const;
};
