import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ProxiesSettings

// The node exclusion filter: checked only on submit (the button or Enter); a filter the core
// could not compile stays in the dialog with the error under the field.
CommonDialog {
    id: root

    property string value
    property string errorText

    function submit() {
        errorText = validator.validate(field.text)
        if (errorText === "")
            done(field.text)
    }

    objectName: "nodeExclusionDialog"
    title: AppLocalizations.nodeExclusion

    Component.onCompleted: {
        field.text = value
        field.focusField()
    }

    NodeExcludeValidator {
        id: validator
    }

    DialogTextField {
        id: field

        objectName: "filterField"
        width: parent.width
        label: AppLocalizations.nodeExclusion
        hintText: AppLocalizations.nodeExclusionPlaceholder
        errorText: root.errorText
        onSubmitted: root.submit()
        onTabbed: forward => root.moveFocus(forward)
    }

    actions: [
        DialogButton {
            objectName: "submitButton"
            text: AppLocalizations.submit
            onClicked: root.submit()
        }
    ]
}
