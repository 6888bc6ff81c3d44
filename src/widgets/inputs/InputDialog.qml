import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// Asks for one text. Submit (also Enter in the field) checks the text with `validator` and
// closes with it; Reset, offered when a reset value is given and the starting text differs
// from it, closes with the reset value unchecked. Dismissing gives nothing; with a changed text
// it asks first, as every dialog does (CommonDialog), and a session ended by force keeps the text
// for this dialog (by its title) in the same account's next session.
CommonDialog {
    id: root

    property string value
    property string suffixText
    property string labelText
    property string hintText
    // Empty means no reset value.
    property var resetValue: undefined
    property InputValidator validator: null
    // Decided once from the starting text: typing does not add or remove the button.
    readonly property bool hasReset: _hasReset
    readonly property string text: field.text
    readonly property string errorText: _touched ? _check(field.text) : ""
    property bool _hasReset: false
    property bool _touched: false

    function submit() {
        _touched = true
        if (_check(field.text) === "")
            done(field.text)
    }

    function reset() {
        if (resetValue !== undefined && resetValue !== null)
            done(String(resetValue))
    }

    function _check(text) {
        return validator ? validator.validate(text) : ""
    }

    Component.onCompleted: {
        _hasReset = resetValue !== undefined && resetValue !== null && String(resetValue) !== value
        field.text = value
        field.focusField()
    }

    DialogTextField {
        id: field

        width: parent.width
        label: root.labelText
        hintText: root.hintText
        suffixText: root.suffixText
        errorText: root.errorText
        maxLines: 5
        onEdited: root._touched = true
        onSubmitted: root.submit()
        onTabbed: forward => root.moveFocus(forward)
    }

    actions: [
        DialogButton {
            objectName: "resetButton"
            visible: root.hasReset
            text: AppLocalizations.reset
            onClicked: root.reset()
        },
        DialogButton {
            objectName: "submitButton"
            text: AppLocalizations.submit
            onClicked: root.submit()
        }
    ]
}
