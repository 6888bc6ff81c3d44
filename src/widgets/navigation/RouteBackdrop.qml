import QtQuick
import Tavrix.Widgets

// The page below, blurred, for dialogs and the side sheets that ask for it. The software
// renderer has no shaders to blur with: there the barrier alone dims the page, and the blur
// is never made.
Loader {
    id: blur

    // The frame that made it.
    required property RouteFrameBase frame
    readonly property bool wanted: blur.frame.backdrop !== null && blur.frame.blur
                                   && !blur.frame.overModal
                                   && GraphicsInfo.api !== GraphicsInfo.Software
    // The frame covers the window from its origin; re-read when the window resizes.
    readonly property point at: wanted && blur.frame.width > 0 && blur.frame.height > 0
                                ? blur.frame.backdrop.mapToItem(null, 0, 0)
                                : Qt.point(0, 0)

    objectName: "backdropBlur"
    z: -3
    active: wanted
    visible: wanted
    x: at.x
    y: at.y
    width: wanted ? blur.frame.backdrop.width : 0
    height: wanted ? blur.frame.backdrop.height : 0
    opacity: blur.frame.progress
    // By address, not as a type: naming the type here would load the graphical effects
    // with this file, and with them the shader compiler (megabytes of tables)
    // everywhere.
    source: wanted ? Qt.resolvedUrl("blur/RouteBackdropBlur.qml") : ""

    Binding {
        target: blur.item
        property: "backdrop"
        value: blur.frame.backdrop
        when: blur.item !== null
    }
}
