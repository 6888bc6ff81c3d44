import QtQuick
import QtQuick.Controls
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.Views.Proxies

// The tile of one proxy of a group: its name, its type (or its description in the expanded
// size) and its delay; marked selected while it is the group's choice, and with a badge at
// the top right while it is the user's fixed pick of a URL-test or fallback group. A tap
// reports `clicked`; a tap on the delay reports `testClicked`. While `focused` (the keyboard
// is on it) it shows a ring in the primary colour.
//
// A grid makes dozens of these at once, so the card is the card surface itself, drawn with
// plain items and no texture of its own: nothing reaches its rounded corners, so there is
// nothing to cut. A name without emoji is a plain text; one with emoji (`nameEmoji`) is drawn
// by an EmojiText, made only then. The delay is one text that shows the bolt glyph, the value
// or "Timeout"; the running animation and the fixed-pick badge are made only while shown, and
// the tooltip of a cut type only while the pointer is on the card. The pointer and focus tint
// (the primary colour over the whole card) is folded into the card's own colours.
Rectangle {
    id: root

    property string name
    // The name holds emoji (drawn in the emoji font).
    property bool nameEmoji: false
    property string type
    property string desc
    // 0 untested, 1 running, 2 measured, 3 failed.
    property int delayKind: ProxyDelayKind.Untested
    property string delayText
    property color delayColor: "transparent"
    property bool selected: false
    // As on a CommonCard.
    readonly property bool isSelected: selected
    property bool fixed: false
    property bool focused: false
    property int cardType: ProxyCardType.Shrink
    property int delayAnimation: DelayAnimationType.None
    // Whether the row that holds the card shows where it lies (in its list's view): a reader
    // is offered only cards that are drawn.
    property bool shown: true

    readonly property bool expanded: cardType === ProxyCardType.Expand
    readonly property real inner: width - 24
    readonly property real nameHeight: (cardType === ProxyCardType.Min ? 1 : 2) * Theme.measure.bodyMediumHeight
    readonly property real rowY: 10 + nameHeight + 8
    readonly property real lineHeight: Theme.measure.labelSmallHeight
    readonly property bool interacting: area.containsMouse || area.pressed || focused
    readonly property bool overDelay: delayKind !== ProxyDelayKind.Running && area.containsMouse
                                      && area.mouseX >= delay.x - 2 && area.mouseX <= delay.x + delay.width + 2
                                      && area.mouseY >= delay.y - 2 && area.mouseY <= delay.y + delay.height + 2

    property ProxyTypeTip _typeTip: null

    signal clicked()
    signal testClicked()

    // The primary colour as it lies over the whole card while the pointer or the focus is on
    // it (more while pressed).
    function _tint() {
        const primary = Theme.colors.primary
        return Qt.rgba(primary.r, primary.g, primary.b, area.pressed ? 0.1 : 0.08)
    }

    // The tooltip of the type, while it is cut and the pointer is on the card.
    function _holdTypeTip(on) {
        if (on && !_typeTip && typeLabel.visible && typeLabel.truncated) {
            const tip = Qt.createComponent("ProxyTypeTip.qml").createObject(typeLabel) as ProxyTypeTip
            tip.text = Qt.binding(() => typeLabel.text)
            tip.pointed = Qt.binding(() => area.containsMouse && area.mouseX >= typeLabel.x
                                     && area.mouseX <= typeLabel.x + typeLabel.width
                                     && area.mouseY >= typeLabel.y && area.mouseY <= typeLabel.y + typeLabel.height)
            _typeTip = tip
        } else if (!on && _typeTip) {
            _typeTip.destroy()
            _typeTip = null
        }
    }

    objectName: "proxyCard"
    radius: 12
    color: interacting ? Qt.tint(style.background, _tint()) : style.background
    border.width: focused ? 2 : style.borderWidth
    border.color: focused ? Theme.colors.primary
                          : interacting ? Qt.tint(style.borderColor, _tint()) : style.borderColor
    // One of the group's choices: a radio button, checked while it is the group's choice.
    Accessible.role: Accessible.RadioButton
    Accessible.ignored: !shown
    Accessible.name: name
    // What the card shows under the name: the type (the description when expanded) and the
    // delay once tested.
    Accessible.description: Style.joined([expanded ? desc : type,
                                          delayKind === ProxyDelayKind.Measured
                                          || delayKind === ProxyDelayKind.Failed ? delayText : ""])
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: root.clicked()

    CardStyle {
        id: style

        colors: Theme.colors
        selected: root.selected
        interacting: root.interacting
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.overDelay ? Qt.PointingHandCursor : Qt.ArrowCursor
        onContainsMouseChanged: root._holdTypeTip(containsMouse)
        onClicked: mouse => {
            if (root.delayKind !== ProxyDelayKind.Running && mouse.x >= delay.x - 2 && mouse.x <= delay.x + delay.width + 2
                    && mouse.y >= delay.y - 2 && mouse.y <= delay.y + delay.height + 2)
                root.testClicked()
            else
                root.clicked()
        }
        onPressAndHold: mouse => {
            root._holdTypeTip(true)
            if (root._typeTip && typeLabel.contains(mapToItem(typeLabel, mouse.x, mouse.y)))
                root._typeTip.show()
        }
    }

    Text {
        id: nameLabel

        objectName: "proxyName"
        visible: !root.nameEmoji
        x: 12
        y: 10
        width: root.inner
        height: root.nameHeight
        text: root.nameEmoji ? "" : root.name
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: root.cardType === ProxyCardType.Min ? 1 : 2
        elide: Text.ElideRight
        font: Theme.textTheme.bodyMedium
        color: Theme.colors.onSurface
        // Lines as an EmojiText sets them: one body line apart, the glyphs on the body font's
        // baseline, so a Chinese name keeps its two lines and sits where a name with emoji does.
        onLineLaidOut: line => {
            line.y = line.number * Theme.measure.bodyMediumHeight
                     + Style.lineShift(nameLabel.text, nameLabel.font, nameLabel.width, line.number)
            line.height = Theme.measure.bodyMediumHeight
        }
    }
    Loader {
        x: 12
        y: 10
        width: root.inner
        height: root.nameHeight
        active: root.nameEmoji
        sourceComponent: EmojiText {
            objectName: "proxyName"
            font: Theme.textTheme.bodyMedium
            color: Theme.colors.onSurface
            elide: true
        }
        onLoaded: {
            const label = item as EmojiText
            label.text = Qt.binding(() => root.name)
            label.maxLines = Qt.binding(() => root.cardType === ProxyCardType.Min ? 1 : 2)
        }
    }

    // The type at the left of the delay (the small sizes); the full text shows in a tooltip
    // when it is cut and the pointer rests on it.
    Text {
        id: typeLabel

        objectName: "proxyType"
        visible: !root.expanded
        x: 12
        y: root.rowY
        width: Math.max(0, delay.x - 4 - x)
        height: Theme.measure.bodySmallHeight
        text: root.type
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
        font: Theme.textTheme.bodySmall
        color: Style.opacity(Theme.colors.onSurface, 80)
    }

    // The description (the expanded size).
    Loader {
        x: 12
        y: root.rowY
        width: root.inner
        height: Theme.measure.bodySmallHeight
        active: root.expanded
        sourceComponent: EmojiText {
            objectName: "proxyDesc"
            font: Theme.textTheme.bodySmall
            color: Style.opacity(Theme.colors.onSurface, 80)
            maxLines: 1
            elide: true
        }
        onLoaded: (item as EmojiText).text = Qt.binding(() => root.desc)
    }

    // The delay: the bolt to test an untested proxy, else the measured time or "Timeout" in
    // the colour of its band; hidden while the test runs.
    Text {
        id: delay

        readonly property bool glyph: root.delayKind === ProxyDelayKind.Untested

        objectName: glyph ? "delayTestIcon" : "delayText"
        visible: root.delayKind !== ProxyDelayKind.Running
        x: root.expanded ? 12 : root.width - 12 - width
        y: root.expanded ? root.rowY + Theme.measure.bodySmallHeight + 6
                         : root.rowY + (Theme.measure.bodySmallHeight - height) / 2
        width: glyph ? root.lineHeight : Math.min(implicitWidth, root.expanded ? root.inner : root.inner / 2)
        height: root.lineHeight
        text: glyph ? "bolt" : root.delayText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: glyph ? Text.AlignHCenter : root.expanded ? Text.AlignLeft : Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font: glyph ? Qt.font({ family: Theme.iconFontFamily, pixelSize: root.lineHeight })
                    : Theme.textTheme.labelSmall
        color: glyph ? Theme.colors.primary : root.delayColor
    }
    // Made in the background: a delay test starts dozens of these at once.
    Loader {
        objectName: "delayRunning"
        active: root.delayKind === ProxyDelayKind.Running
        asynchronous: true
        x: root.expanded ? 12 : root.width - 12 - width
        y: delay.y
        width: root.lineHeight
        height: root.lineHeight
        sourceComponent: DelayIndicator {}
        onLoaded: (item as DelayIndicator).type = Qt.binding(() => root.delayAnimation)
    }

    Loader {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        active: root.fixed
        sourceComponent: Rectangle {
            objectName: "fixedMark"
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
}
