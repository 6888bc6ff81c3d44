// The script editor on a 5,000-line script, shown in a window: the time from a key press in
// the middle of the script to the next frame on screen, and from a scroll step to its frame.
// Prints the medians and the longest. Run it in the optimised build, under xvfb-run for real
// rendering.

#include "l10n/app_localizations.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Builds a window around an inline QML scene and measures it from inside the process, with no call
// to exec(): each wait runs the event loop itself. toFrame takes every sample after the opening by
// performing one action and waiting for the next swapped frame, and stats reduces each series for
// printing. The order matters: the first frame and a pause come before the samples, typing needs
// the caret placed and the focus set, and scrolling comes last, on the text typing has changed.
// The plugin imports link the statically built QML modules in.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ScriptsPlugin)

namespace {

struct Stats {
    double median = 0, max = 0;
};

// Sorts its own copy, so the caller's samples keep their order. With an even count the median is
// the upper of the two middle values: 120 keys give index 60, the 61st smallest. An empty series
// gives zeros.
Stats stats(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

// The header and the two closing lines take three of `lines`, so 5000 gives 4997 rule lines. arg
// replaces every %1 at once: row 7 has 'rule-7', 'r7' and weight 7.5.
QString longScript(int lines)
{
    QString text = QStringLiteral("const main = (config) => {\n");
    for (int i = 0; i < lines - 3; ++i)
        text += QStringLiteral("  config['rule-%1'] = /* %1 */ { name: 'r%1', weight: %1.5 };\n")
                    .arg(i);
    text += QStringLiteral("  return config;\n}\n");
    return text;
}

// Depth first over the visual children, starting with the item itself; the first match wins, and
// nullptr means no item has the name.
QQuickItem *find(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

// Milliseconds from `act` to the next frame swapped on screen.
template <typename Act> double toFrame(QQuickWindow &window, Act act)
{
    // A wait that reaches 2000 ms still returns its time, so a sample near that value means no
    // frame came.
    bool swapped = false;
    const auto connection =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    act();
    // Asks for a frame even if `act` changed nothing visible, as when a scroll has nowhere left to
    // go.
    window.requestUpdate();
    while (!swapped && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return ms;
}

// Keeps the event loop running for the whole time, so that delayed work finishes here and not
// inside the next sample.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The style has to be set before any QML that uses Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Tavrix.Widgets
        import Tavrix.Views.Scripts
        Item {
            EditorPage { objectName: "editor"; anchors.fill: parent }
            OverlayHost {}
        })",
                      QUrl(QStringLiteral("qrc:/bench.qml")));
    // Starts after setData, so the opening time covers creating the objects, generating and
    // setting the script, and showing the window.
    QElapsedTimer opening;
    opening.start();
    std::unique_ptr<QObject> root(component.createWithInitialProperties({}));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    // Null both when creation failed and when the root is not an item.
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(1280, 800);
    // Sets the visual parent only; `root` still owns the item.
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(1280, 800));
    QQuickItem *editorPage = find(item, QStringLiteral("editor"));
    // Set before show(), so that the first frame comes with the script already in place.
    editorPage->setProperty("text", longScript(5000));
    window.show();
    bool shown = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&shown] { shown = true; });
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double openMs = double(opening.nsecsElapsed()) / 1e6;
    settle(500);

    QQuickItem *edit = find(item, QStringLiteral("codeEdit"));
    edit->forceActiveFocus();
    // The caret in the middle of the script, then typing there.
    QMetaObject::invokeMethod(edit, "select", Q_ARG(int, edit->property("length").toInt() / 2),
                              Q_ARG(int, edit->property("length").toInt() / 2));
    settle(200);
    const int lengthBefore = edit->property("length").toInt();
    std::vector<double> keys;
    for (int i = 0; i < 120; ++i) {
        // Letters run through the alphabet by index, with a space at every tenth: 0 gives 'a', 8
        // gives 'i', 9 a space, 10 'k'.
        const QChar c = QLatin1Char(i % 10 == 9 ? ' ' : char('a' + i % 26));
        keys.push_back(toFrame(window, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier,
                            QString(c));
            QCoreApplication::sendEvent(&window, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier,
                              QString(c));
            QCoreApplication::sendEvent(&window, &release);
        }));
    }
    // Keys the editor dropped would make the timings look better than typing is.
    const int typed = edit->property("length").toInt() - lengthBefore;
    // `typed` is already taken, so the new lines do not count in it.
    std::vector<double> enters;
    enters.reserve(40);
    for (int i = 0; i < 40; ++i) {
        enters.push_back(toFrame(window, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(&window, &press);
        }));
    }

    // Scrolling: three lines at a time down through the script, then page jumps.
    QQuickItem *flick = edit->parentItem() ? edit->parentItem()->parentItem() : nullptr;
    std::vector<double> scrolls;
    std::vector<double> jumps;
    // A Flickable holds its children in a content item, hence the grandparent of the edit. Without
    // one both series stay empty and print as 0.00.
    if (flick) {
        const double lineHeight = 20;
        for (int i = 0; i < 200; ++i) {
            scrolls.push_back(toFrame(window, [&] {
                flick->setProperty("contentY",
                                   flick->property("contentY").toDouble() + 3 * lineHeight);
            }));
        }
        const double contentHeight = flick->property("contentHeight").toDouble();
        for (int i = 0; i < 50; ++i) {
            jumps.push_back(toFrame(window, [&] {
                // 37 and 50 share no factor, so the 50 jumps visit each fiftieth of the range
                // once, out of order: 0, 0.74, 0.48, 0.22, 0.96. Neighbouring jumps lie at least
                // 13 fiftieths apart. The 800 is the window's height.
                flick->setProperty("contentY", (contentHeight - 800) * ((i * 37) % 50) / 50.0);
            }));
        }
    }
    const Stats key = stats(keys), enter = stats(enters), scroll = stats(scrolls),
                jump = stats(jumps);
    std::printf("open 5,000 lines to first frame: %.1f ms\n", openMs);
    std::printf("keystroke to frame: median %.2f ms, longest %.2f ms (%zu keys, %d characters "
                "reached the text)\n",
                key.median, key.max, keys.size(), typed);
    std::printf("new line to frame: median %.2f ms, longest %.2f ms\n", enter.median, enter.max);
    std::printf("scroll 3 lines to frame: median %.2f ms, longest %.2f ms\n", scroll.median,
                scroll.max);
    std::printf("jump anywhere to frame: median %.2f ms, longest %.2f ms\n", jump.median, jump.max);
    return 0;
}
