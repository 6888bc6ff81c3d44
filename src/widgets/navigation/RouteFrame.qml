import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// One route on screen: its barrier, its view placed by the route's kind, and the entrance and
// exit along `progress` (0 hidden, 1 shown; each kind puts it through its own curves). Made
// by OverlayHost; it goes away by itself once the route has closed and the exit has played.
RouteFrameBase {
    id: root

    anchors.fill: parent
    focus: true
    visible: !coveredAbove

    // A page asked for by name while it is being made (see below).
    property var _incubator: null
    property RouteBackdrop _blur: null

    // The view exists: placed, focused and brought in.
    function _show(made) {
        view = made
        // A sheet's content that asks for it is told which presentation it is shown in;
        // a page without the property (one asked for by name) is shown as it is.
        if ((isPage || isSide || isBottom) && "sheetType" in view)
            view.sheetType = kind
        view.anchors.fill = holder
        view.focus = true
        if (view.done)
            view.done.connect(value => root.navigator.close(root.route, value))
        forceActiveFocus()
        enter.start()
    }

    function _failed(component) {
        console.warn("RouteFrame: cannot create the view:", component.errorString())
        navigator.dismiss(route)
    }

    // The parts only some kinds have, made for those alone: a page (the most frequent kind,
    // and the one opened with a whole screen in it) is made with none of them.
    function _makeParts() {
        if (isDialog || isSide)
            _blur = blurPart.createObject(root, { frame: root })
        if (!isPage && !isContainer)
            barrierPart.createObject(root, { frame: root })
        if (isSide || isBottom)
            barrierSemanticsPart.createObject(root, { frame: root })
        if (isBottom)
            _dragArea = dragAreaPart.createObject(holder, { frame: root })
        // A side sheet is announced as a dialog named by the title it shows, except where the
        // platform's own sheets are not named.
        if (isSide) {
            holder.Accessible.role = Accessible.Dialog
            if (Qt.platform.os !== "osx" && Qt.platform.os !== "macos" && Qt.platform.os !== "ios")
                holder.Accessible.name = Qt.binding(() => root.view && typeof root.view.title === "string"
                                                          && root.view.title !== ""
                                                          ? root.view.title : AppLocalizations.dialog)
        }
    }

    Component.onCompleted: {
        route.hold()
        Navigator.markRoute(root, route)
        _makeParts()
        // A page asked for by name takes the component loaded ahead of it, if any.
        const component = route.component ? route.component
                                          : PageComponents.component(route.source)
        const properties = Object.assign({}, route.properties)
        // A container draws its own motion along the route's.
        if (isContainer) {
            properties.routeProgress = Qt.binding(() => root.progress)
            properties.routeClosing = Qt.binding(() => root.closing)
        }
        // A page asked for by name can be a whole screen: it is made in the background, a
        // few milliseconds a frame (the window's incubation controller), so that the window
        // keeps drawing, and slides in once made. It is made at the size it will have.
        if (isPage && !route.component && component.status === Component.Ready) {
            properties.width = root.width
            properties.height = root.height
            const incubator = component.incubateObject(holder, properties, Qt.Asynchronous)
            if (incubator.status === Component.Ready) {
                _show(incubator.object)
                return
            }
            _incubator = incubator
            incubator.onStatusChanged = status => {
                root._incubator = null
                if (status === Component.Ready)
                    root._show(incubator.object)
                else
                    root._failed(component)
            }
            return
        }
        const made = component.createObject(holder, properties)
        if (made)
            _show(made)
        else
            _failed(component)
    }
    onClosingChanged: {
        if (!closing)
            return
        // Left before it was made: made now, so that it leaves the way a made view does.
        if (_incubator)
            _incubator.forceCompletion()
        enter.stop()
        exit.start()
    }

    NumberAnimation {
        id: enter

        target: root
        property: "progress"
        to: 1
        duration: root.isDialog ? Motion.dialogEnter : root.isSide ? Motion.sideSheetEnter
                  : root.isBottom ? Motion.bottomSheetEnter : root.isPage ? Motion.pageSlide
                  : root.isContainer ? Motion.containerTransform : Motion.popup
    }
    SequentialAnimation {
        id: exit

        NumberAnimation {
            target: root
            property: "progress"
            to: 0
            duration: root.isDialog ? Motion.dialogExit : root.isSide ? Motion.sideSheetExit
                      : root.isBottom ? Motion.bottomSheetExit : root.isPage ? Motion.pageSlide
                      : root.isContainer ? Motion.containerTransform : Motion.popup
        }
        ScriptAction {
            script: {
                // Back to where it was before the route opened, unless the user has moved on
                // while the route left (typing into a field below, say).
                const current = root.Window.activeFocusItem
                if (root.returnFocus && (root.activeFocus || !current
                                         || current === root.Window.contentItem))
                    root.returnFocus.forceActiveFocus()
                const route = root.route
                root.destroy()
                route.release()
            }
        }
    }

    // The page below, blurred, for dialogs and the side sheets that ask for it. The software
    // renderer has no shaders to blur with: there the barrier alone dims the page, and the blur
    // is never made.
    Component {
        id: blurPart

        RouteBackdrop {}
    }

    // The barrier: dims the page and turns a tap into a pop attempt.
    Component {
        id: barrierPart

        RouteBarrier {}
    }

    // What assistive technology makes of a sheet's barrier: the part of it beside the sheet,
    // named, with closing the sheet as its action.
    Component {
        id: barrierSemanticsPart

        RouteBarrierSemantics {}
    }

    // A bottom sheet follows a drag down.
    Component {
        id: dragAreaPart

        RouteSheetDragArea {}
    }

    viewArea: holder

    RouteViewHolder {
        id: holder

        frame: root
    }

    ReaderShield {
        item: root
        active: root.modalAbove
    }

    // Tab and Shift+Tab stay inside the route's view.
    Keys.onTabPressed: event => moveFocus(true)
    Keys.onBacktabPressed: event => moveFocus(false)

    // The next (or previous) item of the focus chain inside the view, round from the last to
    // the first; the focus stays where it is when there is none. A view with an order of its
    // own (a dialog: its fields, then its buttons) moves the focus itself.
    function moveFocus(forward) {
        const dialog = view as CommonDialog
        if (dialog) {
            dialog.moveFocus(forward)
            return
        }
        const start = Window.activeFocusItem ? Window.activeFocusItem : root
        // Once round the chain, from wherever the focus is (inside the chain or not).
        let first = null
        for (let item = start.nextItemInFocusChain(forward); item && item !== start
             && item !== first; item = item.nextItemInFocusChain(forward)) {
            if (holder.contains(holder.mapFromItem(item, 0, 0)) && isInside(item)) {
                item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
            if (first === null)
                first = item
        }
    }

    function isInside(item) {
        for (let at = item; at; at = at.parent) {
            if (at === holder)
                return true
        }
        return false
    }
}
