import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// The header row of a card: icon and one-line title on the left, actions on the right. A title
// that does not fit is cut with an ellipsis and shows in full in a tooltip.
Item {
    id: root

    property Info info: null
    default property alias actions: actionRow.data
    property ThemeColors colors: Theme.colors
    property real iconSize: IconTheme.size
    property real leftPadding: Theme.baseInfoInset
    property real topPadding: Theme.baseInfoInset
    property real rightPadding: Theme.baseInfoInset
    property real bottomPadding: Theme.baseInfoInset

    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: root.leftPadding
        anchors.topMargin: root.topPadding
        anchors.rightMargin: root.rightPadding
        anchors.bottomMargin: root.bottomPadding
        spacing: 8

        Icon {
            name: root.info ? root.info.icon : ""
            size: root.iconSize
            color: root.colors.onSurfaceVariant
        }
        TooltipText {
            Layout.fillWidth: true

            EmojiText {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: root.info ? root.info.label : ""
                font: Theme.textTheme.titleSmall
                color: root.colors.onSurfaceVariant
                maxLines: 1
                elide: true
            }
        }
        Row {
            id: actionRow

            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        }
    }
}
