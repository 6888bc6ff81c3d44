import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n

// The ports sniffed for one protocol and whether its connections take the sniffed domain.
// Save closes with both, Cancel with nothing; the switch changes nothing before Save.
CommonDialog {
    id: root

    property string value
    property bool overrideDest: false

    function save() {
        done({ value: field.text, overrideDest: overrideSwitch.checked })
    }

    objectName: "snifferPortDialog"
    Component.onCompleted: {
        field.text = value
        overrideSwitch.checked = overrideDest
        field.focusField()
    }

    DialogTextField {
        id: field

        objectName: "portsField"
        width: parent.width
        label: AppLocalizations.snifferPorts
        hintText: "443, 8443"
        onSubmitted: root.save()
        onTabbed: forward => root.moveFocus(forward)
    }
    Item {
        width: parent.width
        height: 16
    }
    RowLayout {
        width: parent.width

        Text {
            Layout.fillWidth: true
            text: AppLocalizations.overrideDestination
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodyLarge
            color: Theme.colors.onSurface
        }
        Switch {
            id: overrideSwitch

            objectName: "overrideDestSwitch"
            Accessible.name: AppLocalizations.overrideDestination
        }
    }

    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancel
            onClicked: Navigator.dismiss(Navigator.routeOf(root))
        },
        DialogButton {
            objectName: "saveButton"
            text: AppLocalizations.save
            onClicked: root.save()
        }
    ]
}
