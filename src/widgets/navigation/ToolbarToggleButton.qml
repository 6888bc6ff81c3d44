import QtQuick
import Tavrix.Widgets

// A toolbar icon button that is on or off, with a filled round background while on. The owner
// decides: a click asks, `on` answers (and is what assistive technology reads as checked).
ToolbarIconButton {
    id: root

    property bool on: false

    checkable: true
    checked: on
    onClicked: checked = Qt.binding(() => root.on)

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        color: root.on ? Theme.colors.secondaryContainer : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.colors.primary
    }
}
