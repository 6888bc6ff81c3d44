import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// The barrier: dims the page and turns a tap into a pop attempt.
Rectangle {
    id: barrier

    // The frame that made it.
    required property RouteFrameBase frame

    objectName: "barrier"
    z: -2
    anchors.fill: parent
    color: "black"
    opacity: barrier.frame.isDialog ? 0.38 * barrier.frame.progress
             : barrier.frame.isSide
               ? OverlayLayout.sideSheetBarrierOpacity(barrier.frame.progress)
             : barrier.frame.isBottom ? 0.54 * barrier.frame.progress
             : 0

    MouseArea {
        anchors.fill: parent
        // A reader closes the sheet through the barrier's semantics beside it.
        Accessible.ignored: true
        Accessible.role: Accessible.Button
        Accessible.name: AppLocalizations.close
        acceptedButtons: Qt.AllButtons
        // What lies below is not hovered while the barrier is up.
        hoverEnabled: true
        onClicked: if (!barrier.frame.closing)
                       barrier.frame.navigator.maybePop(barrier.frame.route)
        onWheel: wheel => wheel.accepted = true
    }
}
