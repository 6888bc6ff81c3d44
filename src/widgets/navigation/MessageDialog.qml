import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets
import Tavrix.L10n

// Asks the user to confirm a message: Cancel closes with false, the confirm button with true,
// dismissing gives nothing. The message is shown as plain, selectable text.
CommonDialog {
    id: root

    property string message
    property string confirmText: AppLocalizations.confirm
    property string cancelText: AppLocalizations.cancel
    // The confirm button's text colour; the theme's own when not set.
    property color confirmColor: "transparent"

    title: AppLocalizations.tip
    Accessible.description: root.message

    Flickable {
        width: parent.width
        height: Math.min(message.implicitHeight, 200)
        contentHeight: message.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextEdit {
            id: message

            objectName: "messageText"
            width: parent.width
            readOnly: true
            selectByMouse: true
            activeFocusOnTab: false
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: root.message
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: Theme.textTheme.labelLarge
            color: root.colors.onSurface
        }
    }

    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: root.cancelText
            onClicked: root.done(false)
        },
        DialogButton {
            objectName: "confirmButton"
            focus: true
            text: root.confirmText
            Material.foreground: root.confirmColor.a > 0 ? root.confirmColor : root.Material.foreground
            onClicked: root.done(true)
        }
    ]

    Component.onCompleted: forceActiveFocus()
}
