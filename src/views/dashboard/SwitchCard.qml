import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The layout of the dashboard's switch cards: one row high, the header, then a one-line label
// with a switch at the right. The switch takes its own clicks and writes at once; a click
// anywhere else on the card is the card's `clicked`.
CommonCard {
    id: root

    property int kind: -1
    property string label
    property string iconName
    property string rowLabel
    readonly property SwitchCardModel model: switchModel

    implicitHeight: DashboardContext.widgetHeight(1, Theme.sizeScale)
    interactive: true
    info: Info {
        label: root.label
        icon: root.iconName
    }

    SwitchCardModel {
        id: switchModel

        context: DashboardContext
        kind: root.kind
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.baseInfoInset
        anchors.rightMargin: 8
        spacing: 8

        TooltipText {
            Layout.fillWidth: true

            Text {
                objectName: "cardRowLabel"
                text: root.rowLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.textTheme.titleSmall.family
                font.pixelSize: Theme.textTheme.titleSmall.pixelSize
                font.weight: Font.Light
                color: Theme.colors.onSurfaceVariant
            }
        }
        Switch {
            objectName: "cardSwitch"
            checked: switchModel.checked
            // Named by its card.
            Accessible.name: root.label
            // The switch shows the stored value; the model decides on the change.
            onToggled: {
                const value = checked
                checked = Qt.binding(() => switchModel.checked)
                switchModel.setChecked(value)
            }
        }
    }
}
