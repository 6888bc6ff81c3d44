import QtQuick

// A bottom sheet's drag area, following its route (see SheetDragArea).
SheetDragArea {
    id: dragArea

    // The frame that made it.
    required property RouteFrameBase frame

    sheet: true
    closing: dragArea.frame.closing
    navigator: dragArea.frame.navigator
    route: dragArea.frame.route
}
