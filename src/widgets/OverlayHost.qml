import QtQuick
import Tavrix.Widgets

// Shows the navigator's routes above the window's pages: dialogs, sheets, side sheets,
// pushed pages and popup menus, each in a RouteFrame. Escape (and the platform's back key)
// is the back action. Put it last in the window so it lies over everything; `backdrop` is
// the page content that blurred routes blur.
Item {
    id: root

    property Navigator navigator: Navigator
    property Item backdrop: null
    // Loaded with the first message, not with the window.
    property Component _messageDialog: null

    anchors.fill: parent
    z: 1000

    Binding {
        target: root.navigator
        property: "viewWidth"
        value: root.width
        when: root.width > 0
    }

    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.WindowShortcut
        onActivated: root.navigator.back()
    }

    Connections {
        target: root.navigator

        function onRoutePushed(route) {
            const frame = frameComponent.createObject(root, {
                route: route,
                navigator: root.navigator,
                backdrop: root.backdrop,
                returnFocus: root.Window.activeFocusItem
            })
            if (!frame)
                root.navigator.dismiss(route)
        }
    }

    // Message dialogs that code below the interface asks for.
    Connections {
        target: AppNavigator

        function onMessageRequested(requestId, message, title, confirmText) {
            const properties = { message: message }
            if (title !== "")
                properties.title = title
            if (confirmText !== "")
                properties.confirmText = confirmText
            if (!root._messageDialog)
                root._messageDialog = Qt.createComponent("MessageDialog.qml")
            const route = root.navigator.showDialog(root._messageDialog, properties)
            route.done.connect((value, hasValue) =>
                AppNavigator.finish(requestId, hasValue ? value : undefined))
        }
    }

    Component {
        id: frameComponent

        RouteFrame {}
    }
}
