#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Durations and easing curves of the interface, in one place. Curves are cubic Bezier curves
// from (0, 0) to (1, 1) given as the control-point lists of `Easing.BezierSpline` (QML's named
// easings are different curves). Durations are writable so tests can shorten them.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList ease READ ease CONSTANT)
    Q_PROPERTY(QVariantList easeIn READ easeIn CONSTANT)
    Q_PROPERTY(QVariantList easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QVariantList easeInOut READ easeInOut CONSTANT)
    Q_PROPERTY(QVariantList standard READ standard CONSTANT)
    Q_PROPERTY(QVariantList decelerate READ decelerate CONSTANT)
    Q_PROPERTY(QVariantList standardDecelerate READ standardDecelerate CONSTANT)
    Q_PROPERTY(QVariantList accelerate READ accelerate CONSTANT)
    Q_PROPERTY(QVariantList fastInSlowOut READ fastInSlowOut CONSTANT)
    Q_PROPERTY(QVariantList linearToEaseOut READ linearToEaseOut CONSTANT)
    Q_PROPERTY(QVariantList easeInToLinear READ easeInToLinear CONSTANT)

    Q_PROPERTY(int pageSlide MEMBER m_pageSlide NOTIFY durationsChanged)
    Q_PROPERTY(int pageFade MEMBER m_pageFade NOTIFY durationsChanged)
    Q_PROPERTY(int expand MEMBER m_expand NOTIFY durationsChanged)
    Q_PROPERTY(int press MEMBER m_press NOTIFY durationsChanged)
    Q_PROPERTY(int switcher MEMBER m_switcher NOTIFY durationsChanged)
    Q_PROPERTY(int enter MEMBER m_enter NOTIFY durationsChanged)
    Q_PROPERTY(int scrollToEnd MEMBER m_scrollToEnd NOTIFY durationsChanged)
    Q_PROPERTY(int snackBar MEMBER m_snackBar NOTIFY durationsChanged)
    Q_PROPERTY(int dialogEnter MEMBER m_dialogEnter NOTIFY durationsChanged)
    Q_PROPERTY(int dialogExit MEMBER m_dialogExit NOTIFY durationsChanged)
    Q_PROPERTY(int sideSheetEnter MEMBER m_sideSheetEnter NOTIFY durationsChanged)
    Q_PROPERTY(int sideSheetExit MEMBER m_sideSheetExit NOTIFY durationsChanged)
    Q_PROPERTY(int bottomSheetEnter MEMBER m_bottomSheetEnter NOTIFY durationsChanged)
    Q_PROPERTY(int bottomSheetExit MEMBER m_bottomSheetExit NOTIFY durationsChanged)
    Q_PROPERTY(int popup MEMBER m_popup NOTIFY durationsChanged)
    // The editable grid: one swing of the shake, the glide of the re-packing, the shrink and
    // fade of a deleted item, and the drop spring (0: the spring's own settling time).
    Q_PROPERTY(int gridShake MEMBER m_gridShake NOTIFY durationsChanged)
    Q_PROPERTY(int gridRepack MEMBER m_gridRepack NOTIFY durationsChanged)
    Q_PROPERTY(int gridDelete MEMBER m_gridDelete NOTIFY durationsChanged)
    Q_PROPERTY(int gridDrop MEMBER m_gridDrop NOTIFY durationsChanged)
    Q_PROPERTY(int containerTransform MEMBER m_containerTransform NOTIFY durationsChanged)
    // How long a press is held before it picks up a card to drag.
    Q_PROPERTY(int longPress MEMBER m_longPress NOTIFY durationsChanged)

public:
    // Not default-constructible, so that QML takes the process instance from create().
    explicit Motion(QObject *parent);
    static Motion *instance();
    static Motion *create(QQmlEngine *, QJSEngine *);

    static QVariantList ease() { return {0.25, 0.1, 0.25, 1.0, 1.0, 1.0}; }
    static QVariantList easeIn() { return {0.42, 0.0, 1.0, 1.0, 1.0, 1.0}; }
    static QVariantList easeOut() { return {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}; }
    static QVariantList easeInOut() { return {0.42, 0.0, 0.58, 1.0, 1.0, 1.0}; }
    static QVariantList standard() { return {0.4, 0.0, 0.2, 1.0, 1.0, 1.0}; }
    static QVariantList decelerate() { return {0.0, 0.0, 0.2, 1.0, 1.0, 1.0}; }
    static QVariantList standardDecelerate() { return {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}; }
    static QVariantList accelerate() { return {0.4, 0.0, 1.0, 1.0, 1.0, 1.0}; }
    // Two segments meeting at (0.198, 0.541): quick start, long gentle settle.
    static QVariantList fastInSlowOut()
    {
        return {0.056, 0.024, 0.108, 0.3085, 0.198, 0.541, 0.3655, 1.0, 0.5465, 0.989, 1.0, 1.0};
    }
    static QVariantList linearToEaseOut() { return {0.35, 0.91, 0.33, 0.97, 1.0, 1.0}; }
    static QVariantList easeInToLinear() { return {0.67, 0.03, 0.65, 0.09, 1.0, 1.0}; }

    // y of a curve at time t (0..1).
    Q_INVOKABLE static qreal transform(const QVariantList &curve, qreal t);
    // The entrance of a card: fully opaque once the eased value reaches 0.3, growing from 70 %
    // on the decelerate curve.
    Q_INVOKABLE static qreal fadeScaleEnterOpacity(qreal eased);
    Q_INVOKABLE static qreal fadeScaleEnterScale(qreal eased);
    // A dragged row grows by 2 % as its drag animation runs.
    Q_INVOKABLE static qreal dragScale(qreal progress);

signals:
    void durationsChanged();

private:
    int m_pageSlide = 500;
    int m_pageFade = 200;
    int m_expand = 200;
    int m_press = 200;
    int m_switcher = 300;
    int m_enter = 300;
    int m_scrollToEnd = 200;
    int m_snackBar = 1500;
    int m_dialogEnter = 150;
    int m_dialogExit = 75;
    int m_sideSheetEnter = 300;
    int m_sideSheetExit = 200;
    int m_bottomSheetEnter = 250;
    int m_bottomSheetExit = 200;
    int m_popup = 200;
    int m_gridShake = 120;
    int m_gridRepack = 300;
    int m_gridDelete = 300;
    int m_gridDrop = 0;
    int m_containerTransform = 300;
    int m_longPress = 500;
};
