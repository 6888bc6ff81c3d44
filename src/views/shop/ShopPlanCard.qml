import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// One plan of the shop: its name and default offer, badges for the quota and the speed
// limit, up to five features and the purchase button. A screen reader reads each of them, and
// the button by the plan and the offer it buys.
Rectangle {
    id: root

    property string name
    property string priceText
    property string cycleText
    property var badges: []
    property var features: []
    property ThemeColors colors: Theme.colors

    signal purchase()

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: colors.surfaceContainerLow
    border.width: 1
    border.color: Qt.rgba(colors.outlineVariant.r, colors.outlineVariant.g,
                          colors.outlineVariant.b, 0.6)

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "planName"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: root.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Style.toBold(Theme.textTheme.titleMedium)
                color: root.colors.onSurface
            }
            Column {
                Layout.alignment: Qt.AlignTop

                Text {
                    anchors.right: parent.right
                    objectName: "planPrice"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.priceText + " " + root.cycleText
                    text: root.priceText
                    font: Style.toBold(Theme.textTheme.titleLarge)
                    color: root.colors.primary
                }
                Text {
                    anchors.right: parent.right
                    // Read with the price.
                    text: root.cycleText
                    font: Theme.textTheme.bodySmall
                    color: root.colors.onSurfaceVariant
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            visible: root.badges.length > 0
            spacing: 8

            Repeater {
                model: root.badges

                Rectangle {
                    id: badge

                    required property var modelData
                    readonly property ThemeColors colors: Theme.colors

                    implicitWidth: badgeRow.implicitWidth + 16
                    implicitHeight: 26
                    radius: 13
                    color: Qt.rgba(colors.primary.r, colors.primary.g, colors.primary.b, 0.12)

                    Row {
                        id: badgeRow

                        anchors.centerIn: parent
                        spacing: 4

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: badge.modelData.icon
                            size: 14
                            color: badge.colors.primary
                        }
                        Text {
                            objectName: "planBadge"
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: badge.modelData.text
                            font: Theme.textTheme.labelMedium
                            color: badge.colors.primary
                        }
                    }
                }
            }
        }

        Column {
            Layout.fillWidth: true
            visible: root.features.length > 0
            spacing: 6

            Repeater {
                model: root.features

                Row {
                    id: feature

                    required property var modelData
                    readonly property ThemeColors colors: Theme.colors

                    width: parent ? parent.width : 0
                    spacing: 8

                    Icon {
                        name: feature.modelData.supported ? "check_circle" : "cancel"
                        size: 16
                        color: feature.modelData.supported ? "#2E7D32"
                                                           : feature.colors.onSurfaceVariant
                    }
                    Text {
                        objectName: "planFeature"
                        width: parent.width - 24
                        // What the icon beside it shows: whether the plan has it.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.description: feature.modelData.supported ? "包含" : "不包含"
                        text: feature.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.textTheme.bodyMedium
                        color: feature.modelData.supported ? feature.colors.onSurface
                                                           : feature.colors.onSurfaceVariant
                    }
                }
            }
        }

        BusyButton {
            objectName: "buyButton"
            Layout.fillWidth: true
            implicitHeight: 44
            text: "购买"
            Accessible.name: text + " " + root.name + " " + root.priceText + " " + root.cycleText
            onClicked: root.purchase()
        }
    }
}
