#include "app/application.h"
#include "common/config/app_config.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/accessibility_walk.h"
#include "support/qml_warning_guard.h"
#include "support/screen_harness.h"
#include "widgets/navigation/snack_messenger.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

namespace {

// The window as the application loads it, over a global state of the test's own.
struct LoadedWindow {
    GlobalState state;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;

    LoadedWindow()
    {
        GlobalState::setProcessInstance(&state);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
        if (!engine->rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        if (window) {
            window->resize(1000, 700);
            window->show();
        }
    }
    ~LoadedWindow()
    {
        engine.reset();
        GlobalState::setProcessInstance(nullptr);
    }

    // The notice cards on screen, the one leaving under a newer one included.
    QList<QQuickItem *> noticeCards() const
    {
        QList<QQuickItem *> out;
        collect(window->contentItem(), out);
        return out;
    }
    // The card of the notice the queue shows now, or null.
    QQuickItem *currentCard() const
    {
        const QString id = state.messages()->currentId();
        for (QQuickItem *card : noticeCards()) {
            if (!id.isEmpty() && card->property("noticeId").toString() == id)
                return card;
        }
        return nullptr;
    }
    // The texts drawn one after another until no notice is left, sampled as often as this
    // thread gets to look, each run of one text once.
    QStringList shownTextsUntilGone(int boundMs) const
    {
        QStringList drawn;
        QElapsedTimer clock;
        clock.start();
        while (!noticeCards().isEmpty() && clock.elapsed() < boundMs) {
            const QString text = shownText();
            if (!text.isEmpty() && (drawn.isEmpty() || drawn.last() != text))
                drawn << text;
            QTest::qWait(20);
        }
        return noticeCards().isEmpty() ? drawn : QStringList{QStringLiteral("still shown")};
    }

    // The text a user reads at the top of the window: the fully shown card's, else "".
    QString shownText() const
    {
        QQuickItem *card = currentCard();
        return card && card->isVisible() ? card->property("text").toString() : QString();
    }

    // The opacity the card is drawn with (it fades in and out inside its switcher).
    static qreal drawnOpacity(const QQuickItem *item)
    {
        qreal opacity = 1;
        for (; item; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }

private:
    static void collect(QQuickItem *item, QList<QQuickItem *> &out)
    {
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == QLatin1String("noticeCard"))
            out << item;
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collect(child, out);
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY(Application::loadAppConfig());
    }

    void loadsWithoutWarningsAndShowsAppName()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(engine);
        engine.setInitialProperties({{QStringLiteral("appName"), Application::appName()}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Tavrix"));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }

    // The name comes from the loaded asset configuration, whatever the asset file holds.
    void windowTitleIsTheConfiguredName_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("title");
        QTest::newRow("configured") << true << QStringLiteral("Brandname");
        QTest::newRow("nothing loaded") << false << QStringLiteral("App");
    }

    void windowTitleIsTheConfiguredName()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, title);
        const std::optional<AppConfig> shipped = AppConfig::instance();
        const auto restore = qScopeGuard([shipped] { AppConfig::setInstance(shipped); });
        std::optional<AppConfig> config;
        if (loaded) {
            config = shipped;
            config->appName = title;
        }
        AppConfig::setInstance(config);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setInitialProperties({{QStringLiteral("appName"), Application::appName()}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), title);
    }

    // One notice: at the top centre of the window (12 from the sides, 64 from the top, at
    // most 500 wide) for 4 s, then gone.
    void noticeShowsAtTheTopForFourSeconds()
    {
        LoadedWindow loaded;
        QVERIFY(loaded.window);
        QVERIFY(QTest::qWaitForWindowExposed(loaded.window));
        QElapsedTimer clock;
        clock.start();
        loaded.state.showNotifier(QStringLiteral("Profile updated"));
        QTRY_COMPARE(loaded.shownText(), QStringLiteral("Profile updated"));
        QQuickItem *card = loaded.currentCard();
        QTRY_COMPARE(LoadedWindow::drawnOpacity(card), 1.0);
        const QRectF box = card->mapRectToScene(card->boundingRect());
        QCOMPARE(box.top(), 64.0);
        QCOMPARE(box.width(), 500.0);
        QCOMPARE(box.center().x(), 500.0);
        // In a narrow window the card keeps 12 from each side.
        loaded.window->resize(400, 700);
        QTRY_COMPARE(card->mapRectToScene(card->boundingRect()).left(), 12.0);
        QCOMPARE(card->width(), 376.0);

        // It stays as it is until it leaves, and not before its time.
        const QStringList drawn = loaded.shownTextsUntilGone(30000);
        QVERIFY2(drawn.isEmpty() || drawn == QStringList{QStringLiteral("Profile updated")},
                 qPrintable(drawn.join(u'|')));
        QVERIFY2(clock.elapsed() >= 3900, qPrintable(QString::number(clock.elapsed())));
    }

    // Three notices at once join 1 s apart and each leaves 4 s after it came: the screen shows
    // A, then B, then C until C leaves, and C is not shown over again when A and B leave.
    void queuedNoticesFollowTheQueue()
    {
        LoadedWindow loaded;
        QVERIFY(loaded.window);
        QVERIFY(QTest::qWaitForWindowExposed(loaded.window));
        QElapsedTimer clock;
        clock.start();
        for (const char *text : {"A", "B", "C"})
            loaded.state.showNotifier(QString::fromLatin1(text));
        // What is drawn, in order, however late this thread gets to look: A, B and C, each
        // once. Once C is shown it is the same card, fully shown and alone, while A and B
        // leave behind it (at 4 and 5 s).
        QStringList drawn;
        QPointer<QQuickItem> shownC;
        bool cShownWhole = false;
        bool cChanged = false;
        while (!loaded.noticeCards().isEmpty() || drawn.isEmpty()) {
            QVERIFY2(clock.elapsed() < 30000, qPrintable(drawn.join(u'|')));
            const QString text = loaded.shownText();
            if (!text.isEmpty() && (drawn.isEmpty() || drawn.last() != text))
                drawn << text;
            // While C is the only notice left in the queue it may leave itself.
            const bool othersQueued = loaded.state.messages()->shownMessages().size() > 1;
            if (text == QLatin1String("C") && othersQueued) {
                QQuickItem *card = loaded.currentCard();
                const bool whole = qFuzzyCompare(LoadedWindow::drawnOpacity(card), 1.0) &&
                                   loaded.noticeCards().size() == 1;
                if (!cShownWhole && whole) {
                    shownC = card;
                    cShownWhole = true;
                } else if (cShownWhole && (!shownC || card != shownC.data() || !whole))
                    cChanged = true;
            }
            QTest::qWait(20);
        }
        QCOMPARE(drawn,
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        QVERIFY(cShownWhole);
        QVERIFY(!cChanged);
        QVERIFY2(clock.elapsed() >= 5900, qPrintable(QString::number(clock.elapsed())));
    }

    // A message the panel's pages post (a refusal) is read out as it shows at the bottom.
    void snackMessageIsRead()
    {
        QAccessible::setActive(true);
        LoadedWindow loaded;
        QVERIFY(loaded.window);
        QVERIFY(QTest::qWaitForWindowExposed(loaded.window));
        const QString refusal = QStringLiteral("优惠券无效");
        SnackMessenger::instance()->show(refusal);
        const auto readAs = [&loaded, &refusal] {
            for (const AccessibleNode &node : accessibleTree(loaded.window)) {
                if (node.name == refusal)
                    return node.role;
            }
            return QAccessible::NoRole;
        };
        QTRY_COMPARE(readAs(), QAccessible::AlertMessage);
    }

    // A notice with an action shows its button; a press takes the notice away at once and
    // runs the action once. A label without an action shows no button.
    void noticeActionButtonRunsTheAction()
    {
        LoadedWindow loaded;
        QVERIFY(loaded.window);
        QVERIFY(QTest::qWaitForWindowExposed(loaded.window));
        loaded.state.showNotifier(QStringLiteral("No action"), QStringLiteral("Label"));
        QTRY_COMPARE(loaded.shownText(), QStringLiteral("No action"));
        QQuickItem *button =
            ScreenHarness::findIn(loaded.currentCard(), QStringLiteral("noticeAction"), true);
        QVERIFY(!button);

        int ran = 0;
        loaded.state.showNotifier(QStringLiteral("Restart to apply"), QStringLiteral("Restart"),
                                  [&ran] { ++ran; });
        QTRY_COMPARE(loaded.shownText(), QStringLiteral("Restart to apply"));
        button = ScreenHarness::findIn(loaded.currentCard(), QStringLiteral("noticeAction"), true);
        QVERIFY(button);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Restart"));
        QTRY_COMPARE(LoadedWindow::drawnOpacity(loaded.currentCard()), 1.0);
        const QPointF centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(loaded.window, Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(ran, 1);
        QTRY_COMPARE(loaded.state.messages()->currentText(), QStringLiteral("No action"));
        QTRY_COMPARE(loaded.noticeCards().size(), 1);
        QCOMPARE(ran, 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
