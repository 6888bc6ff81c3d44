import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// The frame of the registration and reset pages: centred, at most 400 wide, scrolling, with a
// rocket, the title, subtitle and description above the form.
Rectangle {
    id: root

    property string title
    property string subtitle
    property string description
    default property alias form: formHolder.data
    property ThemeColors colors: Theme.colors

    color: colors.surface

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true
        ScrollBar.vertical: CommonScrollBar {}

        ColumnLayout {
            id: column

            width: Math.min(400, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.contentHeight - implicitHeight) / 2)
            spacing: 0

            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: "rocket_launch"
                size: 64
                color: root.colors.primary
            }
            Text {
                objectName: "shellTitle"
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: root.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: Style.toBold(Style.adjustSize(Theme.textTheme.titleLarge, 6))
                color: root.colors.onSurface
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: root.subtitle
                textFormat: Text.PlainText
                objectName: "shellSubtitle"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                horizontalAlignment: Text.AlignHCenter
                font: Theme.textTheme.bodyLarge
                color: root.colors.onSurfaceVariant
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: root.description
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.textTheme.bodySmall
                color: root.colors.outline
            }
            Item {
                id: formHolder

                Layout.fillWidth: true
                Layout.topMargin: 32
                implicitHeight: childrenRect.height
            }
        }
    }
}
