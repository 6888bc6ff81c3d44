import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// The five listening ports: the mixed port, and behind the expand button the HTTP, SOCKS,
// redirect and transparent-proxy ports. Submit (or Enter in a field) writes all five when
// every one is valid; Reset asks first, then writes the defaults. Dismissing writes nothing.
CommonDialog {
    id: root

    property Route _confirm: null

    title: AppLocalizations.port

    PortsForm {
        id: form

        source: SettingsSource
        onDone: root.done(true)
    }

    Component.onCompleted: (fields.itemAt(0) as DialogTextField).focusField()

    Column {
        width: parent.width
        spacing: 8

        Repeater {
            id: fields

            model: Array.from(form.labels).map((label, index) => ({
                label: label,
                index: index,
                form: form,
                dialog: root
            }))

            DialogTextField {
                required property var modelData

                objectName: "portField" + modelData.index
                width: parent ? parent.width : 0
                visible: modelData.index === 0 || modelData.form.expanded
                label: modelData.label
                text: modelData.form.texts[modelData.index]
                errorText: modelData.form.errors[modelData.index]
                onEdited: modelData.form.setText(modelData.index, text)
                onSubmitted: modelData.form.submit()
                onTabbed: forward => modelData.dialog.moveFocus(forward)
            }
        }
    }

    Component {
        id: confirmDialog

        MessageDialog {}
    }
    Connections {
        target: root._confirm

        function onDone(value, hasValue) {
            root._confirm = null
            if (hasValue && value === true)
                form.reset()
        }
    }

    actions: [
        ToolbarIconButton {
            objectName: "expandButton"
            focusPolicy: Qt.StrongFocus
            ToolTip.text: form.expanded ? AppLocalizations.showLess : AppLocalizations.showMore
            contentItem: CommonExpandIcon {
                isExpand: form.expanded
            }
            onClicked: form.expanded = !form.expanded
        },
        DialogButton {
            objectName: "resetButton"
            text: AppLocalizations.reset
            onClicked: {
                if (!root._confirm)
                    root._confirm = Navigator.showDialog(confirmDialog, {
                        message: AppLocalizations.resetTip,
                        confirmText: AppLocalizations.reset
                    })
            }
        },
        DialogButton {
            objectName: "submitButton"
            text: AppLocalizations.submit
            onClicked: form.submit()
        }
    ]
}
