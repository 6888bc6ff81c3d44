import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// A custom MTU: checked at every edit; Confirm (also Enter) closes with the text only while it
// passes, Cancel with nothing.
CommonDialog {
    id: root

    property SettingsRows rows: null
    property int row: -1
    property string value
    readonly property string errorText: _edited && rows ? rows.validateCustom(row, field.text) : ""
    readonly property bool acceptable: field.text !== "" && rows !== null
                                       && rows.validateCustom(row, field.text) === ""
    property bool _edited: false

    function submit() {
        if (acceptable)
            done(field.text)
    }

    objectName: "mtuDialog"
    title: "MTU"
    Component.onCompleted: {
        field.text = value
        field.focusField()
    }

    DialogTextField {
        id: field

        objectName: "mtuField"
        width: parent.width
        label: "MTU"
        hintText: "1280-65535"
        errorText: root.errorText
        onEdited: root._edited = true
        onSubmitted: root.submit()
        onTabbed: forward => root.moveFocus(forward)
    }

    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancel
            onClicked: Navigator.dismiss(Navigator.routeOf(root))
        },
        DialogButton {
            objectName: "confirmButton"
            text: AppLocalizations.confirm
            enabled: root.acceptable
            onClicked: root.submit()
        }
    ]
}
