import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// The orders as cards: plan (or trade number), date · period · status, and the total. Pulling
// the list down past its top asks for a reload.
ListView {
    id: root

    property ThemeColors colors: Theme.colors

    signal orderActivated(string tradeNo)
    signal reloadRequested()

    topMargin: 8
    bottomMargin: 12
    spacing: 8
    clip: true
    keyNavigationEnabled: true
    ScrollBar.vertical: CommonScrollBar {}
    onDragEnded: if (contentY < -originY - topMargin - 72) reloadRequested()

    delegate: AbstractButton {
        id: card

        required property var model
        readonly property OrderList list: ListView.view as OrderList
        readonly property ThemeColors colors: Theme.colors

        objectName: "orderCard"
        width: list ? list.width : 0
        focusPolicy: Qt.StrongFocus
        padding: 14
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        // Read as drawn: the plan, its date, period and status, and the total; orders of one
        // plan are told apart by the rest.
        Accessible.name: model.title + " " + model.subtitle + " " + model.amountText
        onClicked: if (list) list.orderActivated(model.tradeNo)

        background: Rectangle {
            radius: 14
            color: card.down || card.hovered ? card.colors.surfaceContainer
                                             : card.colors.surfaceContainerLow
            border.width: card.visualFocus ? 2 : 1
            border.color: card.visualFocus ? card.colors.primary : card.colors.outlineVariant
        }
        contentItem: RowLayout {
            spacing: 12

            Column {
                Layout.fillWidth: true
                spacing: 4

                Text {
                    width: parent.width
                    text: card.model.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Style.toBold(Theme.textTheme.bodyLarge)
                    color: card.colors.onSurface
                }
                Text {
                    width: parent.width
                    text: card.model.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.textTheme.bodySmall
                    color: card.colors.onSurfaceVariant
                }
            }
            Text {
                objectName: "orderAmount"
                text: card.model.amountText
                font: Style.toBold(Theme.textTheme.titleMedium)
                color: card.colors.primary
            }
        }
    }
}
