import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// A line of a bill: the label in the hint colour at the left, the value at the right;
// emphasised, the value is larger, bold and in the primary colour. A screen reader reads the
// line as one text: the label, then the value.
RowLayout {
    id: root

    property string label
    property string value
    property bool emphasis: false
    property ThemeColors colors: Theme.colors

    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    Text {
        text: root.label
        font: root.emphasis ? Theme.textTheme.bodyLarge : Theme.textTheme.bodyMedium
        color: root.colors.onSurfaceVariant
    }
    Text {
        objectName: "billValue"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: root.value
        textFormat: Text.PlainText
        font: root.emphasis ? Style.toBold(Theme.textTheme.titleLarge) : Theme.textTheme.bodyMedium
        color: root.emphasis ? root.colors.primary : root.colors.onSurface
    }
}
