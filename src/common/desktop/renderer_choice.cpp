#include "common/desktop/renderer_choice.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

RendererChoice::Renderer RendererChoice::choose(const Inputs &inputs)
{
    if (inputs.backendChosen || inputs.graphicsDevice)
        return Renderer::Default;
    return Renderer::Software;
}

bool RendererChoice::hasGraphicsDevice(const QString &devRoot)
{
    // Device nodes are "system" entries to QDir.
    constexpr QDir::Filters kAny = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    const QDir dev(devRoot);
    const QDir dri(dev.filePath(QStringLiteral("dri")));
    if (!dri.entryList({QStringLiteral("card*"), QStringLiteral("renderD*")}, kAny).isEmpty())
        return true;
    return !dev.entryList({QStringLiteral("nvidia*"), QStringLiteral("dxg"),
                           QStringLiteral("mali*"), QStringLiteral("kgsl-3d*"),
                           QStringLiteral("galcore")},
                          kAny)
                .isEmpty();
}

RendererChoice::Renderer RendererChoice::applyForThisMachine()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Elsewhere Qt Quick draws through the system's own graphics API (Direct3D, Metal),
    // which has its own answer for a machine without a graphics processor.
    const Renderer renderer =
        choose({.graphicsDevice = hasGraphicsDevice(),
                .backendChosen = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
                                 qEnvironmentVariableIsSet("QSG_RHI_BACKEND")});
#else
    const Renderer renderer = Renderer::Default;
#endif
    if (renderer == Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return renderer;
}
