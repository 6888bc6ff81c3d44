import QtQuick
import Tavrix.Widgets

// What a RouteFrame is made of and shows to the parts it makes (its barrier, blur, drag area
// and the holder of its view): the route, the kind's flags, the progress of its entrance and
// exit, and where its view lies. A type of its own so that those parts can name it: naming
// RouteFrame, which makes them, would make each file depend on the other.
FocusScope {

    required property Route route
    property Navigator navigator: Navigator
    property Item backdrop: null
    // Opened over a dialog or a sheet that lies on its page: it leaves the blur to that one.
    property bool overModal: false
    property Item returnFocus: null
    property real progress: 0
    // How far a bottom sheet has been dragged down from its place.
    readonly property real dragOffset: _dragArea ? _dragArea.dragOffset : 0
    readonly property int kind: route ? route.kind : Route.Dialog
    readonly property bool isDialog: kind === Route.Dialog
    readonly property bool isSide: kind === Route.SideSheet
    readonly property bool isBottom: kind === Route.BottomSheet
    readonly property bool isPage: kind === Route.Page
    readonly property bool isPopup: kind === Route.Popup
    readonly property bool isContainer: kind === Route.Container
    readonly property bool closing: !route || route.closing
    property Item view: null
    readonly property real viewWidth: !view ? 0
        : isPage || isContainer || isBottom && width <= 640 ? width
        : isBottom ? 640
        : isSide ? Math.min(view.implicitWidth > 0 ? view.implicitWidth : maxWidth, maxWidth)
        : view.implicitWidth
    readonly property real viewHeight: !view ? 0
        : isPage || isSide || isContainer ? height
        : isBottom ? Math.min(view.implicitHeight,
                              scrollControlled ? height : height * 9 / 16)
        : view.implicitHeight
    readonly property point popupAt: !isPopup ? Qt.point(0, 0) : OverlayLayout.placePopup(
        Qt.size(width, height), Qt.size(viewWidth, viewHeight),
        OverlayLayout.popupReference(anchor, Qt.point(0, 0)))
    // What the route asked for, kept while the route goes away before the frame.
    readonly property real maxWidth: route ? route.maxWidth : 0
    readonly property bool scrollControlled: route ? route.scrollControlled : false
    readonly property bool blur: route ? route.blur : false
    readonly property point anchor: route ? route.anchor : Qt.point(0, 0)
    // Where the view lies (RouteFrame's holder of it).
    property Item viewArea: null
    // A page or container that has come in covers everything below it (see OverlayHost).
    readonly property bool covers: (isPage || isContainer) && progress >= 1 && !closing
    property bool coveredAbove: false
    // A dialog, a sheet or a menu is modal while it is open: what it lies over stays drawn, live,
    // but out of reach of the pointer (the barrier), the keyboard (OverlayHost keeps Tab in the
    // topmost) and a screen reader (a ReaderShield over what lies below).
    readonly property bool modal: (isDialog || isSide || isBottom || isPopup) && !closing
    // A dialog, a sheet or a menu is open above it: a reader does not reach it.
    property bool modalAbove: false
    // A bottom sheet's drag area, once made.
    property SheetDragArea _dragArea: null
}
