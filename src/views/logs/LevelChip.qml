import QtQuick
import Tavrix.Widgets

// A log line's level as a chip that narrows the list to it. A plain rounded rectangle, not a
// layered chip: the list shows many while lines stream in.
Rectangle {
    id: root

    property string label
    property ThemeColors colors: Theme.colors

    signal clicked

    implicitWidth: text.implicitWidth + 24
    implicitHeight: 32
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: colors.outlineVariant

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: root.colors.onSurfaceVariant
        opacity: tap.pressed ? 0.1 : hover.hovered ? 0.08 : 0
    }
    Text {
        id: text

        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        font: Theme.textTheme.labelLarge
        color: root.colors.onSurfaceVariant
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        id: tap

        onTapped: root.clicked()
    }
}
