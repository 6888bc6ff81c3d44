#include "application.h"
#include "common/base/common_print.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"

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
    QApplication::setApplicationName(Application::appName());
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Until the stored settings are read, texts follow the system's language.
    AppLocalizations::load(LocaleResolver::localeForSetting(std::nullopt));

    Application app;
    if (!app.start())
        return 1;
    return QApplication::exec();
}
