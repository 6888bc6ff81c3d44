import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Pages

// The transient notices of the message queue (GlobalState.messages): the newest shown one at
// the top centre of the window, on a raised card, with its action button when it has one. A
// new notice fades through the one before; a notice leaving under a newer one changes
// nothing on screen. Lay it over everything, dialogs included.
Item {
    id: host

    // The notice on screen: its text, or "" while none is shown.
    readonly property string message: GlobalState.messages.currentText
    readonly property bool opened: shownId !== ""
    // A string property changes only with a new id, so a notice leaving under the shown one
    // does not switch the card.
    readonly property string shownId: GlobalState.messages.currentId

    FadeThroughBox {
        objectName: "noticeSwitcher"
        anchors.fill: parent
        alignment: Qt.AlignTop | Qt.AlignHCenter
        leftMargin: 12
        topMargin: 64
        rightMargin: 12
        key: host.shownId
        sourceComponent: noticeCard
    }

    Component {
        id: noticeCard

        Pane {
            id: card

            // What the card shows stays as it was when it appeared, also while it fades out
            // under the next one.
            property string noticeId
            property string text
            property string actionLabel

            objectName: "noticeCard"
            visible: noticeId !== ""
            width: Math.min(Window.width - 24, 500)
            padding: 12
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Component.onCompleted: {
                noticeId = GlobalState.messages.currentId
                text = GlobalState.messages.currentText
                actionLabel = GlobalState.messages.currentActionLabel
            }

            background: Rectangle {
                radius: 12
                color: Theme.colors.surfaceContainerHigh
                layer.enabled: card.visible
                layer.effect: ElevationEffect {
                    elevation: 10
                }
            }

            contentItem: RowLayout {
                spacing: 8

                Text {
                    objectName: "noticeText"
                    Layout.fillWidth: true
                    text: card.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.textTheme.bodyMedium
                    color: Theme.colors.onSurface
                }
                Button {
                    objectName: "noticeAction"
                    visible: card.actionLabel !== ""
                    flat: true
                    topInset: 0
                    bottomInset: 0
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 4
                    bottomPadding: 4
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    text: card.actionLabel
                    font: Theme.textTheme.labelLarge
                    Material.foreground: Theme.colors.primary
                    Accessible.role: Accessible.Button
                    Accessible.name: card.actionLabel
                    onClicked: GlobalState.messages.pressAction(card.noticeId)
                }
            }
        }
    }
}
