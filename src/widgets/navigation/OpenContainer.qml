import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Shows `closedView` in place and opens `openView` over the whole navigator with the
// container transform: a surface grows from the closed view's rectangle to the full area
// while the closed content stays drawn in it and the page fades in over it; closing runs the
// motion back into the closed view's place, measured again then. The closed view itself
// travels into the moving surface and back, so its state survives the trip; while the page is
// open it stays in place, hidden. The page closes with `done(value)` or the back action.
Item {
    id: root

    property Component closedView: null
    property Component openView: null
    // A tap anywhere on the closed view (where its content does not take it) opens.
    property bool tappable: true
    // What a reader calls the tap that opens: the screen names what opens.
    property string accessibleName: AppLocalizations.open
    property ThemeColors colors: Theme.colors
    readonly property bool isOpen: _route !== null
    readonly property Item closedItem: _closed
    property Item _closed: null
    property Route _route: null

    function openContainer() {
        if (_route || !openView || !_closed)
            return
        _route = Navigator.showContainer(surface, {
            holder: holder,
            openView: root.openView,
            colors: root.colors
        })
    }

    function _build() {
        if (_closed)
            _closed.destroy()
        _closed = closedView ? closedView.createObject(holder, {
            width: Qt.binding(() => root.width),
            height: Qt.binding(() => root.height)
        }) : null
    }

    implicitWidth: _closed ? _closed.implicitWidth : 0
    implicitHeight: _closed ? _closed.implicitHeight : 0

    Component.onCompleted: _build()
    onClosedViewChanged: if (_closed || closedView) _build()

    Connections {
        target: root._route

        function onDone() {
            root._route = null
        }
    }

    ClosedViewHolder {
        id: holder

        objectName: "closedPlace"
        anchors.fill: parent
        view: root._closed

        MouseArea {
            objectName: "openArea"
            z: -1
            anchors.fill: parent
            enabled: root.tappable && !root.isOpen
            onClicked: root.openContainer()
            Accessible.role: Accessible.Button
            Accessible.name: root.accessibleName
            Accessible.onPressAction: root.openContainer()
        }
    }

    Component {
        id: surface

        ContainerSurface {}
    }
}
