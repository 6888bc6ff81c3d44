import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// Shows the navigator's routes above the window's pages: dialogs, sheets, side sheets,
// pushed pages and popup menus, each in a RouteFrame. Escape (and the platform's back key, and
// the mouse's back button) is the back action. Put it last in the window so it lies over
// everything; `backdrop` is the page content that blurred routes blur (a route over a pushed
// page blurs that page). Once a page or container route has come in, what lies below it (the
// backdrop and the routes under it) is hidden: out of sight, it is also out of the
// accessibility tree and the focus chain. So is the page below a dialog or sheet once it has
// come in, which draws that page in its place while it is hidden (see RouteFrame.modal): a
// still of it, taken just before it is hidden (a copy made live would leave out what draws
// through a layer of its own, a switch's handle, say, as its layer goes with its visibility).
Item {
    id: root

    property Navigator navigator: Navigator
    property Item backdrop: null
    // Loaded with the first message, not with the window.
    property Component _messageDialog: null
    // A route covers the backdrop.
    property bool covered: false
    // A modal route hides the backdrop, which it draws itself.
    property bool backdropHidden: false
    // The address of the still of the backdrop taken to hide it, else "".
    property string backdropSnapshot: ""
    // The items whose stills are being taken.
    property var _grabbing: []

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

    // Every frame under a covering one is hidden, topmost first. Of the dialogs, sheets and
    // menus open on top, the lowest dialog or sheet, once it has come in right over the page it
    // lies over (no other route between), hides that page and draws it in its place; what
    // opens over it keeps the page hidden. The topmost dialog or sheet that has come in over
    // others hides those too (a question over a dialog) and draws them in their place.
    function _updateCover() {
        let covering = false
        let lowest = null
        let below = null
        let onTop = true
        // The dialogs, sheets and menus open on top, topmost first.
        const run = []
        for (let i = children.length - 1; i >= 0; --i) {
            const frame = children[i] as RouteFrame
            if (!frame)
                continue
            frame.coveredAbove = covering
            covering = covering || frame.covers
            if (frame.closing || !onTop)
                continue
            if (below === lowest && lowest !== null)
                below = frame
            if (frame.isDialog || frame.isSide || frame.isBottom) {
                lowest = frame
                below = lowest
                run.push(frame)
            } else if (frame.isPopup) {
                run.push(frame)
            } else {
                onTop = false
            }
        }
        if (below === lowest)
            below = null
        covered = covering
        const hiding = lowest !== null && lowest.modal && lowest.backdrop !== null
                       && (below === null ? lowest.backdrop === root.backdrop
                                          : lowest.backdrop === below)
        const topModal = run.findIndex(frame => frame.modal)
        const underTop = topModal < 0 ? [] : run.slice(topModal + 1)
        const drawnBottomFirst = underTop.slice().reverse()
        // What a modal is to hide: hidden once a still of it is taken.
        const pageHidden = hiding && root._hideOnceTaken(below === null ? root.backdrop : below)
        for (let i = 0; i < children.length; ++i) {
            const frame = children[i] as RouteFrame
            if (!frame)
                continue
            frame.hidesBelow = hiding && frame === lowest
            const isPageBelow = hiding && frame === below
            const hides = isPageBelow || underTop.includes(frame)
            frame.modalAbove = isPageBelow ? pageHidden : hides && root._hideOnceTaken(frame)
            if (!hides)
                frame.snapshot = ""
            // Set only when it changes: the covers made for it take up the stills they show.
            const drawn = topModal >= 0 && frame === run[topModal] ? drawnBottomFirst : []
            if (drawn.length !== frame.framesBelow.length
                    || drawn.some((item, index) => item !== frame.framesBelow[index]))
                frame.framesBelow = drawn
        }
        backdropHidden = hiding && below === null && pageHidden
        if (!(hiding && below === null))
            backdropSnapshot = ""
    }

    // The still of an item a modal hides (the backdrop or a frame): its address, else "".
    function _snapshotOf(item) {
        return item === root.backdrop ? root.backdropSnapshot : item.snapshot
    }

    // Whether `item` can be hidden now: once a still of it has been taken; until then it stays
    // shown and the still is asked for. The still is kept by the covers that show it: they take
    // it up from its address while it is being handed over, as it goes with what took it.
    function _hideOnceTaken(item) {
        if (_snapshotOf(item) !== "")
            return true
        if (_grabbing.includes(item))
            return false
        const asked = item.grabToImage(result => {
            root._grabbing = root._grabbing.filter(grabbed => grabbed !== item)
            if (item === root.backdrop)
                root.backdropSnapshot = result.url
            else
                item.snapshot = result.url
            root._updateCover()
        })
        if (asked) {
            _grabbing = _grabbing.concat([item])
            return false
        }
        // Still hidden from an earlier still: taken once it is shown again.
        if (!item.visible)
            Qt.callLater(root._updateCover)
        return false
    }

    // Stills taken at another size (or in other colours) no longer show what lies below: each
    // hidden item is shown again and taken anew.
    function _retakeSnapshots() {
        backdropSnapshot = ""
        for (let i = 0; i < children.length; ++i) {
            const frame = children[i] as RouteFrame
            if (frame)
                frame.snapshot = ""
        }
        _updateCover()
    }

    onWidthChanged: _retakeSnapshots()
    onHeightChanged: _retakeSnapshots()
    Connections {
        target: Theme

        function onSchemeChanged() {
            root._retakeSnapshots()
        }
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
        when: root.backdrop !== null && (root.covered || root.backdropHidden)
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
                returnFocus: root._focusToReturn()
            }) as RouteFrame
            if (!frame) {
                root.navigator.dismiss(route)
                return
            }
            frame.coversChanged.connect(root._updateCover)
            frame.modalChanged.connect(root._updateCover)
            frame.closingChanged.connect(root._updateCover)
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

        // A quit the user asked for. Nothing held: quit at once. Unsaved changes: Save (then
        // quit once they are saved and nothing else is held), Discard (quit), Cancel. Typed
        // input: Exit or Cancel. Cancel has the focus; Cancel, Enter and a dismissed question
        // stay.
        function onExitConfirmationRequested(requestId) {
            const held = root.navigator.heldInput()
            if (held === CommonPopScope.NoInput) {
                AppNavigator.finish(requestId, true)
                return
            }
            const unsaved = held === CommonPopScope.UnsavedChanges
            if (!root._messageDialog)
                root._messageDialog = Qt.createComponent("MessageDialog.qml")
            const route = root.navigator.showDialog(root._messageDialog, {
                objectName: "exitQuestion",
                title: AppLocalizations.exit,
                message: unsaved ? AppLocalizations.saveChanges : AppLocalizations.exitInputTip,
                confirmText: unsaved ? AppLocalizations.save : AppLocalizations.exit,
                discardText: unsaved ? AppLocalizations.discard : ""
            })
            route.done.connect((value, hasValue) => {
                if (unsaved && hasValue && value === true) {
                    root.navigator.saveHeldChanges()
                    // A save that asks for more (a name) leaves the editor open: no quit.
                    Qt.callLater(() => AppNavigator.finish(requestId,
                        root.navigator.heldInput() === CommonPopScope.NoInput))
                    return
                }
                AppNavigator.finish(requestId, hasValue && (value === true || value === "discard"))
            })
        }
    }

    Component {
        id: frameComponent

        RouteFrame {}
    }
}
