#pragma once

// The QML modules of the application. Include it once, in the file with main(): the
// application's, the gallery's, and those of the benches and tests that build the whole
// application. They link the modules' libraries through tavrix_app_qml_modules
// (src/CMakeLists.txt), which lists the same plugins.

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_CoreSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_LogsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ResourcesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ScriptsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_HotKeysPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ThemeSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DeveloperPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
