import QtQuick
import Tavrix.Widgets

// Where a route's view lies along its frame's `progress`, by the route's kind: a page slides in
// from the side, a side sheet from its edge, a bottom sheet rises (and follows a drag down), a
// dialog grows and fades in at the centre, a menu unfolds from its anchor. A click or the
// pointer's hover on the view does not reach what lies below it.
Item {
    id: holder

    // The frame that holds it.
    required property RouteFrameBase frame
    readonly property real popupEased: Motion.transform(Motion.easeIn, holder.frame.progress)

    objectName: "routeView"
    width: holder.frame.viewWidth
    height: holder.frame.viewHeight
    x: holder.frame.isContainer ? 0
       : holder.frame.isSide ? OverlayLayout.sideSheetX(holder.frame.width, width,
                                                        holder.frame.progress)
       : holder.frame.isPage ? holder.frame.width
                               * (1 - Motion.transform(Motion.fastInSlowOut, holder.frame.progress))
       : holder.frame.isPopup ? holder.frame.popupAt.x
       : (holder.frame.width - width) / 2
    y: holder.frame.isBottom ? holder.frame.height
                               - height * Motion.transform(Motion.decelerate, holder.frame.progress)
                               + holder.frame.dragOffset
       : holder.frame.isPopup ? holder.frame.popupAt.y + OverlayLayout.popupShift(popupEased)
       : holder.frame.isDialog ? (holder.frame.height - height) / 2
       : 0
    opacity: holder.frame.isDialog ? (holder.frame.closing ? holder.frame.progress
                                                           : Math.min(1, holder.frame.progress / 0.3))
             : holder.frame.isPopup ? OverlayLayout.popupOpacity(popupEased)
             : 1
    scale: holder.frame.isDialog && !holder.frame.closing
           ? 0.8 + 0.2 * Motion.transform(Motion.decelerate, holder.frame.progress)
           : holder.frame.isPopup ? OverlayLayout.popupScale(popupEased) : 1
    transformOrigin: holder.frame.isPopup ? Item.TopRight : Item.Center
    clip: holder.frame.isSide || holder.frame.isBottom

    // A button below shows no hover and no tooltip under the view. It only takes the pointer
    // away from what lies below and acts on nothing, so a reader does not list it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        Accessible.ignored: true
    }
}
