import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// The user's invitation codes; a click copies the code's registration link. Without codes,
// one row that offers a new one.
GroupedCard {
    id: root

    // Each code: code, subtitle.
    property var codes: []

    signal copyRequested(string code)
    signal createRequested()

    RowLayout {
        visible: root.codes.length === 0
        width: root.width
        height: visible ? 52 : 0
        spacing: 12

        Icon {
            Layout.leftMargin: 16
            name: "inbox"
            size: 20
            color: root.colors.outline
        }
        Text {
            Layout.fillWidth: true
            text: "暂无邀请码"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.textTheme.bodyMedium
            color: root.colors.outline
        }
        ToolbarIconButton {
            objectName: "emptyAddCodeButton"
            iconName: "add"
            ToolTip.visible: hovered
            ToolTip.text: "生成邀请码"
            onClicked: root.createRequested()
        }
    }
    Repeater {
        model: root.codes.map((code, index) => ({
            code: code,
            first: index === 0,
            list: root,
            width: root.width
        }))

        ItemDelegate {
            id: row

            required property var modelData

            objectName: "codeRow_" + modelData.code.code
            width: modelData.width
            focusPolicy: Qt.StrongFocus
            Accessible.name: modelData.code.code
            Accessible.description: modelData.code.subtitle
            onClicked: modelData.list.copyRequested(modelData.code.code)

            Rectangle {
                visible: !row.modelData.first
                width: parent.width
                height: 1
                color: row.modelData.list.colors.outlineVariant
            }
            contentItem: RowLayout {
                spacing: 12

                Icon {
                    Layout.leftMargin: 4
                    name: "link"
                    size: 20
                    color: row.modelData.list.colors.primary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        text: row.modelData.code.code
                        textFormat: Text.PlainText
                        font.weight: Font.Medium
                        font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
                        color: row.modelData.list.colors.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.code.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.textTheme.bodySmall
                        color: row.modelData.list.colors.onSurfaceVariant
                    }
                }
                Icon {
                    name: "content_copy"
                    size: 18
                    color: row.modelData.list.colors.onSurfaceVariant
                }
            }
        }
    }
}
