import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Proxies

// The strip of group tabs: one tab per shown group, labelled with the group's name, the
// current one underlined; it scrolls sideways when the tabs are wider than the strip, and
// then a more button at the right end opens the group chooser (`moreClicked`). Only the tabs
// in view exist. Tab reaches the current tab alone (the strip is one stop); Left and Right
// move between tabs, Space or Enter picks the focused one, Down asks for the cards
// (`cardsRequested`).
FocusScope {
    id: root

    property ProxyTabsModel model: null
    property int currentIndex: -1
    property bool mobile: false
    // The tabs are wider than the strip.
    readonly property bool overflow: tabs.contentWidth + 32 > width + 0.5

    signal tabClicked(int index)
    signal moreClicked()
    signal cardsRequested()

    implicitHeight: 48

    ListView {
        id: tabs

        objectName: "tabStrip"
        anchors.fill: parent
        leftMargin: 16
        rightMargin: root.overflow ? 32 : 16
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        focus: true
        model: root.model
        currentIndex: root.currentIndex
        highlightMoveDuration: 200
        highlightFollowsCurrentItem: true
        keyNavigationEnabled: false
        Keys.onLeftPressed: if (root.currentIndex > 0) moveTo(root.currentIndex - 1)
        Keys.onRightPressed: if (root.currentIndex < count - 1) moveTo(root.currentIndex + 1)
        Keys.onDownPressed: root.cardsRequested()
        Keys.onTabPressed: root.cardsRequested()
        onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)

        // Shows the tab at `index` and keeps the keyboard on it, where it was on the strip.
        // The view hands its focus to the new current tab itself, with no keyboard reason,
        // so the tab is told that the keyboard brought it: it shows its focus.
        function moveTo(index) {
            root.tabClicked(index)
            if (!currentItem || currentIndex !== index)
                return
            if (currentItem.activeFocus)
                currentItem.focusReason = Qt.TabFocusReason
            else
                currentItem.forceActiveFocus(Qt.TabFocusReason)
        }

        highlight: Item {
            z: 2

            Rectangle {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(parent.width - 24, 16)
                height: 3
                radius: 1.5
                color: Theme.colors.primary
            }
        }

        delegate: T.TabButton {
            id: tab

            required property int index
            required property string name
            required property bool current

            objectName: "tab_" + name
            height: ListView.view ? ListView.view.height : 48
            implicitWidth: label.implicitWidth + 32
            // The current tab stands for the strip in the Tab order; the arrows reach the others.
            focusPolicy: current ? Qt.TabFocus : Qt.NoFocus
            // The underline shows the current tab: the button is not toggled by a click.
            checkable: false
            autoExclusive: false
            Accessible.name: name
            Accessible.selectable: true
            Accessible.selected: current
            FocusRing.radius: 8
            onClicked: {
                const strip = ListView.view ? ListView.view.parent as ProxiesTabStrip : null
                if (strip)
                    strip.tabClicked(index)
            }

            contentItem: Item {}

            EmojiText {
                id: label

                anchors.centerIn: parent
                text: tab.name
                font: Theme.textTheme.titleSmall
                color: tab.current ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                maxLines: 1
            }
        }
    }

    Rectangle {
        objectName: "moreFade"
        visible: root.overflow
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 64
        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop { position: 0.0; color: Style.opacity(Theme.colors.surface, 10) }
            GradientStop { position: 0.1; color: Theme.colors.surface }
        }

        ToolbarIconButton {
            objectName: "moreGroupsButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconName: root.mobile ? "expand_more" : "chevron_right"
            Accessible.name: AppLocalizations.proxyGroup
            onClicked: root.moreClicked()
        }
    }
}
