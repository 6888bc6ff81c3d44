#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps a screen reader out of an item and everything under it while `active`, and leaves the
// item drawn as it is: what lies under a dialog, a sheet or a menu stays live on screen, but a
// reader finds in its place one node that is not shown and has no children. Qt Quick reads
// every item that is visible, whatever covers it, and `Accessible.ignored` only leaves out the
// item itself, not what lies under it; so the item is made a node of its own while shielded,
// read through ShieldedAccessible. Inactive, the item is read as before.
//
//   ReaderShield { item: page; active: dialogOpen }
class ReaderShield : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit ReaderShield(QObject *parent = nullptr);
    ~ReaderShield() override;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    bool active() const { return m_active; }
    void setActive(bool active);

    // Whether a shield keeps the reader out of `item` now.
    static bool shields(const QObject *item);

signals:
    void itemChanged();
    void activeChanged();

private:
    void shield();
    void unshield();

    QPointer<QQuickItem> m_item;
    bool m_active = false;
    // The item is shielded by this object now.
    bool m_applied = false;
    // Whether the item was left out of the reader's tree by itself (`Accessible.ignored`, or no
    // accessible properties at all) before it was shielded.
    bool m_wasIgnored = true;
};
