/*
 * Both calls go through the one Instance slot, and the factory handed to it makes a navigator
 * parented to the engine.
 */
#include "widgets/navigation/app_navigator_foreign.h"

#include <QJSEngine>
#include <QQmlEngine>

void AppNavigatorForeign::setInstance(AppNavigator *navigator)
{
    Instance::setProcessInstance(navigator);
}

AppNavigator *AppNavigatorForeign::create(QQmlEngine *engine, QJSEngine *)
{
    return Instance::qmlInstance(engine,
                                 [](QQmlEngine *parent) { return new AppNavigator(parent); });
}
