import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// Wraps a Text or an EmojiText: when the text is wider than the space it is given, its full
// text shows in a tooltip above it on a long press or when the pointer rests on it. Any other
// content is shown as it is.
Item {
    id: root

    default property Item child: null
    readonly property bool cut: child !== null && Style.isTextItem(child)
                                && child.implicitWidth > root.width

    // A reader is given the whole text by the text itself; the tooltip only repeats it.
    Accessible.ignored: true
    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0

    onChildChanged: {
        if (!child)
            return
        child.parent = root
        child.width = Qt.binding(() => root.width)
    }

    HoverHandler {
        id: hover

        enabled: root.cut
    }
    TapHandler {
        enabled: root.cut
        gesturePolicy: TapHandler.DragThreshold
        onLongPressed: tip.open()
    }
    ToolTip {
        id: tip

        text: root.cut ? Style.textOf(root.child) : ""
        visible: root.cut && hover.hovered
        delay: Style.pressAndHoldInterval
        timeout: 1500
    }
}
