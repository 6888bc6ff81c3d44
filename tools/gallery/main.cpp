// The component gallery. Interactive by default; with --out it shows one page, saves a
// screenshot of the window to a PNG and exits (run it under xvfb-run for real rendering).
#include "common/desktop/app_window.h"
#include "gallery_pages.h"
#include "gallery_world.h"
#include "l10n/app_localizations.h"
#include "pages/app_qml_modules.h"
#include "pages/window_chrome.h"
#include "widgets/style/software_elevation.h"
#include "widgets/style/theme.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

// The gallery's own module beside the application's (the panel's shop and tickets modules come
// with the login module, which hosts them).
Q_IMPORT_QML_PLUGIN(Tavrix_GalleryPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tavrix-gallery"));
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; a later
    // call has no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tavrix component gallery"));
    parser.addHelpOption();
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("Page to show."),
                                        QStringLiteral("name"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Save a screenshot to this PNG and exit."),
                                       QStringLiteral("file"));
    // The default is text, like every option value, and is turned into a number only where the
    // screenshot is scheduled. Without --out it is never read.
    const QCommandLineOption waitOption(
        QStringLiteral("wait"),
        QStringLiteral("With --out, milliseconds to wait before the screenshot (default 1200)."),
        QStringLiteral("ms"), QStringLiteral("1200"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("List the pages."));
    const QCommandLineOption darkOption(QStringLiteral("dark"), QStringLiteral("Dark theme."));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"), QStringLiteral("Open the page's overlay (dialog, sheet, menu)."));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"), QStringLiteral("Seed colour, #RRGGBB."), QStringLiteral("colour"));
    const QCommandLineOption variantOption(
        QStringLiteral("variant"), QStringLiteral("Scheme variant (tonalSpot, content, ...)."),
        QStringLiteral("name"));
    const QCommandLineOption pureBlackOption(QStringLiteral("pure-black"),
                                             QStringLiteral("Pure black dark theme."));
    const QCommandLineOption scaleOption(QStringLiteral("text-scale"),
                                         QStringLiteral("Text scale, 0.8 to 1.4."),
                                         QStringLiteral("factor"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QStringLiteral("Window width."),
                                         QStringLiteral("pixels"), QStringLiteral("1000"));
    const QCommandLineOption heightOption(QStringLiteral("height"),
                                          QStringLiteral("Window height."),
                                          QStringLiteral("pixels"), QStringLiteral("720"));
    const QCommandLineOption bareOption(
        QStringLiteral("bare"), QStringLiteral("Only the page: no controls, no page list."));
    const QCommandLineOption localeOption(QStringLiteral("locale"),
                                          QStringLiteral("Language: en, zh_CN or zh_TW."),
                                          QStringLiteral("name"), QStringLiteral("en"));
    parser.addOptions({pageOption, outOption, waitOption, listOption, darkOption, demoOption,
                       seedOption, variantOption, pureBlackOption, scaleOption, widthOption,
                       heightOption, localeOption, bareOption});
    // Prints the help or an error for an unknown option and ends the process itself, so the code
    // below sees only options that parsed.
    parser.process(app);

    // Ends before the world and the engine are made. The printed names are the ones --page
    // accepts.
    if (parser.isSet(listOption)) {
        for (const QString &name : GalleryPages::names())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    const QString page = parser.value(pageOption);
    // No --page is allowed and passes an empty initialPage to the window. An unknown name stops
    // here with 2, before any window appears.
    if (!page.isEmpty() && GalleryPages::url(page).isEmpty()) {
        std::fprintf(stderr, "unknown page: %s\n", qPrintable(page));
        return 2;
    }

    // "zh_CN" splits into "zh" and "CN"; "en" has one part, so its second field stays nullopt. The
    // strings are loaded before the world and the QML that may use them.
    const QStringList locale = parser.value(localeOption).split(QLatin1Char('_'));
    AppLocalizations::load(AppLocale{
        locale.value(0), {}, locale.size() > 1 ? std::optional(locale.value(1)) : std::nullopt});
    // The screens talk to a canned panel and show canned state.
    GalleryWorld world;
    // The options go straight to the theme, before the engine loads, so the first frame already
    // has them. The world's theme cell is not written: a later change of that cell applies the
    // cell's own settings instead.
    Theme *theme = Theme::instance();
    if (parser.isSet(darkOption))
        theme->setThemeMode(Theme::Mode::Dark);
    if (parser.isSet(seedOption))
        theme->setPrimaryColor(QColor(parser.value(seedOption)));
    if (parser.isSet(variantOption)) {
        // The position in variantNames() is cast to the enum below, so that list must keep the
        // order of Theme::Variant.
        const qsizetype index = Theme::variantNames().indexOf(parser.value(variantOption));
        if (index < 0) {
            std::fprintf(stderr, "unknown variant: %s\n", qPrintable(parser.value(variantOption)));
            return 2;
        }
        theme->setSchemeVariant(Theme::Variant(index));
    }
    // Set in both cases, so leaving the option out turns pure black off explicitly.
    theme->setPureBlack(parser.isSet(pureBlackOption));
    if (parser.isSet(scaleOption)) {
        theme->setTextScaleEnabled(true);
        theme->setTextScale(parser.value(scaleOption).toDouble());
    }

    // Declared after the world, so it is destroyed first and the QML goes while the canned
    // services are still registered.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    SoftwareElevation::installIfSoftware(engine);
    int warnings = 0;
    // Connected before load() so that warnings from loading the window count too. The total
    // matters only for the exit code of a --out run.
    QObject::connect(&engine, &QQmlEngine::warnings, &app,
                     [&warnings](const QList<QQmlError> &list) { warnings += int(list.size()); });
    // Must be set before load(), which applies them to the root object as it is created. Width and
    // height are converted here because option values are text.
    engine.setInitialProperties({{QStringLiteral("initialPage"), page},
                                 {QStringLiteral("demo"), parser.isSet(demoOption)},
                                 {QStringLiteral("bare"), parser.isSet(bareOption)},
                                 {QStringLiteral("width"), parser.value(widthOption).toInt()},
                                 {QStringLiteral("height"), parser.value(heightOption).toInt()}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Gallery/GalleryWindow.qml")));
    // load() returns nothing; a window that could not be created shows only as an empty list of
    // root objects.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;

    // The window chrome's lock acts on the gallery's window; closing it ends the gallery.
    AppWindow appWindow(window, nullptr);
    QObject::connect(&appWindow, &AppWindow::closeRequested, &app, &QGuiApplication::quit);
    // The type is looked up by its registered QML name. singletonInstance() creates the object if
    // no page has used it yet, so the chrome and the pages share one instance; if the lookup gives
    // none, the window is left without this link.
    const int chromeType = qmlTypeId("Tavrix.Pages", 1, 0, "WindowChrome");
    if (auto *chrome = engine.singletonInstance<WindowChrome *>(chromeType))
        chrome->setWindow(&appWindow);

    if (parser.isSet(outOption)) {
        // Captured by value below, since this block has ended by the time the timer fires. The
        // window pointer and the warning count can be shared, because main() is still inside
        // exec() then.
        const QString out = parser.value(outOption);
        // The default is long enough for entrance animations and the first frames to finish;
        // a page that fills itself over many frames (a grid of thousands of cards, in the
        // sanitised build) needs longer.
        const int waitMs = std::max(0, parser.value(waitOption).toInt());
        // Fires only once exec() runs, which also lets app.exit() take effect. A wait that is
        // negative or not a number becomes 0 and fires on an early pass of the event loop.
        QTimer::singleShot(waitMs, &app, [&app, window, out, &warnings] {
            const QImage image = window->grabWindow();
            const bool saved = !image.isNull() && image.save(out);
            if (!saved)
                std::fprintf(stderr, "could not save %s\n", qPrintable(out));
            // A failed save gives 1 whatever the warnings; a saved picture gives 3 if QML warned
            // and 0 if not. Two warnings with a saved file therefore end in 3, so a script can
            // tell the cases apart and still has the picture.
            app.exit(saved ? (warnings > 0 ? 3 : 0) : 1);
        });
    }
    // Returns the code given to app.exit() for a screenshot, or 0 after quit() when the window is
    // closed.
    return QGuiApplication::exec();
}
