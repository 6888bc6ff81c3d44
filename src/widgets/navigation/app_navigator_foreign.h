#pragma once

#include "common/async/process_instance.h"
#include "common/desktop/app_navigator.h"

#include <QObject>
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
    // The slot of the process's navigator; a gadget takes no base class of another kind.
    struct Instance : ProcessInstance<AppNavigator> {
        using ProcessInstance<AppNavigator>::qmlInstance;
    };
};
