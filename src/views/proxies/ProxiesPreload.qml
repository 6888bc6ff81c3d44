import QtQuick

// Loads the types of the proxies screen in the background, `delay` ms after it is made, and
// keeps them loaded while it lives. The screen is the heaviest to open and most of that is
// loading its types (and those of the sheets it opens): with them loaded, opening it only
// makes its objects. The home makes one, so the types load once the dashboard is up.
QtObject {
    id: root

    property int delay: 2000
    // The screen's component, loading or loaded.
    property Component screen: null
    readonly property bool ready: screen !== null && screen.status === Component.Ready

    property Timer _start: Timer {
        interval: root.delay
        running: true
        onTriggered: root.screen = Qt.createComponent(Qt.resolvedUrl("ProxiesView.qml"),
                                                      Component.Asynchronous)
    }
}
