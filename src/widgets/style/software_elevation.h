#pragma once

#include <QQmlAbstractUrlInterceptor>

class QQmlEngine;

// Qt Quick's software renderer cannot run shaders, and the Material style draws every raised
// control (buttons, switch handles, popups) through a shader effect that adds its shadow: in
// software those controls would not be drawn at all. Where Qt Quick draws in software, this
// hands the style a stand-in for that effect which draws the control as it is, without the
// shadow.
class SoftwareElevation : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl &url, DataType type) override;

    // Installs one stand-in into `engine` (which keeps a pointer to it) when the scene graph
    // draws in software; does nothing otherwise.
    static void installIfSoftware(QQmlEngine &engine);
};
