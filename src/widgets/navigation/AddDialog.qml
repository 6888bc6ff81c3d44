import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// Asks for a value, or for a key and a value: both must be filled in and pass their checks.
// Confirm closes with the value text, or with [key, value] when the dialog has a key field.
CommonDialog {
    id: root

    property bool hasKey: false
    property string keyLabel
    property string keyValue
    property InputValidator keyValidator: null
    property string valueLabel
    property string value
    property InputValidator valueValidator: null
    property bool _touched: false
    readonly property string keyError: _touched && hasKey ? keyCheck(keyField.text) : ""
    readonly property string valueError: _touched ? valueCheck(valueField.text) : ""

    // One draft per entry edited (and one for a new entry) of each editor.
    draftKey: "dialog." + title + "." + (hasKey ? keyValue : value)

    function keyCheck(text) {
        const error = keyValidator ? keyValidator.validate(text) : ""
        if (error !== "")
            return error
        return text !== "" ? "" : AppLocalizations.emptyTip(AppLocalizations.key)
    }

    function valueCheck(text) {
        const error = valueValidator ? valueValidator.validate(text) : ""
        if (error !== "")
            return error
        return text !== "" ? "" : AppLocalizations.emptyTip(AppLocalizations.value)
    }

    function submit() {
        _touched = true
        if ((hasKey && keyCheck(keyField.text) !== "") || valueCheck(valueField.text) !== "")
            return
        done(hasKey ? [keyField.text, valueField.text] : valueField.text)
    }

    Component.onCompleted: {
        keyField.text = keyValue
        valueField.text = value
        if (hasKey)
            keyField.focusField()
        else
            valueField.focusField()
    }

    Column {
        width: parent.width
        spacing: 16

        DialogTextField {
            id: keyField

            objectName: "keyField"
            visible: root.hasKey
            width: parent.width
            label: root.keyLabel
            errorText: root.keyError
            maxLines: 2
            onEdited: root._touched = true
            onSubmitted: root.submit()
            onTabbed: forward => root.moveFocus(forward)
        }
        DialogTextField {
            id: valueField

            objectName: "valueField"
            width: parent.width
            label: root.valueLabel
            errorText: root.valueError
            maxLines: 3
            onEdited: root._touched = true
            onSubmitted: root.submit()
            onTabbed: forward => root.moveFocus(forward)
        }
    }

    actions: [
        DialogButton {
            objectName: "confirmButton"
            text: AppLocalizations.confirm
            onClicked: root.submit()
        }
    ]
}
