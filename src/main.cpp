#include "application.h"
#include "common/base/common_print.h"
#include "common/config/remote_config.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "pages/root_screens.h"
#include "providers/app_state_cells.h"
#include "providers/config_cells.h"
#include "providers/view_state.h"

#include <QApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

namespace {
// The state cells and the objects behind the root screens.
struct Screens {
    explicit Screens(GlobalState &state)
        : app(state)
        , config(state)
        , view(state, app, config, [] { return RemoteConfig::instance().ticketsEnabled; })
        , root(state, app, config, view)
    {
    }
    AppStateCells app;
    ConfigCells config;
    ViewState view;
    RootScreens root;
};
} // namespace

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

    // Outlives the application, so the interface goes before what it shows.
    std::unique_ptr<Screens> screens;
    Application app;
    screens = std::make_unique<Screens>(*app.globalState());
    if (!app.start())
        return 1;
    return QApplication::exec();
}
