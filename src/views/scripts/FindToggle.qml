import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// A 28 by 28 toggle of the find field ("Aa", ".*"), filled tonal while on. The owner decides: a
// press (a click, Space, Enter) asks, `on` answers, and is what assistive technology reads as
// checked; name it with Accessible.name.
AbstractButton {
    id: root

    property string label
    property bool on: false
    property ThemeColors colors: Theme.colors

    implicitWidth: 28
    implicitHeight: 28
    padding: 0
    focusPolicy: Qt.TabFocus
    checkable: true
    checked: on
    onClicked: checked = Qt.binding(() => root.on)

    background: Rectangle {
        radius: 6
        color: root.on ? root.colors.secondaryContainer : "transparent"
    }
    contentItem: Text {
        text: root.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.textTheme.labelMedium
        color: root.on ? root.colors.onSecondaryContainer : root.colors.onSurfaceVariant
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
