/*
 * Evaluates the interface's easing curves and derives card and drag effects from them, through one
 * instance shared by C++ and QML.
 */
#include "widgets/style/motion.h"

#include <QEasingCurve>
#include <QJSEngine>
#include <QPointF>

#include <algorithm>

Motion::Motion(QObject *parent)
    : QObject(parent)
{
}

Motion *Motion::instance()
{
    static Motion *motion = new Motion(nullptr);
    return motion;
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    Motion *motion = instance();
    // Keeps the QML engine from deleting an instance that C++ callers still hold.
    QJSEngine::setObjectOwnership(motion, QJSEngine::CppOwnership);
    return motion;
}

qreal Motion::transform(const QVariantList &curve, qreal t)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    // Each segment takes six numbers, so twelve give two segments and an incomplete tail is
    // ignored.
    for (qsizetype i = 0; i + 5 < curve.size(); i += 6) {
        easing.addCubicBezierSegment(QPointF(curve[i].toReal(), curve[i + 1].toReal()),
                                     QPointF(curve[i + 2].toReal(), curve[i + 3].toReal()),
                                     QPointF(curve[i + 4].toReal(), curve[i + 5].toReal()));
    }
    return easing.valueForProgress(std::clamp(t, 0.0, 1.0));
}

qreal Motion::fadeScaleEnterOpacity(qreal eased)
{
    // An eased value of 0.15 gives opacity 0.5.
    return std::clamp(eased / 0.3, 0.0, 1.0);
}

qreal Motion::fadeScaleEnterScale(qreal eased)
{
    return 0.7 + 0.3 * transform(decelerate(), eased);
}

qreal Motion::dragScale(qreal progress)
{
    // Halfway, the symmetric curve gives 0.5, so the scale is 1.01.
    return 1.0 + 0.02 * transform(easeInOut(), progress);
}
