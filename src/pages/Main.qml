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

    // Every page frame's busy line follows the application's loading state.
    Binding {
        target: Navigator
        property: "loading"
        value: WindowChrome.loading
    }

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

    // A pre-release build says so in the top end corner.
    Item {
        objectName: "preReleaseBanner"
        visible: AppEnvManager.showBanner
        anchors.top: parent.top
        anchors.right: parent.right
        width: 56
        height: 56
        clip: true
        z: 1

        Rectangle {
            x: 8
            y: 10
            width: 80
            height: 16
            rotation: 45
            color: Theme.colors.error

            Text {
                anchors.centerIn: parent
                text: AppEnvManager.bannerText
                color: "white"
                font.pixelSize: AppEnvManager.fontSize
                font.weight: AppEnvManager.fontWeight
                lineHeight: 1.0
            }
        }
    }

    // The short outcomes the panel's pages post, at the bottom of the window.
    SnackBar {
        id: snackBar

        objectName: "snackBar"
    }
    Connections {
        target: SnackMessenger

        function onPosted(text, durationMs) {
            snackBar.show(text, durationMs)
        }
    }

    OverlayHost {
        parent: root.contentItem.parent
        backdrop: content
    }
    // Above the pages and the dialogs.
    NoticeHost {
        objectName: "notice"
        parent: root.contentItem.parent
        anchors.fill: parent
        z: 1001
    }
}
