import QtQuick

// One entry of a lazily built page view or list: its content is built while the entry is in
// view (`inView`, which the view binds, e.g. to SwipeView.isCurrentItem) and, when `keep` is
// set, stays alive with its state once the entry has left the view; without `keep` it is
// discarded then and built afresh on the next visit.
Item {
    id: root

    property Component content: null
    property bool keep: false
    property bool inView: true
    readonly property Item item: loader.item as Item
    // The content has been built and not discarded since.
    property bool _alive: false

    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0

    Loader {
        id: loader

        anchors.fill: parent
        active: root.inView || root.keep && root._alive
        sourceComponent: root.content
        onLoaded: root._alive = true
        onActiveChanged: if (!active) root._alive = false
    }
}
