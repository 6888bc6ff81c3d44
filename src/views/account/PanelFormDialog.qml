import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets

// A dialog of the panel pages: its fields, "取消" (closes with false) and a confirm button that
// closes with the fields' texts by name. Enter in the last field confirms.
CommonDialog {
    id: root

    // Each field: name, label, icon, and optionally password (bool), suffix and numeric (bool).
    property var fields: []
    property string confirmText: "确认"

    // The texts typed so far, by field name.
    property var _values: ({})

    function setValue(name, text) {
        _values[name] = text
    }

    function confirm() {
        const values = {}
        for (let i = 0; i < fields.length; ++i) {
            const name = fields[i].name
            values[name] = _values[name] !== undefined ? _values[name] : ""
        }
        done(values)
    }

    Column {
        width: parent.width
        spacing: 12

        Repeater {
            id: repeater

            // Everything a field needs, so that the fields need nothing from outside.
            model: root.fields.map((field, index) => ({
                field: field,
                first: index === 0,
                last: index === root.fields.length - 1,
                dialog: root,
                width: root.boxWidth
            }))

            PanelTextField {
                required property var modelData
                readonly property var field: modelData.field

                objectName: "field_" + field.name
                width: modelData.width
                label: field.label
                iconName: field.icon
                password: field.password === true
                suffixText: field.suffix !== undefined ? field.suffix : ""
                inputMethodHints: field.numeric === true ? Qt.ImhFormattedNumbersOnly
                                                         : Qt.ImhNoAutoUppercase
                onSubmitted: if (modelData.last) modelData.dialog.confirm()
                onTextChanged: modelData.dialog.setValue(field.name, text)
                Component.onCompleted: if (modelData.first) focusField()
            }
        }
    }

    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: "取消"
            onClicked: root.done(false)
        },
        DialogButton {
            objectName: "confirmButton"
            // The filled button of the dialog.
            flat: false
            Material.elevation: 0
            Material.background: root.colors.primary
            Material.foreground: root.colors.onPrimary
            text: root.confirmText
            onClicked: root.confirm()
        }
    ]
}
