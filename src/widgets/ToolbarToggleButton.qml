import QtQuick
import Tavrix.Widgets

// A toolbar icon button that is on or off, with a filled round background while on.
ToolbarIconButton {
    id: root

    property bool on: false

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: root.on ? Theme.colors.secondaryContainer : "transparent"
    }
}
