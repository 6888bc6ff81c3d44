#include "application.h"
#include "common/base/common_print.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "widgets/app_navigator_foreign.h"

#include <QApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

int main(int argc, char *argv[])
{
    // Every library's logging category goes to the application's log from the start.
    CommonPrint::installMessageHandler();
    QApplication qtApp(argc, argv);
    if (!Application::loadAppConfig())
        return 1;
    CommonPrint::log(QStringLiteral("[Init] asset configuration loaded"));
    QApplication::setApplicationName(Application::appName());
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    // Closing the window hides it; the application ends only through its exit.
    QApplication::setQuitOnLastWindowClosed(false);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Until the stored settings are read, texts follow the system's language.
    AppLocalizations::load(LocaleResolver::localeForSetting(std::nullopt));

    Application app;
    // A second instance starts nothing and touches nothing.
    if (!app.acquireInstanceLock())
        return 0;
    AppNavigatorForeign::setInstance(app.navigator());
    QObject::connect(&app, &Application::startFailed, &qtApp,
                     [](int code) { QCoreApplication::exit(code); });
    app.start();
    return QApplication::exec();
}
