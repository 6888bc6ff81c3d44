import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.Views.Proxies

// The tile of one proxy of a group: its name, its type (or its description in the expanded
// size) and its delay; marked selected while it is the group's choice, and with a badge at
// the top right while it is the user's fixed pick of a URL-test or fallback group. A tap
// reports `clicked`; a tap on the delay reports `testClicked`.
Item {
    id: root

    property string name
    property string type
    property string desc
    property int delayKind: 0
    property string delayText
    property color delayColor: "transparent"
    property bool selected: false
    property bool fixed: false
    property int cardType: ProxyCardType.Shrink
    property int delayAnimation: DelayAnimationType.None

    signal clicked()
    signal testClicked()

    CommonCard {
        id: card

        objectName: "proxyCard"
        anchors.fill: parent
        type: CommonCardType.Plain
        radius: 12
        interactive: true
        isSelected: root.selected
        Accessible.name: root.name
        onClicked: root.clicked()

        Item {
            Column {
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 8

                EmojiText {
                    objectName: "proxyName"
                    width: parent.width
                    height: (root.cardType === ProxyCardType.Min ? 1 : 2) * Theme.measure.bodyMediumHeight
                    text: root.name
                    font: Theme.textTheme.bodyMedium
                    color: Theme.colors.onSurface
                    maxLines: root.cardType === ProxyCardType.Min ? 1 : 2
                    elide: true
                }

                Column {
                    visible: root.cardType === ProxyCardType.Expand
                    width: parent.width
                    spacing: 6

                    EmojiText {
                        objectName: "proxyDesc"
                        width: parent.width
                        height: Theme.measure.bodySmallHeight
                        text: root.desc
                        font: Theme.textTheme.bodySmall
                        color: Style.opacity(Theme.colors.onSurface, 80)
                        maxLines: 1
                        elide: true
                    }
                    DelayText {
                        width: parent.width
                        kind: root.delayKind
                        text: root.delayText
                        color: root.delayColor
                        animation: root.delayAnimation
                        alignLeft: true
                        onTestClicked: root.testClicked()
                    }
                }

                Item {
                    visible: root.cardType !== ProxyCardType.Expand
                    width: parent.width
                    height: Theme.measure.bodySmallHeight

                    TooltipText {
                        anchors.left: parent.left
                        anchors.right: delay.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter

                        Text {
                            objectName: "proxyType"
                            text: root.type
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.textTheme.bodySmall
                            color: Style.opacity(Theme.colors.onSurface, 80)
                        }
                    }
                    DelayText {
                        id: delay

                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width / 2)
                        kind: root.delayKind
                        text: root.delayText
                        color: root.delayColor
                        animation: root.delayAnimation
                        onTestClicked: root.testClicked()
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "fixedMark"
        visible: root.fixed
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: mark.implicitWidth
        height: mark.implicitHeight
        radius: width / 2
        color: Theme.colors.secondaryContainer

        SelectIcon {
            id: mark

            anchors.centerIn: parent
            color: "transparent"
        }
    }
}
