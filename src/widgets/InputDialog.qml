import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// Asks for one text. Submit (also Enter in the field) checks the text with `validator` and
// closes with it; Reset, offered when a reset value is given and the starting text differs
// from it, closes with the reset value unchecked. Dismissing gives nothing.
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
        field.forceActiveFocus()
    }

    Column {
        width: parent.width
        spacing: 4

        Text {
            visible: root.labelText !== ""
            text: root.labelText
            textFormat: Text.PlainText
            font: Theme.textTheme.bodySmall
            color: root.errorText !== "" ? root.colors.error : root.colors.onSurfaceVariant
        }
        Rectangle {
            width: parent.width
            height: Math.max(56, Math.min(field.implicitHeight, field.fiveLines) + 2)
            radius: 4
            color: "transparent"
            border.width: field.activeFocus ? 2 : 1
            border.color: root.errorText !== "" ? root.colors.error
                          : field.activeFocus ? root.colors.primary : root.colors.outline

            ScrollView {
                anchors.fill: parent
                anchors.rightMargin: suffix.visible ? suffix.width + 12 : 0

                TextArea {
                    id: field

                    objectName: "inputField"
                    readonly property real fiveLines: 5 * Theme.measure.bodyLargeHeight
                                                      + topPadding + bottomPadding
                    placeholderText: root.hintText
                    wrapMode: TextEdit.Wrap
                    font: Theme.textTheme.bodyLarge
                    color: root.colors.onSurface
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    background: null
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 16
                    bottomPadding: 16
                    activeFocusOnTab: true
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    onTextChanged: if (activeFocus) root._touched = true
                    Keys.onReturnPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier)
                            event.accepted = false
                        else
                            root.submit()
                    }
                    Keys.onEnterPressed: root.submit()
                    Keys.onTabPressed: root.moveFocus(true)
                    Keys.onBacktabPressed: root.moveFocus(false)
                }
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
        Text {
            objectName: "inputError"
            visible: root.errorText !== ""
            width: parent.width
            leftPadding: 16
            text: root.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodySmall
            color: root.colors.error
        }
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
