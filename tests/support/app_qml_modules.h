#pragma once

// The QML modules of the application, imported as main() imports them, for the programs of
// the tests that build the whole application: include it once, in the file with main().
// They link the libraries of tavrix_app_qml_modules (tests/e2e/CMakeLists.txt).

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
