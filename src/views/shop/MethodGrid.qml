import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrix.Widgets

// The items of the payment method chooser: a radio mark and the name; a tap chooses. The items
// stay as the choice changes (the repeater counts the methods, each item reads its own), so the
// one chosen by the keyboard keeps the focus.
GridLayout {
    id: root

    property var methods: []

    signal chosen(int methodId)

    columnSpacing: 8
    rowSpacing: 8

    Repeater {
        model: root.methods.length

        // To a screen reader a radio button, checked while chosen; the chooser decides.
        T.RadioButton {
            id: method

            required property int index
            // Empty for a moment while the methods shrink, before the item goes.
            readonly property var modelData: (grid ? grid.methods[index] : undefined)
                                             ?? ({ name: "", selected: false, id: 0 })
            readonly property ThemeColors colors: Theme.colors
            readonly property MethodGrid grid: parent as MethodGrid

            objectName: "paymentMethod"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            focusPolicy: Qt.StrongFocus
            padding: 12
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            autoExclusive: false
            checked: modelData.selected
            onToggled: checked = Qt.binding(() => method.modelData.selected)
            Accessible.name: modelData.name
            onClicked: if (grid) grid.chosen(modelData.id)

            background: Rectangle {
                radius: 12
                color: method.modelData.selected
                       ? Qt.rgba(method.colors.primary.r, method.colors.primary.g,
                                 method.colors.primary.b, 0.08)
                       : "transparent"
                border.width: method.visualFocus ? 2 : 1
                border.color: method.modelData.selected || method.visualFocus
                              ? method.colors.primary : method.colors.outlineVariant
            }
            contentItem: Row {
                spacing: 10

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: method.modelData.selected ? "radio_button_checked"
                                                    : "radio_button_unchecked"
                    size: 20
                    color: method.modelData.selected ? method.colors.primary
                                                     : method.colors.onSurfaceVariant
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: method.modelData.name
                    textFormat: Text.PlainText
                    font: Theme.textTheme.bodyLarge
                    color: method.colors.onSurface
                }
            }
        }
    }
}
