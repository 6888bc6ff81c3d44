import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Ostrel
import Tavrix.L10n

// A field of the login form: a leading icon, the label as the placeholder, the message of a
// failed check below it and, for a password, an eye button that shows or hides the text.
FocusScope {
    id: root

    property string label
    property string iconName
    property string text
    property string errorText
    // A password field has the eye button; its text shows as dots while obscured.
    property bool isPassword: false
    property bool obscured: false
    property alias inputMethodHints: field.inputMethodHints
    property ThemeColors colors: Theme.colors

    signal edited(string value)
    signal accepted()
    signal obscureToggled()

    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: root.width
        spacing: 4

        TextField {
            id: field

            objectName: "input"
            width: root.width
            focus: true
            text: root.text
            placeholderText: root.label
            Accessible.name: root.label
            // Qt Quick reads no name of a field in password mode.
            SecretField.label: root.isPassword ? root.label : ""
            leftPadding: 44
            rightPadding: root.isPassword ? 48 : 12
            echoMode: root.isPassword && root.obscured ? TextInput.Password : TextInput.Normal
            onTextEdited: root.edited(text)
            onAccepted: root.accepted()

            // Centred on the line the text is typed on, not on the whole field: the field keeps
            // more room above the text than below it.
            Icon {
                x: 12
                y: field.topPadding + (field.height - field.topPadding - field.bottomPadding
                                       - height) / 2
                name: root.iconName
                size: 20
                color: field.activeFocus ? root.colors.primary : root.colors.onSurfaceVariant
            }
            ToolbarIconButton {
                objectName: "eyeButton"
                visible: root.isPassword
                anchors.right: parent.right
                y: field.topPadding + (field.height - field.topPadding - field.bottomPadding
                                       - height) / 2
                iconName: root.obscured ? "visibility_off" : "visibility"
                ToolTip.text: root.obscured ? AppLocalizations.showPassword
                                            : AppLocalizations.hidePassword
                onClicked: root.obscureToggled()
            }
        }
        Text {
            objectName: "fieldError"
            visible: root.errorText !== ""
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            leftPadding: 12
            text: root.errorText
            textFormat: Text.PlainText
            font: Theme.textTheme.bodySmall
            color: root.colors.error
        }
    }
}
