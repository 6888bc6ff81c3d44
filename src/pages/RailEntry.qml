import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Pages
import Tavrix.L10n

// One entry of the navigation rail: the icon in a pill that is filled while the page is
// current, the page name under it (or beside it on a widened rail).
AbstractButton {
    id: entry

    // { label: page label name, icon: icon name, rail: the NavigationRail }
    required property var modelData
    required property int index
    readonly property ThemeColors colors: modelData.rail.colors
    readonly property bool current: index === HomeModel.currentIndex
    readonly property bool wide: HomeModel.showLabel
    readonly property color tint: current ? colors.onSecondaryContainer : colors.onSurfaceVariant

    objectName: "rail_" + modelData.label
    text: AppLocalizations.messageForKey(modelData.label)
    width: parent ? parent.width : 0
    implicitHeight: wide ? 56 : 64
    focusPolicy: Qt.TabFocus
    onClicked: HomeModel.toPageAt(index)
    Accessible.name: text
    Accessible.selected: current

    Rectangle {
        id: pill

        x: entry.wide ? 12 : (entry.width - width) / 2
        y: entry.wide ? (entry.height - height) / 2 : 4
        width: entry.wide ? entry.width - 24 : 56
        height: 32
        radius: 16
        color: entry.current ? entry.colors.secondaryContainer
                             : entry.hovered || entry.visualFocus
                               ? Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.08)
                               : "transparent"
        border.width: entry.visualFocus ? 2 : 0
        border.color: entry.colors.primary

        Icon {
            x: entry.wide ? 12 : (parent.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            name: entry.modelData.icon
            color: entry.tint
        }
        Text {
            visible: entry.wide
            x: 48
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            font: Theme.textTheme.labelLarge
            color: entry.colors.onSurface
        }
    }
    Text {
        visible: !entry.wide
        y: pill.y + pill.height + 4
        width: entry.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: entry.text
        font: Theme.textTheme.labelLarge
        color: entry.colors.onSurface
    }
}
