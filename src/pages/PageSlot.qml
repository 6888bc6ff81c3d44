import QtQuick
import Tavrix.Pages

// One page of the shell, at its place on the strip's track. The page stands in a page stack of
// its own, so what it opens stays inside the page area. The page is built once and kept in that
// stack in both layouts: a window crossing the narrow width neither builds it again nor takes
// away what it opened (an editor, a sheet, a dialog over it).
Item {
    id: slot

    required property int index
    required property string name
    required property url source
    required property bool keep
    // What the page's view is given when it is created.
    required property var properties
    readonly property bool shown: index === HomeModel.pageIndex
    // A page is built when it is first shown; a kept one stays alive from then on.
    property bool visited: shown
    readonly property bool live: shown || keep && visited

    objectName: "page_" + name
    x: index * width
    width: parent ? parent.width / Math.max(1, HomeModel.count) : 0
    height: parent ? parent.height : 0
    // Only while on screen (the strip moving through it included): a kept page out of view
    // stays out of the accessibility tree and the focus chain.
    visible: live && parent && Math.abs(parent.x + x) < width
    onShownChanged: if (shown) visited = true

    Loader {
        objectName: "pageLoader"
        anchors.fill: parent
        active: slot.live
        Component.onCompleted: setSource("NestedPage.qml",
                                         { page: slot.source, pageProperties: slot.properties })
    }
}
