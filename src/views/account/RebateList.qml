import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// The rebate records: trade number, time and amount.
GroupedCard {
    id: root

    // Each record: tradeNo, time, amount.
    property var details: []

    RowLayout {
        visible: root.details.length === 0
        width: root.width
        height: visible ? 52 : 0
        spacing: 12

        Icon {
            Layout.leftMargin: 16
            name: "receipt"
            size: 20
            color: root.colors.outline
        }
        Text {
            Layout.fillWidth: true
            text: "暂无返利记录"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.textTheme.bodyMedium
            color: root.colors.outline
        }
    }
    Repeater {
        model: root.details.map((detail, index) => ({
            detail: detail,
            first: index === 0,
            colors: root.colors,
            width: root.width
        }))

        Item {
            id: row

            required property var modelData

            objectName: "rebateRow"
            // Read as one text, as drawn: the order, its time and the amount.
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.detail.tradeNo + " " + modelData.detail.time + " "
                             + modelData.detail.amount
            width: modelData.width
            implicitHeight: 56

            Rectangle {
                visible: !row.modelData.first
                width: parent.width
                height: 1
                color: row.modelData.colors.outlineVariant
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.detail.tradeNo
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.textTheme.bodyMedium
                        color: row.modelData.colors.onSurface
                    }
                    Text {
                        text: row.modelData.detail.time
                        textFormat: Text.PlainText
                        font: Theme.textTheme.bodySmall
                        color: row.modelData.colors.onSurfaceVariant
                    }
                }
                Text {
                    objectName: "rebateAmount"
                    text: row.modelData.detail.amount
                    textFormat: Text.PlainText
                    font.weight: Font.DemiBold
                    font.pixelSize: Theme.textTheme.bodyLarge.pixelSize
                    color: row.modelData.colors.onSurface
                }
            }
        }
    }
}
