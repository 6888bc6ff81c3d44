#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlComponent>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One view the navigator shows above the pages: a dialog, a sheet, a pushed page or a popup.
// The navigator makes it and owns it; the overlay host builds its view from `component` or
// `source` with `properties` and removes the view once `closing` turns true.
class Route : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Routes are made by the Navigator")
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QQmlComponent *component READ component CONSTANT)
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(bool blur READ blur CONSTANT)
    Q_PROPERTY(bool scrollControlled READ scrollControlled CONSTANT)
    Q_PROPERTY(QPointF anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
    Q_PROPERTY(bool guarded READ guarded NOTIFY guardsChanged)

public:
    // How the view is presented. The sheet kinds double as the presentation a sheet's
    // content is built for.
    // A Container covers the navigator and draws its own motion (the container transform).
    enum Kind { Page, BottomSheet, SideSheet, Dialog, Popup, Root, Container };
    Q_ENUM(Kind)

    struct Options {
        double maxWidth = 0;
        bool blur = true;
        bool scrollControlled = false;
    };

    Route(Kind kind, QQmlComponent *component, QUrl source, QVariantMap properties, Options options,
          QObject *parent);

    Kind kind() const { return m_kind; }
    QQmlComponent *component() const { return m_component; }
    QUrl source() const { return m_source; }
    QVariantMap properties() const { return m_properties; }
    double maxWidth() const { return m_options.maxWidth; }
    bool blur() const { return m_options.blur; }
    bool scrollControlled() const { return m_options.scrollControlled; }
    QPointF anchor() const { return m_anchor; }
    void setAnchor(QPointF anchor);

    bool closing() const { return m_finished; }
    bool finished() const { return m_finished; }
    bool hasValue() const { return m_hasValue; }
    QVariant value() const { return m_value; }

    // Pop guards: while one is held, a pop attempt is refused and reported as popAttempted.
    void addGuard();
    void removeGuard();
    bool guarded() const { return m_guards > 0; }

    // The host's view exists: after the route closes it waits for release() before it goes.
    Q_INVOKABLE void hold();
    // The host's exit animation is over.
    Q_INVOKABLE void release();

signals:
    void anchorChanged();
    void closingChanged();
    void guardsChanged();
    // A pop was refused because a guard is held; the guard's owner decides what happens.
    void popAttempted();
    // The route closed, with the value it was closed with (`hasValue` false when dismissed).
    void done(const QVariant &value, bool hasValue);

private:
    friend class Navigator;
    void finish(const QVariant &value, bool hasValue);

    Kind m_kind;
    QPointer<QQmlComponent> m_component;
    QUrl m_source;
    QVariantMap m_properties;
    Options m_options;
    QPointF m_anchor;
    int m_guards = 0;
    bool m_held = false;
    bool m_finished = false;
    bool m_hasValue = false;
    QVariant m_value;
};

// Hears how one route ends, also when the route is destroyed without closing (dismissed):
// a coroutine awaits `ended` on this object, which it owns, and not on the route.
class RouteWaiter : public QObject {
    Q_OBJECT

public:
    explicit RouteWaiter(Route *route);

    bool hasValue() const { return m_hasValue; }
    QVariant value() const { return m_value; }

signals:
    void ended();

private:
    bool m_hasValue = false;
    QVariant m_value;
};
