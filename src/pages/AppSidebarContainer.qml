import QtQuick
import Tavrix.Pages

// The desktop frame around the pages: in a wide view and once logged in to the panel, the
// sidebar beside them; before the login, and in a narrow view, the pages alone.
Item {
    id: root

    default property alias content: slot.data
    readonly property bool sidebarShown: WindowChrome.showsSidebar(HomeModel.mobile,
                                                                   AuthGateState.authenticated)

    AppSidebar {
        id: sidebar

        objectName: "appSidebar"
        visible: root.sidebarShown
        height: parent.height
    }
    Item {
        id: slot

        x: sidebar.visible ? sidebar.width : 0
        width: parent.width - x
        height: parent.height
        clip: true
    }
}
