import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Pages

// The application window: the window chrome around the login gate and everything behind it,
// the notices and the overlays.
ThemedApplicationWindow {
    id: root

    property string appName: "Tavrix"

    width: 1000
    height: 700
    minimumWidth: 380
    minimumHeight: 400
    visible: true
    title: appName

    onWidthChanged: HomeModel.setViewSize(width, height)
    onHeightChanged: HomeModel.setViewSize(width, height)
    Component.onCompleted: HomeModel.setViewSize(width, height)

    // The frame around the pages: the sidebar of a wide window (only while logged in), the
    // title strip of a narrow one, and the login gate with everything behind it.
    AppSidebarContainer {
        id: content

        anchors.fill: parent

        WindowHeaderContainer {
            anchors.fill: parent

            AuthGate {
                anchors.fill: parent
                focus: true
            }
        }
    }

    SnackBar {
        id: notice

        objectName: "notice"
    }
    // The short outcomes the panel's pages post.
    Connections {
        target: SnackMessenger

        function onPosted(text, durationMs) {
            notice.show(text, durationMs)
        }
    }
    Connections {
        target: GlobalState.messages

        function onShownChanged() {
            const text = GlobalState.messages.currentText
            if (text !== "")
                notice.show(text)
            else
                notice.close()
        }
    }

    OverlayHost {
        parent: root.contentItem.parent
        backdrop: content
    }
}
