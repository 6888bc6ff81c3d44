import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// The payment methods of a pending order, two per row on a wide window when there are at
// least two; the chosen one is outlined and tinted. A method reports itself through chosen.
Rectangle {
    id: root

    property var methods: []
    property bool wide: false
    property ThemeColors colors: Theme.colors
    readonly property int columns: wide && methods.length >= 2 ? 2 : 1

    signal chosen(int methodId)

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: colors.surfaceContainerLow
    border.width: 1
    border.color: colors.outlineVariant

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Text {
            objectName: "methodHeading"
            text: "选择支付方式"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font: Style.toBold(Theme.textTheme.titleSmall)
            color: root.colors.onSurface
        }
        MethodGrid {
            Layout.fillWidth: true
            columns: root.columns
            methods: root.methods
            onChosen: methodId => root.chosen(methodId)
        }
    }
}
