// What the software scene graph draws (the renderer chosen on machines without a graphics
// processor): raised Material controls, whose style draws them through a shader effect, and
// disabled content, which the other renderers grey out with a shader; the hover of a control,
// which the style adds to the scene once the pointer comes; and what it leaves out: the blur
// behind dialogs, whose effects would set up OpenGL.
#include "support/qml_item_view.h"
#include "widgets/navigation/navigator.h"
#include "widgets/style/software_elevation.h"

#include <QFile>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

namespace {
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}
} // namespace

class TestSoftwareRendering : public QObject {
    Q_OBJECT

    // The view's drawing, with the elevation stand-in installed as the application does.
    static QImage draw(const QByteArray &qml)
    {
        auto view = std::make_unique<QQuickView>();
        SoftwareElevation::installIfSoftware(*view->engine());
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(*view->engine());
        QQmlComponent component(view->engine());
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
            "import Tavrix.Widgets\n" +
                qml,
            QUrl(QStringLiteral("qrc:/test.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return {};
        }
        view->setContent(QUrl(), nullptr, item);
        view->resize(200, 100);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()) || !guard.messages().isEmpty()) {
            qWarning() << guard.messages();
            return {};
        }
        return view->grabWindow();
    }

private slots:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    // A raised button and a switch's handle are drawn (flat: their shadow needs a shader).
    void raisedControlsAreDrawn()
    {
        const QImage image = draw(R"(
            Rectangle {
                color: 'white'
                Button {
                    x: 10; y: 10; width: 120; height: 48
                    Material.background: '#ff0000'
                }
                Switch {
                    x: 140; y: 10
                    checked: true
                    Material.accent: '#0000ff'
                }
            })");
        QVERIFY(!image.isNull());
        QVERIFY2(near(image.pixelColor(30, 34), QColor("#ff0000")),
                 qPrintable(image.pixelColor(30, 34).name()));
        // The checked handle sits at the switch's end, in the accent colour.
        bool handle = false;
        for (int x = 140; x < 200 && !handle; ++x)
            handle = near(image.pixelColor(x, 34), QColor("#0000ff"));
        QVERIFY(handle);
    }

    // Disabled content stays drawn, faded instead of greyed.
    void disabledContentIsFaded()
    {
        const QImage image = draw(R"(
            Rectangle {
                color: 'white'
                DisabledMask {
                    width: 100; height: 50
                    disabled: true
                    Rectangle { width: 100; height: 50; color: '#000000' }
                }
            })");
        QVERIFY(!image.isNull());
        const QColor faded = image.pixelColor(50, 25);
        QVERIFY2(faded.red() > 60 && faded.red() < 255 && faded.red() == faded.blue(),
                 qPrintable(faded.name()));
    }

    // The hover of a control the pointer comes to is drawn on the control, not in the window's
    // corner, in an application window as the application shows it.
    void hoverIsDrawnOnTheControl()
    {
        QQmlEngine engine;
        SoftwareElevation::installIfSoftware(engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            import Tavrix.Widgets
            ThemedApplicationWindow {
                width: 300; height: 200
                color: "white"
                Button {
                    x: 150; y: 100; width: 100; height: 48
                    flat: true
                    hoverEnabled: true
                    text: "Submit"
                }
            })",
                          QUrl(QStringLiteral("qrc:/test.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The style's hover darkens the white under it.
        const auto hovered = [](QColor color) { return color.lightness() < 245; };
        QVERIFY(!hovered(window->grabWindow().pixelColor(156, 112)));

        QTest::mouseMove(window.get(), QPoint(200, 124));
        QTRY_VERIFY(hovered(window->grabWindow().pixelColor(156, 112)));
        const QImage drawn = window->grabWindow();
        QVERIFY2(!hovered(drawn.pixelColor(10, 4)), qPrintable(drawn.pixelColor(10, 4).name()));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join(u'\n')));
    }

    // A dialog that asks for the page below to be blurred only dims it here: no blur is made,
    // and so no OpenGL is set up for it, nor are the graphical effects (and the shader compiler
    // they bring along) loaded at all.
    void dialogsMakeNoBlur()
    {
        auto view = std::make_unique<QQuickView>();
        SoftwareElevation::installIfSoftware(*view->engine());
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(*view->engine());
        QQmlComponent component(view->engine());
        component.setData(R"(
            import QtQuick
            import Tavrix.Widgets
            Item {
                width: 300; height: 200
                property Component dialog: MessageDialog { message: "Clear?" }
                Rectangle { id: page; anchors.fill: parent; color: "white" }
                OverlayHost { backdrop: page }
            })",
                          QUrl(QStringLiteral("qrc:/test.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        view->setContent(QUrl(), nullptr, root);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));

        Route *route = Navigator::instance()->showDialog(
            root->property("dialog").value<QQmlComponent *>(), {});
        QVERIFY(route && route->blur());
        QQuickItem *blur = nullptr;
        QTRY_VERIFY((blur = root->findChild<QQuickItem *>(QStringLiteral("backdropBlur"))));
        QTRY_VERIFY(root->findChild<QQuickItem *>(QStringLiteral("messageText")));
        QVERIFY(!blur->property("active").toBool());
        QVERIFY(!blur->property("item").value<QObject *>());
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (maps.open(QIODevice::ReadOnly))
            QVERIFY(!maps.readAll().contains("libQt6ShaderTools"));
        Navigator::instance()->dismiss(route);
        QTRY_COMPARE(Navigator::instance()->depth(), 0);
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join(u'\n')));
    }
};

QTEST_MAIN(TestSoftwareRendering)
#include "tst_software_rendering.moc"
