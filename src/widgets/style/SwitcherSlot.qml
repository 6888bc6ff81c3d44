import QtQuick
import Tavrix.Widgets

// The animated frame a ChildSwitcher puts each instance in: the instance goes into `holder`;
// the frame plays its entrance when created with `entering` and leaves (animating, then
// destroying itself) on `leave`.
Item {
    property AlignedBox switcher: null
    property bool entering: false
    property Item holder: null

    signal leave
}
