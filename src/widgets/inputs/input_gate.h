#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Holds items that take pointer input only while `open`. While closed, hit testing skips the
// gate and everything in it, so presses reach whatever lies below; the items stay enabled,
// keep their focus and are drawn as before.
class InputGate : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)

public:
    explicit InputGate(QQuickItem *parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    // Pointer delivery skips the children of a clipping item at points it does not contain;
    // the gate clips for that reason only and draws its children unclipped.
    bool contains(const QPointF &point) const override;
    QRectF clipRect() const override;

signals:
    void openChanged();

private:
    bool m_open = true;
};
