import QtQuick
import Tavrix.Widgets

// A toolbar icon button that is on or off, with a filled round background while on. The owner
// decides: a click asks, `on` answers (and is what assistive technology reads as checked).
ToolbarIconButton {
    id: root

    property bool on: false

    checkable: true
    checked: on
    fill: on ? Theme.colors.secondaryContainer : "transparent"
    onClicked: checked = Qt.binding(() => root.on)
}
