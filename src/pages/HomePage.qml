import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Pages
import Tavrix.Views.Proxies

// The navigation shell: the page strip, with the bottom bar under it in the mobile layout
// (the rail of a wide window belongs to the window).
Rectangle {
    color: Theme.colors.surface

    // The proxies page opens from the dashboard: its types load in the background once the
    // home is up.
    ProxiesPreload {}

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageStrip {
            objectName: "pageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        GoogleBottomNavBar {
            objectName: "bottomBar"
            Layout.fillWidth: true
            visible: HomeModel.mobile
            navigationItems: HomeModel.barItems
            currentIndex: HomeModel.currentIndex
            onTapped: index => HomeModel.toPageAt(index)
        }
    }
}
