import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Pages

// Locks the window's size (closed lock) or lets it be resized again (open lock).
AbstractButton {
    id: root

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.TabFocus
    Accessible.name: WindowChrome.locked ? AppLocalizations.unlockWindow : AppLocalizations.lockWindow
    onClicked: WindowChrome.toggleLock()

    Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: root.hovered || root.visualFocus
               ? Qt.rgba(icon.color.r, icon.color.g, icon.color.b, 0.08) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.colors.primary
    }
    Icon {
        id: icon

        anchors.centerIn: parent
        name: WindowChrome.locked ? "lock" : "lock_open"
        color: Theme.colors.onSurfaceVariant
    }
}
