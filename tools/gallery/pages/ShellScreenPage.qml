import QtQuick
import QtQuick.Layouts
import Tavrix.Pages

// The navigation shell as a logged-in user sees it: the rail beside the pages on a wide
// window, the bottom bar under them on a narrow one.
RowLayout {
    spacing: 0

    onWidthChanged: HomeModel.setViewSize(width, height)
    Component.onCompleted: HomeModel.setViewSize(width, height)

    NavigationRail {
        Layout.fillHeight: true
        visible: !HomeModel.mobile
    }
    HomePage {
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
