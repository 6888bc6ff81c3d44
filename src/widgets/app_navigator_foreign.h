#pragma once

#include "common/desktop/app_navigator.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// Makes the process's AppNavigator the QML singleton `AppNavigator`. The application sets its
// navigator before it loads QML; an engine without one (the gallery, component tests) gets a
// navigator of its own that lives as long as the engine.
struct AppNavigatorForeign {
    Q_GADGET
    QML_FOREIGN(AppNavigator)
    QML_NAMED_ELEMENT(AppNavigator)
    QML_SINGLETON

public:
    static void setInstance(AppNavigator *navigator);
    static AppNavigator *create(QQmlEngine *engine, QJSEngine *);

private:
    static inline QPointer<AppNavigator> s_instance;
};
