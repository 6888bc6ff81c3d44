import QtQuick
import Tavrix.Widgets

// Holds the instance inside a SwitcherSlot, sized to it and placed by the switcher's
// alignment inside its margins.
Item {
    id: holder

    required property SwitcherSlot frame
    readonly property Item child: children.length > 0 ? children[0] : null
    readonly property AlignedBox switcher: frame.switcher
    readonly property real freeWidth: switcher
                                      ? frame.width - switcher.leftMargin - switcher.rightMargin - width
                                      : 0
    readonly property real freeHeight: switcher
                                       ? frame.height - switcher.topMargin - switcher.bottomMargin - height
                                       : 0
    readonly property int alignment: switcher ? switcher.alignment : Qt.AlignLeft | Qt.AlignVCenter

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0
    width: child ? child.width : 0
    height: child ? child.height : 0
    x: (switcher ? switcher.leftMargin : 0)
       + (alignment & Qt.AlignRight ? freeWidth : alignment & Qt.AlignHCenter ? freeWidth / 2 : 0)
    y: (switcher ? switcher.topMargin : 0)
       + (alignment & Qt.AlignBottom ? freeHeight : alignment & Qt.AlignTop ? 0 : freeHeight / 2)
}
