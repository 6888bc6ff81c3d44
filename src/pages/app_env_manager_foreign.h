#pragma once

#include "manager/app_env_manager.h"
#include "state/state.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqml.h>

// The pre-release marker as the QML singleton `AppEnvManager`, over the process's state.
struct AppEnvManagerForeign {
    Q_GADGET
    QML_FOREIGN(AppEnvManager)
    QML_NAMED_ELEMENT(AppEnvManager)
    QML_SINGLETON

public:
    static AppEnvManager *create(QQmlEngine *engine, QJSEngine *js)
    {
        return new AppEnvManager(*GlobalState::create(engine, js), engine);
    }
};
