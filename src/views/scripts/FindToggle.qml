import QtQuick
import Tavrix.Widgets

// A 28 by 28 toggle of the find field ("Aa", ".*"), filled tonal while on.
Rectangle {
    id: root

    property string label
    property bool on: false
    property ThemeColors colors: Theme.colors

    signal toggled()

    width: 28
    height: 28
    radius: 6
    color: on ? colors.secondaryContainer : "transparent"

    Text {
        anchors.centerIn: parent
        text: root.label
        font: Theme.textTheme.labelMedium
        color: root.on ? root.colors.onSecondaryContainer : root.colors.onSurfaceVariant
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled()
    }
}
