#pragma once

#include "controller/app_controller_bridge.h"

#include <QObject>
#include <QtQml/qqml.h>

// The controller's face for the screens as the QML singleton `AppController`.
struct AppControllerForeign {
    Q_GADGET
    QML_FOREIGN(AppControllerBridge)
    QML_NAMED_ELEMENT(AppController)
    QML_SINGLETON

public:
    static AppControllerBridge *create(QQmlEngine *engine, QJSEngine *js)
    {
        return AppControllerBridge::create(engine, js);
    }
};
