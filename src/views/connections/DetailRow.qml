import QtQuick
import Tavrix.Widgets

// A row of the detail view: the label on the left, the value (selectable, wrapping) or the
// chain chips on the right. A screen reader reads a value's row as one text, the label then the
// value; the chain's row as a group named by its label, holding the chips.
Item {
    id: root

    property string label
    property string value
    property var chains: null
    property ThemeColors colors: Theme.colors

    objectName: "detailRow"
    implicitHeight: Math.max(56, Math.max(labelText.implicitHeight, valueBox.height) + 24)
    Accessible.role: chains !== null ? Accessible.Grouping : Accessible.StaticText
    Accessible.name: chains !== null ? label : label + " " + value

    Text {
        id: labelText

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, (root.width - 48) / 2)
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.textTheme.bodyLarge
        color: root.colors.onSurface
    }
    Item {
        id: valueBox

        anchors.left: labelText.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        height: root.chains !== null ? chips.implicitHeight : valueText.implicitHeight

        TextEdit {
            id: valueText

            objectName: "detailValue"
            // Read with its label, as the row.
            Accessible.ignored: true
            width: parent.width
            visible: root.chains === null
            readOnly: true
            selectByMouse: true
            text: root.value
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignRight
            font: Theme.textTheme.bodyMedium
            color: root.colors.onSurfaceVariant
        }
        Flow {
            id: chips

            width: parent.width
            visible: root.chains !== null
            spacing: 8
            layoutDirection: Qt.RightToLeft

            Repeater {
                model: root.chains !== null ? root.chains.slice().reverse() : []

                // The chain is shown, not used: drawn as the action chips, read as text.
                CommonChip {
                    required property string modelData

                    objectName: "detailChainChip"
                    interactive: true
                    readOnly: true
                    label: modelData
                }
            }
        }
    }
}
