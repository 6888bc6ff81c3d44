import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Pages

// The desktop sidebar: the navigation rail (scrolling without a bar when it is taller than the
// window), the window-lock button under it, and a vertical loading bar along its right edge
// while an operation runs.
Rectangle {
    id: root

    implicitWidth: rail.implicitWidth
    // Stands for the system's translucent sidebar material, which this platform lacks.
    color: Theme.colors.surfaceContainer

    Item {
        id: topBand

        width: parent.width
        height: 32
    }
    Flickable {
        id: scroller

        anchors.top: topBand.bottom
        anchors.bottom: lockBand.top
        width: parent.width
        contentHeight: rail.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        NavigationRail {
            id: rail

            objectName: "navigationRail"
            width: scroller.width
            height: implicitHeight
        }
    }
    Column {
        id: lockBand

        anchors.bottom: parent.bottom
        width: parent.width
        topPadding: 16
        bottomPadding: 16

        WindowLockButton {
            objectName: "windowLockButton"
            visible: WindowChrome.hasWindow
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
    ProgressBar {
        objectName: "sidebarLoading"
        visible: WindowChrome.loading && !HomeModel.mobile
        indeterminate: true
        x: root.width
        width: root.height
        height: 4
        rotation: 90
        transformOrigin: Item.TopLeft
    }
}
