import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// An outlined field of the panel's forms and dialogs: a leading icon, the label above the
// text, an optional suffix; a password field shows bullets. Enter submits.
Column {
    id: root

    property alias text: field.text
    property string label
    property string iconName
    property string suffixText
    property bool password: false
    property alias inputMethodHints: field.inputMethodHints
    property ThemeColors colors: Theme.colors

    signal submitted()

    function focusField() {
        field.forceActiveFocus()
    }

    spacing: 4

    Text {
        visible: root.label !== ""
        text: root.label
        textFormat: Text.PlainText
        font: Theme.textTheme.bodySmall
        color: field.activeFocus ? root.colors.primary : root.colors.onSurfaceVariant
    }
    TextField {
        id: field

        objectName: "input"
        width: root.width
        activeFocusOnTab: true
        Accessible.name: root.label
        // Qt Quick reads no name of a field in password mode.
        SecretField.label: root.password ? root.label : ""
        leftPadding: root.iconName !== "" ? 44 : 16
        rightPadding: suffix.visible ? suffix.width + 24 : 16
        font: Theme.textTheme.bodyLarge
        color: root.colors.onSurface
        echoMode: root.password ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        onAccepted: root.submitted()

        background: Rectangle {
            implicitHeight: 52
            radius: 4
            color: "transparent"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? root.colors.primary : root.colors.outline
        }

        Icon {
            visible: root.iconName !== ""
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 20
            color: field.activeFocus ? root.colors.primary : root.colors.onSurfaceVariant
        }
        Text {
            id: suffix

            visible: root.suffixText !== ""
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.suffixText
            textFormat: Text.PlainText
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurfaceVariant
        }
    }
}
