import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// Renames the dashboard: one field, checked as it changes (at most 6 Chinese or 12 English
// characters); Confirm closes with the text (empty: back to "Dashboard"), Cancel with nothing.
CommonDialog {
    id: root

    property string value
    property string appName: "App"
    readonly property string errorText: _touched ? DashboardContext.titleError(field.text) : ""
    property bool _touched: false

    function submit() {
        if (errorText === "")
            done(field.text)
    }

    title: "^_^"
    Component.onCompleted: {
        field.text = value
        field.focusField()
    }

    DialogTextField {
        id: field

        objectName: "titleField"
        width: parent.width
        hintText: "Have fun with " + root.appName
        errorText: root.errorText
        onEdited: root._touched = true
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
            enabled: root.errorText === ""
            onClicked: root.submit()
        }
    ]
}
