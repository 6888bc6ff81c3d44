import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The download address of one geodata file: Reset gives the built-in address (offered only when
// the dialog opened with another one), Submit the typed one unless the field is empty.
CommonDialog {
    id: root

    property string url
    property string defaultUrl
    // Decided once, when the dialog is built.
    readonly property bool hasReset: _hasReset
    property bool _hasReset: false

    Component.onCompleted: {
        _hasReset = defaultUrl !== "" && url !== defaultUrl
        field.forceActiveFocus()
    }

    function submit() {
        if (field.text !== "")
            done(field.text)
    }

    TextArea {
        id: field

        objectName: "urlField"
        width: parent.width
        text: root.url
        Accessible.name: root.title
        wrapMode: TextEdit.WrapAnywhere
        textFormat: TextEdit.PlainText
        font: Theme.textTheme.bodyLarge
        // The dialog's content is cut at the field's sides: the text keeps clear of the focus
        // ring drawn inside them.
        leftPadding: 12
        rightPadding: 12
        Keys.onReturnPressed: root.submit()
        Keys.onEnterPressed: root.submit()
        // One to five lines.
        height: Math.min(Math.max(implicitHeight, 56), 5 * Theme.measure.bodyLargeHeight + 24)
    }

    actions: [
        DialogButton {
            objectName: "resetButton"
            visible: root.hasReset
            text: AppLocalizations.reset
            onClicked: root.done(root.defaultUrl)
        },
        DialogButton {
            objectName: "submitButton"
            text: AppLocalizations.submit
            onClicked: root.submit()
        }
    ]
}
