import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// The header of one group in the list layout: its icon, its name over its type and current
// choice, and at the right, while expanded, the scroll to the choice and the delay test of
// the group, then the fold button. A tap on the card folds or unfolds the group.
Item {
    id: root

    property string groupName
    property string groupType
    property string selectedName
    property bool expanded: false
    property string icon
    property bool testing: false
    property int iconStyle: ProxiesIconStyle.None

    signal toggled()
    signal scrollRequested()
    signal testRequested()

    CommonCard {
        objectName: "listHeaderCard"
        anchors.fill: parent
        type: CommonCardType.Filled
        radius: Theme.ap(16)
        interactive: true
        Accessible.name: root.groupName
        onClicked: root.toggled()

        RowLayout {
            id: line

            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 0

            Rectangle {
                objectName: "groupIconTile"
                visible: root.iconStyle === ProxiesIconStyle.Standard
                Layout.preferredWidth: line.height
                Layout.preferredHeight: line.height
                Layout.rightMargin: 16
                radius: 12
                color: Theme.colors.secondaryContainer

                CommonTargetIcon {
                    anchors.centerIn: parent
                    src: root.icon
                    size: Math.max(0, parent.height - Theme.ap(12))
                }
            }
            CommonTargetIcon {
                objectName: "groupIcon"
                visible: root.iconStyle === ProxiesIconStyle.Icon
                Layout.rightMargin: 16
                src: root.icon
                size: Math.max(0, line.height - 8)
            }
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 4

                EmojiText {
                    objectName: "groupName"
                    width: parent.width
                    text: root.groupName
                    elide: true
                    maxLines: 1
                    emojiFamily: Theme.emojiFontFamily
                    font: Theme.textTheme.titleMedium
                    color: Theme.colors.onSurface
                }
                Text {
                    objectName: "groupLine"
                    width: parent.width
                    text: root.selectedName !== "" ? root.groupType + " · " + root.selectedName
                                                   : root.groupType
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.textTheme.labelMedium
                    color: Style.opacity(Theme.colors.onSurfaceVariant, 80)
                }
            }
            ToolbarIconButton {
                objectName: "scrollToSelectedButton"
                visible: root.expanded
                iconName: "adjust"
                ToolTip.text: AppLocalizations.scrollToSelected
                onClicked: root.scrollRequested()
            }
            ToolbarIconButton {
                objectName: "groupDelayTestButton"
                visible: root.expanded
                enabled: !root.testing
                iconName: "network_ping"
                ToolTip.text: AppLocalizations.startTest
                onClicked: root.testRequested()
            }
            Item {
                implicitWidth: root.expanded ? 6 : 4
            }
            RoundButton {
                objectName: "foldButton"
                implicitWidth: 40
                implicitHeight: 40
                flat: false
                highlighted: false
                // Named for what a press does to the group.
                Accessible.name: root.expanded ? AppLocalizations.foldTarget(root.groupName)
                                               : AppLocalizations.unfoldTarget(root.groupName)
                onClicked: root.toggled()
                contentItem: CommonExpandIcon {
                    isExpand: root.expanded
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
