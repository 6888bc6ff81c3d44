import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrix.Widgets

// One period of the purchase page: label and price (two lines at most), the price per
// month under them; the chosen tile is tinted, outlined and checked, and to a screen reader a
// checked radio button. The purchase's model decides what is chosen.
T.RadioButton {
    id: root

    property string label
    property string priceText
    property string perMonthText
    property bool selected: false
    property ThemeColors colors: Theme.colors

    focusPolicy: Qt.StrongFocus
    autoExclusive: false
    checked: selected
    // A press asks the purchase; the mark follows its answer.
    onToggled: checked = Qt.binding(() => root.selected)
    Accessible.name: label + " " + priceText
    Accessible.description: perMonthText
    padding: 12
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: 12
        color: root.selected ? Qt.rgba(root.colors.primary.r, root.colors.primary.g,
                                       root.colors.primary.b, 0.1)
                             : root.colors.surfaceContainerLow
        border.width: root.selected || root.visualFocus ? 2 : 1
        border.color: root.selected || root.visualFocus ? root.colors.primary
                                                        : root.colors.outlineVariant

        Icon {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            visible: root.selected
            name: "check_circle"
            size: 16
            color: root.colors.primary
        }
    }
    contentItem: Column {
        spacing: 4

        Text {
            width: parent.width - 14
            text: "<b>" + root.label + "</b> <b><font color=\"" + root.colors.primary + "\">"
                  + root.priceText + "</font></b>"
            // Only our own period texts and amounts go into this text.
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
        Text {
            visible: root.perMonthText !== ""
            text: root.perMonthText
            font: Theme.textTheme.bodySmall
            color: root.colors.onSurfaceVariant
        }
    }
}
