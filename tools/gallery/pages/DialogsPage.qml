import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// The dialogs: drawn in place to compare them, and opened through the navigator.
Flickable {
    id: page

    property string lastResult: "none"

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    function demo() {
        show(Navigator.showDialog(inputDialog))
    }

    function show(route) {
        route.done.connect((value, hasValue) => page.lastResult = hasValue ? String(value) : "dismissed")
    }

    Component {
        id: inputDialog

        InputDialog {
            title: "Mixed port"
            value: "7890"
            resetValue: "7888"
            labelText: "Port"
            validator: GalleryValidator {}
        }
    }
    Component {
        id: optionsDialog

        OptionsDialog {
            title: "Outbound mode"
            options: ["rule", "global", "direct"]
            optionTexts: ["Rule", "Global", "Direct"]
            value: "global"
        }
    }
    Component {
        id: messageDialog

        MessageDialog {
            message: "Cache corrupted. Clear it?"
        }
    }

    Component {
        id: addDialog

        AddDialog {
            title: "Hosts"
            hasKey: true
            keyLabel: "Domain"
            valueLabel: "IP"
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Open through the navigator (last result: " + page.lastResult + ")"

            Button { text: "Input"; onClicked: page.show(Navigator.showDialog(inputDialog)) }
            Button { text: "Options"; onClicked: page.show(Navigator.showDialog(optionsDialog)) }
            Button { text: "Message"; onClicked: page.show(Navigator.showDialog(messageDialog)) }
            Button { text: "Add"; onClicked: page.show(Navigator.showDialog(addDialog)) }
        }
        GallerySection {
            title: "In place"

            InputDialog {
                title: "Mixed port"
                value: "7890"
                resetValue: "7888"
                labelText: "Port"
                suffixText: "TCP"
                validator: GalleryValidator {}
            }
            OptionsDialog {
                title: "Outbound mode"
                options: ["rule", "global", "direct"]
                optionTexts: ["Rule", "Global", "Direct — every connection leaves without a proxy"]
                value: "global"
            }
            MessageDialog {
                message: "Cache corrupted. Clear it?"
            }
            AddDialog {
                title: "Hosts"
                hasKey: true
                keyLabel: "Domain"
                keyValue: "example.com"
                valueLabel: "IP"
            }
        }
    }
}
