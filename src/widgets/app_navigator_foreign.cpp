/*
 * Gives a QML engine the instance set beforehand if it still exists, else a new navigator made for
 * that engine.
 */
#include "widgets/app_navigator_foreign.h"

#include <QJSEngine>
#include <QQmlEngine>

void AppNavigatorForeign::setInstance(AppNavigator *navigator)
{
    s_instance = navigator;
}

AppNavigator *AppNavigatorForeign::create(QQmlEngine *engine, QJSEngine *)
{
    AppNavigator *navigator = s_instance ? s_instance.data() : new AppNavigator(engine);
    // C++ ownership keeps the engine from deleting a navigator that the application owns.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}
