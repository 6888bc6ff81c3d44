import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// One node: its flag, name and state dot; its rate and first tag; its last check. A screen
// reader reads the card as one text: the name, whether it is online, the rate, the tag and the
// last check.
Rectangle {
    id: root

    // name, flag, online, rateText, tag, tagColor, checkText
    property var node: ({})
    property ThemeColors colors: Theme.colors
    readonly property color stateColor: node.online ? "#4caf50" : "#f44336"

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: root.colors.surfaceContainerLow
    border.width: 1
    border.color: PanelPageLayout.tint(root.colors.outlineVariant, 0.6)
    Accessible.role: Accessible.StaticText
    Accessible.name: Style.joined([node.name, node.online ? "在线" : "离线", node.rateText,
                                   node.tag, node.checkText])

    ColumnLayout {
        id: column

        x: 12
        y: 12
        width: root.width - 24
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                implicitWidth: 28
                implicitHeight: 28
                radius: 14
                color: PanelPageLayout.tint(root.colors.primary, 0.12)

                Text {
                    anchors.centerIn: parent
                    text: root.node.flag
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                }
            }
            Text {
                objectName: "nodeName"
                Layout.fillWidth: true
                text: root.node.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Style.toBold(Theme.textTheme.bodyLarge)
                color: root.colors.onSurface
            }
            Rectangle {
                objectName: "stateDot"
                implicitWidth: 10
                implicitHeight: 10
                radius: 5
                color: root.stateColor
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                text: root.node.rateText
                textFormat: Text.PlainText
                font: Theme.textTheme.bodySmall
                color: root.colors.onSurfaceVariant
            }
            Rectangle {
                objectName: "tagPill"
                visible: root.node.tag !== ""
                implicitWidth: tagText.implicitWidth + 12
                implicitHeight: tagText.implicitHeight + 4
                radius: height / 2
                color: PanelPageLayout.tint(root.node.tagColor, 0.15)

                Text {
                    id: tagText

                    anchors.centerIn: parent
                    text: root.node.tag
                    textFormat: Text.PlainText
                    font: Theme.textTheme.labelSmall
                    color: root.node.tagColor
                }
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            Layout.fillWidth: true
            text: root.node.checkText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Style.adjustSize(Theme.textTheme.bodySmall, -1)
            color: root.colors.outline
        }
    }
}
