import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// "我的邀请": the transfer and withdrawal buttons and the five commission figures, as many per
// row as fit at 140 wide.
Rectangle {
    id: root

    // Each figure: label, value, icon.
    property var stats: []
    property ThemeColors colors: Theme.colors

    signal transferClicked()
    signal withdrawClicked()

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: PanelPageLayout.tint(colors.primaryContainer, 0.35)

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "inviteHeading"
                    text: "我的邀请"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    font: Style.toBold(Theme.textTheme.titleMedium)
                    color: root.colors.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: "分享邀请码，好友注册消费后可获得返佣。"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    font: Theme.textTheme.bodySmall
                    color: root.colors.onSurfaceVariant
                }
            }
            Button {
                objectName: "transferButton"
                text: "划转"
                focusPolicy: Qt.StrongFocus
                Material.background: root.colors.secondaryContainer
                Material.foreground: root.colors.onSecondaryContainer
                Material.elevation: 0
                onClicked: root.transferClicked()
            }
            Button {
                objectName: "withdrawButton"
                text: "提现"
                focusPolicy: Qt.StrongFocus
                Material.background: root.colors.secondaryContainer
                Material.foreground: root.colors.onSecondaryContainer
                Material.elevation: 0
                onClicked: root.withdrawClicked()
            }
        }
        Flow {
            id: tiles

            readonly property int columns: PanelPageLayout.statColumns(width)
            readonly property real tileWidth: PanelPageLayout.tileWidth(width, columns, 10)

            Layout.fillWidth: true
            spacing: 10

            Repeater {
                model: root.stats.map(stat => ({
                    stat: stat,
                    width: tiles.tileWidth,
                    colors: root.colors
                }))

                Rectangle {
                    id: tile

                    required property var modelData

                    objectName: "statTile"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.stat.label + " " + modelData.stat.value
                    width: modelData.width
                    implicitHeight: 64
                    radius: 12
                    color: modelData.colors.surface
                    border.width: 1
                    border.color: modelData.colors.outlineVariant

                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 10

                        Rectangle {
                            implicitWidth: 32
                            implicitHeight: 32
                            radius: 16
                            color: tile.modelData.colors.primaryContainer

                            Icon {
                                anchors.centerIn: parent
                                name: tile.modelData.stat.icon
                                size: 18
                                color: tile.modelData.colors.onPrimaryContainer
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0

                            Text {
                                Layout.fillWidth: true
                                text: tile.modelData.stat.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Theme.textTheme.bodySmall
                                color: tile.modelData.colors.onSurfaceVariant
                            }
                            Text {
                                objectName: "statValue"
                                Layout.fillWidth: true
                                text: tile.modelData.stat.value
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Style.toBold(Theme.textTheme.titleMedium)
                                color: tile.modelData.colors.onSurface
                            }
                        }
                    }
                }
            }
        }
    }
}
