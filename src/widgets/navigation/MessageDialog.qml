import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets
import Tavrix.L10n

// Asks the user to confirm a message: Cancel closes with false, the confirm button with true,
// dismissing gives nothing. The message is shown as plain, selectable text. Where confirming
// loses or removes something, the confirm button is named by what it does; Cancel has the
// focus, so that Enter, like a dismissed question, keeps things as they are. A question
// without Cancel (a plain notice) gives the focus to its one button. A third button, when
// `discardText` is set, stands first and closes with "discard" (leaving changes unsaved).
CommonDialog {
    id: root

    property string message
    property string confirmText: AppLocalizations.confirm
    // Empty: no Cancel button.
    property string cancelText: AppLocalizations.cancel
    property string discardText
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
            objectName: "discardButton"
            visible: root.discardText !== ""
            text: root.discardText
            onClicked: root.done("discard")
        },
        DialogButton {
            objectName: "cancelButton"
            visible: root.cancelText !== ""
            focus: visible
            text: root.cancelText
            onClicked: root.done(false)
        },
        DialogButton {
            objectName: "confirmButton"
            focus: root.cancelText === ""
            text: root.confirmText
            Material.foreground: root.confirmColor.a > 0 ? root.confirmColor : root.Material.foreground
            onClicked: root.done(true)
        }
    ]

    Component.onCompleted: forceActiveFocus()
}
