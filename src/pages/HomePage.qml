import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Pages

// The navigation shell: the page strip, with the bottom bar under it in the mobile layout
// (the rail of a wide window belongs to the window).
Rectangle {
    color: Theme.colors.surface

    // The proxies page, opened from the dashboard, is the slowest page to open the first time,
    // most of it loading its types (and its sheets'): they load in the background once the
    // home has been up a moment, and stay loaded, so opening it only makes its objects. The
    // faces of its cards' delay line, which the dashboard does not draw in, open then too:
    // the delay's text and the test glyph (as ProxyCard sets them).
    Timer {
        interval: 2000
        running: true
        onTriggered: {
            PageComponents.preload(Navigator.pageUrl("ProxiesView"))
            FontPreload.prepare(Theme.textTheme.labelSmall, "0123456789 ms Timeout")
            FontPreload.prepare(Qt.font({ family: Theme.iconFontFamily, pixelSize: Theme.measure.labelSmallHeight }),
                                "bolt")
        }
    }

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
