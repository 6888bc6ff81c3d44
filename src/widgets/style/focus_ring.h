#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// How the keyboard's focus ring (drawn by the window's FocusIndicator) fits a control, set on
// the control as attached properties: `FocusRing.radius` is the corner radius of the control's
// shape (left unset, the ring takes the control's own `radius` or its background's);
// `FocusRing.target` is the part of it the ring goes round while it has the focus, where that is
// one entry of it (the current card of a grid that takes the arrow keys).
class FocusRing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FocusRing is only available as an attached property.")
    QML_ATTACHED(FocusRing)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius RESET resetRadius NOTIFY changed)
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY changed)

public:
    using QObject::QObject;

    static FocusRing *qmlAttachedProperties(QObject *object);
    // The settings made on `item`, or none.
    static const FocusRing *of(const QObject *item);

    // Negative while unset.
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    void resetRadius() { setRadius(-1); }
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

signals:
    void changed();

private:
    qreal m_radius = -1;
    QPointer<QQuickItem> m_target;
};
