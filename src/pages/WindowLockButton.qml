import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Pages

// Locks the window's size (closed lock) or lets it be resized again (open lock).
AbstractButton {
    id: root

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.NoFocus
    Accessible.name: WindowChrome.locked ? "unlock window" : "lock window"
    onClicked: WindowChrome.toggleLock()

    Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: root.hovered ? Qt.rgba(icon.color.r, icon.color.g, icon.color.b, 0.08)
                            : "transparent"
    }
    Icon {
        id: icon

        anchors.centerIn: parent
        name: WindowChrome.locked ? "lock" : "lock_open"
        color: Theme.colors.onSurfaceVariant
    }
}
