import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrix.Widgets
import Tavrix.L10n

// The bottom navigation bar of the mobile layout: one entry per navigation item (its icon,
// "home" when it has none, and the text of its page label), the current one in the primary
// colour; a tap reports the entry's index. To assistive technology each entry is a tab named by
// its text, the current one selected; the keyboard reaches each with Tab and shows a ring.
Item {
    id: root

    // Entries as { label: page label name, icon: Material icon name }.
    property var navigationItems: []
    property int currentIndex: 0
    property ThemeColors colors: Theme.colors

    signal tapped(int index)

    implicitHeight: 56 + 12
    implicitWidth: 320

    SoftShadow {
        anchors.fill: background
        anchors.margins: -blur
        blur: 20
        color: Qt.rgba(0, 0, 0, 0.15)
    }
    Rectangle {
        id: background

        anchors.fill: parent
        color: root.colors.surfaceContainer
    }

    Row {
        x: 8
        y: 6
        width: parent.width - 16
        height: parent.height - 12

        Repeater {
            // Built again only when the entries change: the current entry, the language and
            // the colours are bound by each entry, so a page change leaves the entries (and the
            // keyboard focus on one) in place.
            model: root.navigationItems.map(item => ({
                label: item.label,
                icon: item.icon ? item.icon : "home",
                bar: root
            }))

            T.TabButton {
                id: entry

                required property var modelData
                required property int index
                readonly property bool current: index === modelData.bar.currentIndex
                readonly property color tint: current ? modelData.bar.colors.primary
                                                      : modelData.bar.colors.onSurfaceVariant

                objectName: "navEntry" + index
                width: parent ? parent.width / Math.max(1, modelData.bar.navigationItems.length) : 0
                height: parent ? parent.height : 0
                focusPolicy: Qt.TabFocus
                // Which entry is current is the bar's to say, not the button's.
                checkable: false
                text: AppLocalizations.messageForKey(modelData.label)
                Accessible.name: text
                Accessible.selected: current
                FocusRing.radius: 16
                onClicked: modelData.bar.tapped(index)

                background: Item {}

                contentItem: Column {
                    spacing: 2
                    topPadding: 6

                    Icon {
                        objectName: "navIcon"
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: entry.modelData.icon
                        size: 24
                        color: entry.tint
                    }
                    Text {
                        objectName: "navLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: entry.text
                        textFormat: Text.PlainText
                        font.family: Theme.textTheme.labelMedium.family
                        font.pixelSize: 12
                        color: entry.tint
                    }
                }
            }
        }
    }
}
