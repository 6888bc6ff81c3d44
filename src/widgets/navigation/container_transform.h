#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Tweens laid one after the other over the range 0..1, each covering the share of the range
// its weight gives it; a tween runs linearly from its begin to its end (equal for a constant).
class TweenSequence {
public:
    struct Tween {
        double weight;
        double begin;
        double end;
    };

    explicit TweenSequence(QList<Tween> tweens);

    double at(double t) const;
    // The same tweens in the same order, item i taking the weight of item n - 1 - i.
    TweenSequence flipped() const;

private:
    QList<Tween> m_tweens;
    double m_total = 0;
};

// The arithmetic of the container transform: a surface grows from the closed view's rectangle
// to the whole navigator while the page fades in over the closed content, and runs back when
// the page closes. It follows the route's animation through `status`; a motion that turns
// back before it finished (interrupted) keeps the forward curve and tweens on its way back,
// so nothing jumps.
class ContainerTransform : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(bool interrupted READ interrupted NOTIFY statusChanged)

public:
    enum Status { None, Forward, Reverse, Completed, Dismissed };
    Q_ENUM(Status)

    explicit ContainerTransform(QObject *parent = nullptr);

    Status status() const { return m_current; }
    void setStatus(Status status);
    // Both the last and the current status are motions: the direction changed mid-way.
    bool interrupted() const;

    // The surface's progress along its rectangles at the route's plain value `t`: the
    // fast-out-slow-in curve, flipped while closing unless the motion was interrupted.
    Q_INVOKABLE double curved(double t) const;
    Q_INVOKABLE double openOpacity(double t) const;
    Q_INVOKABLE double closedOpacity(double t) const;
    // How far the surface's colour has gone from the closed colour to the open one.
    Q_INVOKABLE double colorBlend(double t) const;
    Q_INVOKABLE static QRectF rectAt(const QRectF &begin, const QRectF &end, double curved);

    static const TweenSequence &openOpacityTween();
    static const TweenSequence &closedOpacityTween();
    static const TweenSequence &colorTween();

signals:
    void statusChanged();

private:
    // The flipped tweens are used while closing, unless the motion was interrupted.
    bool useFlipped() const;

    Status m_last = None;
    Status m_current = None;
};
