import QtQuick
import Tavrix.Views.Proxies

// One tab's page: the grid of its group while the page is `wanted`, made in the background so
// the window keeps drawing while its cards are built (the engine's incubation controller,
// which every window sets, gives the work a few milliseconds a frame); `ready` once the grid
// and the cards in view exist. A page no longer wanted stops making its grid, or lets its
// grid and cards go a moment later (not in the frame that shows the next page, and not at all
// when it is wanted again by then); the grid keeps its position in the view model, and one
// made again starts there.
// `viewModel` and `groupName` are read when the grid is made.
Item {
    id: root

    property ProxiesViewModel viewModel: null
    property string groupName
    property bool wanted: true
    // The grid, once it is ready.
    readonly property ProxyGroupGrid grid: loader.status === Loader.Ready ? loader.item as ProxyGroupGrid : null

    signal ready()

    Timer {
        id: release

        interval: 250
        onTriggered: loader.source = ""
    }

    Loader {
        id: loader

        anchors.fill: parent
        asynchronous: true
        onLoaded: root.ready()
    }

    // The grid starts with its group and its size, so the cards in view are made with it, in
    // the background (a grid without a size would make them later, all at once).
    function _load() {
        if (!wanted)
            return
        release.stop()
        if (loader.status === Loader.Null && width > 0 && height > 0)
            loader.setSource(Qt.resolvedUrl("ProxyGroupGrid.qml"),
                             { viewModel: root.viewModel, groupName: root.groupName })
    }

    onWantedChanged: {
        if (wanted)
            _load()
        else if (loader.status === Loader.Loading)
            loader.source = ""
        else
            release.restart()
    }
    onWidthChanged: _load()
    onHeightChanged: _load()
    Component.onCompleted: _load()
}
