import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Shows the navigator's routes above the window's pages: dialogs, sheets, side sheets,
// pushed pages and popup menus, each in a RouteFrame. Escape (and the platform's back key, and
// the mouse's back button) is the back action. Put it last in the window so it lies over
// everything; `backdrop` is the page content that blurred routes blur (a route over a pushed
// page blurs that page). Once a page or container route has come in, what lies below it (the
// backdrop and the routes under it) is hidden: out of sight, it is also out of the
// accessibility tree and the focus chain. What lies under an open dialog, sheet or menu stays
// shown as it is, live, dimmed by the barrier: the barrier keeps the pointer from it, Tab goes
// round the topmost of them only, and a ReaderShield keeps a screen reader out of it.
Item {
    id: root

    property Navigator navigator: Navigator
    property Item backdrop: null
    // Loaded with the first message, not with the window.
    property Component _messageDialog: null
    // A route covers the backdrop.
    property bool covered: false
    // A dialog, sheet or menu is open over the backdrop.
    property bool backdropShielded: false
    // The topmost route, when it is a dialog, a sheet or a menu: it keeps the keyboard.
    property RouteFrame _topModal: null

    // What a blurred route blurs: the topmost page (or container) already shown, which hides
    // everything under it, else the backdrop.
    function _pageBelow() {
        for (let i = children.length - 1; i >= 0; --i) {
            const frame = children[i] as RouteFrame
            if (frame && (frame.isPage || frame.isContainer) && !frame.closing)
                return frame
        }
        return root.backdrop
    }

    // Whether a dialog or a sheet lies open over that page: a route over it (a question over a
    // dialog) blurs nothing again, so that the dialog stays in sight under it.
    function _modalOnPage() {
        for (let i = children.length - 1; i >= 0; --i) {
            const frame = children[i] as RouteFrame
            if (!frame || frame.closing)
                continue
            if (frame.isPage || frame.isContainer)
                return false
            if (frame.isDialog || frame.isSide || frame.isBottom)
                return true
        }
        return false
    }

    // Every frame under a covering one is hidden, and every frame under an open dialog, sheet
    // or menu is kept from a reader, topmost first; so is the backdrop.
    function _updateCover() {
        let covering = false
        let modalAbove = false
        let top = null
        for (let i = children.length - 1; i >= 0; --i) {
            const frame = children[i] as RouteFrame
            if (!frame)
                continue
            frame.coveredAbove = covering
            frame.modalAbove = modalAbove
            covering = covering || frame.covers
            if (frame.closing)
                continue
            if (top === null)
                top = frame
            modalAbove = modalAbove || frame.modal
        }
        covered = covering
        backdropShielded = modalAbove
        _topModal = top !== null && top.modal ? top : null
    }

    ReaderShield {
        item: root.backdrop
        active: root.backdropShielded
    }

    // Where the focus goes back to once a route pushed now closes: the item that has it, or,
    // when that lies in a route on its way out (a menu whose choice opens a dialog, a question
    // whose answer asks the next one), the place that route would have given it back to.
    function _focusToReturn() {
        let item = root.Window.activeFocusItem
        for (let i = children.length - 1; i >= 0 && item; --i) {
            const frame = children[i] as RouteFrame
            if (frame && frame.closing && (item === frame || frame.isInside(item)))
                item = frame.returnFocus
        }
        return item
    }

    Binding {
        target: root.backdrop
        property: "visible"
        value: false
        when: root.backdrop !== null && root.covered
    }

    anchors.fill: parent
    z: 1000

    Binding {
        target: root.navigator
        property: "viewWidth"
        value: root.width
        when: root.width > 0
    }

    Shortcut {
        sequences: ["Esc", "Back"]
        context: Qt.WindowShortcut
        onActivated: root.navigator.back()
    }
    // Tab and Shift+Tab go round the topmost dialog, sheet or menu, never to what lies under it.
    // A control that takes the key for itself (a text field, a key recorder) still gets it.
    Shortcut {
        sequence: "Tab"
        context: Qt.WindowShortcut
        enabled: root._topModal !== null
        onActivated: root._topModal.moveFocus(true)
    }
    Shortcut {
        sequences: ["Backtab", "Shift+Tab"]
        context: Qt.WindowShortcut
        enabled: root._topModal !== null
        onActivated: root._topModal.moveFocus(false)
    }
    // The mouse's back button anywhere in the window, over the routes too. It takes no other
    // button, so every other press reaches what lies below. Not a control of its own: a reader
    // goes back through the page's Back button.
    MouseArea {
        objectName: "mouseBack"
        Accessible.ignored: true
        Accessible.role: Accessible.Button
        Accessible.name: AppLocalizations.back
        anchors.fill: parent
        z: 1
        acceptedButtons: Qt.BackButton
        onPressed: root.navigator.back()
    }

    Connections {
        target: root.navigator

        function onRoutePushed(route) {
            const frame = frameComponent.createObject(root, {
                route: route,
                navigator: root.navigator,
                backdrop: root._pageBelow(),
                overModal: root._modalOnPage(),
                returnFocus: root._focusToReturn()
            }) as RouteFrame
            if (!frame) {
                root.navigator.dismiss(route)
                return
            }
            frame.coversChanged.connect(root._updateCover)
            frame.closingChanged.connect(root._updateCover)
            root._updateCover()
        }
    }

    // Message dialogs that code below the interface asks for.
    Connections {
        target: AppNavigator

        function onMessageRequested(requestId, message, title, confirmText) {
            const properties = { message: message }
            if (title !== "")
                properties.title = title
            if (confirmText !== "")
                properties.confirmText = confirmText
            if (!root._messageDialog)
                root._messageDialog = Qt.createComponent("MessageDialog.qml")
            const route = root.navigator.showDialog(root._messageDialog, properties)
            route.done.connect((value, hasValue) =>
                AppNavigator.finish(requestId, hasValue ? value : undefined))
        }

        function onExitConfirmationRequested(requestId) {
            exitQuestion.ask(requestId)
        }
    }

    ExitQuestion {
        id: exitQuestion

        navigator: root.navigator
    }

    Component {
        id: frameComponent

        RouteFrame {}
    }
}
