#include "widgets/style/software_elevation.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

QUrl SoftwareElevation::intercept(const QUrl &url, DataType type)
{
    if (type == QmlFile &&
        url.path().endsWith(QLatin1String("/QtQuick/Controls/Material/impl/ElevationEffect.qml")))
        return QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Widgets/FlatElevationEffect.qml"));
    return url;
}

void SoftwareElevation::installIfSoftware(QQmlEngine &engine)
{
    // Chosen in code (which names the backend), or by the user through Qt's environment
    // variable.
    const QLatin1String software("software");
    const bool drawsInSoftware = QQuickWindow::sceneGraphBackend() == software ||
                                 qEnvironmentVariable("QT_QUICK_BACKEND") == software ||
                                 QQuickWindow::graphicsApi() == QSGRendererInterface::Software;
    if (!drawsInSoftware)
        return;
    // One per process: the engines that use it live until the end.
    static SoftwareElevation interceptor;
    engine.addUrlInterceptor(&interceptor);
}
