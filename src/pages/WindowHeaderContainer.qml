import QtQuick
import Tavrix.Pages

// Puts the title strip over the top of the pages where the system draws no title bar of its
// own (macOS 11 or later) and the view is narrow; elsewhere the pages alone.
Item {
    id: root

    default property alias content: slot.data
    readonly property bool headerShown: WindowChrome.showsHeader(WindowChrome.majorVersion,
                                                                 HomeModel.mobile)

    Item {
        id: slot

        y: root.headerShown ? WindowChrome.headerHeight : 0
        width: parent.width
        height: parent.height - y
    }
    WindowHeader {
        objectName: "windowHeader"
        visible: root.headerShown
        width: parent.width
    }
}
