import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// The style's busy ring, shown at once while running and gone at once when not. The style's
// own indicator fades the ring with an animator, which advances only with drawn frames: one
// started while the window is hidden never ends, and the interface thread ticks for it every
// frame interval until the window is shown again.
BusyIndicator {
    id: control

    contentItem: BusyIndicatorImpl {
        implicitWidth: control.Material.touchTarget
        implicitHeight: control.Material.touchTarget
        color: control.Material.accentColor
        running: control.running
        visible: control.running
    }
}
