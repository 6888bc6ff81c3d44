import QtQuick
import Tavrix.Widgets

// The title line of a section of rows, with optional actions at its right end; its title is a
// heading to a screen reader.
Item {
    id: root

    property string title
    // Buttons at the right end, in order.
    property alias actions: actionRow.children
    property ThemeColors colors: Theme.colors

    implicitWidth: 16 + titleText.implicitWidth + actionRow.width + 8
    implicitHeight: 24 + Math.max(titleText.implicitHeight, actionRow.height) + 8

    Text {
        id: titleText

        objectName: "headerTitle"
        Accessible.role: Accessible.Heading
        Accessible.name: text
        x: 16
        y: 24
        width: parent.width - x - actionRow.width - 8
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.family: Theme.textTheme.labelLarge.family
        font.pixelSize: Theme.textTheme.labelLarge.pixelSize
        font.letterSpacing: Theme.textTheme.labelLarge.letterSpacing
        font.weight: Font.DemiBold
        color: Style.opacity(root.colors.onSurfaceVariant, 80)
    }
    ActionRow {
        id: actionRow

        objectName: "headerActions"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 24 + (titleText.height - height) / 2
    }
}
