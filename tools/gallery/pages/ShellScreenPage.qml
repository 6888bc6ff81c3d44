import QtQuick
import Tavrix.Pages

// The navigation shell as a logged-in user sees it on macOS 14: the sidebar with the rail and
// the lock button beside the pages on a wide window; the title strip over the pages and the
// bottom bar under them on a narrow one.
AppSidebarContainer {
    onWidthChanged: HomeModel.setViewSize(width, height)
    Component.onCompleted: {
        WindowChrome.majorVersion = 14
        AuthGateState.loginSucceeded()
        HomeModel.setViewSize(width, height)
    }

    WindowHeaderContainer {
        anchors.fill: parent

        HomePage {
            anchors.fill: parent
        }
    }
}
