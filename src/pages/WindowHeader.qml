import QtQuick
import Tavrix.Widgets
import Tavrix.Pages

// The title strip of a window without a system title bar: the application's name on a light
// tint of the secondary colour. Dragging it moves the window; a double click maximises the
// window or brings it back from maximised.
Rectangle {
    id: root

    readonly property color tint: Theme.colors.secondary

    implicitHeight: WindowChrome.headerHeight
    color: Qt.rgba(tint.r, tint.g, tint.b, 38 / 255)

    Text {
        anchors.centerIn: parent
        text: root.Window.window ? root.Window.window.title : "App"
        font: Theme.textTheme.titleSmall
        color: Theme.colors.onSurface
    }
    DragHandler {
        target: null
        onActiveChanged: {
            if (active && root.Window.window)
                root.Window.window.startSystemMove()
        }
    }
    TapHandler {
        onDoubleTapped: {
            const window = root.Window.window
            if (!window)
                return
            if (window.visibility === Window.Maximized)
                window.showNormal()
            else
                window.showMaximized()
        }
    }
}
