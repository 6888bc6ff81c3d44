import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// Edits the control secret. The field hides its text unless the eye is toggled; Save checks
// that it is not empty, stores it as typed and applies the configuration. Closing any other
// way writes nothing.
CommonDialog {
    id: root

    property GeneralSettingsModel model: null
    property string _error

    function save() {
        _error = check.validate(field.text)
        if (_error === "" && model) {
            model.saveSecret(field.text)
            done(true)
        }
    }

    title: AppLocalizations.controlSecret

    Component.onCompleted: {
        field.text = model ? model.secret : ""
        field.forceActiveFocus()
    }

    SecretValidator {
        id: check
    }

    Column {
        width: parent.width
        spacing: 4

        Text {
            text: AppLocalizations.controlSecret
            textFormat: Text.PlainText
            font: Theme.textTheme.bodySmall
            color: root._error !== "" ? root.colors.error : root.colors.onSurfaceVariant
        }
        TextField {
            id: field

            objectName: "secretField"
            width: parent.width
            placeholderText: AppLocalizations.controlSecretDesc
            // Named by the text above it; Qt Quick reads no name of a field in password mode.
            SecretField.label: AppLocalizations.controlSecret
            echoMode: reveal.checked ? TextInput.Normal : TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            rightPadding: reveal.width + 8
            font: Theme.textTheme.bodyLarge
            Keys.onReturnPressed: root.save()
            Keys.onEnterPressed: root.save()
            Keys.onTabPressed: root.moveFocus(true)
            Keys.onBacktabPressed: root.moveFocus(false)

            ToolbarIconButton {
                id: reveal

                objectName: "revealButton"
                checkable: true
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: checked ? "visibility_off" : "visibility"
            }
        }
        Text {
            objectName: "fieldError"
            visible: root._error !== ""
            width: parent.width
            leftPadding: 16
            text: root._error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodySmall
            color: root.colors.error
        }
    }

    actions: [
        DialogButton {
            objectName: "saveButton"
            text: AppLocalizations.save
            onClicked: root.save()
        }
    ]
}
