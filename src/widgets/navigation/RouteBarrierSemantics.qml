import QtQuick
import Tavrix.Widgets
import Tavrix.L10n

// What assistive technology makes of a sheet's barrier: the part of it beside the sheet,
// named for what it does (closing the sheet), with that as its action.
Item {
    id: semantics

    // The frame that made it.
    required property RouteFrameBase frame

    objectName: "barrierSemantics"
    z: -1
    width: semantics.frame.isSide ? Math.max(0, semantics.frame.viewArea.x)
                                  : semantics.frame.width
    height: semantics.frame.isBottom ? Math.max(0, semantics.frame.viewArea.y)
                                     : semantics.frame.height
    Accessible.role: Accessible.Button
    Accessible.name: AppLocalizations.closeTarget(semantics.frame.isSide
                                                   ? AppLocalizations.sideSheet
                                                   : AppLocalizations.bottomSheet)
    Accessible.onPressAction: if (!semantics.frame.closing)
                                  semantics.frame.navigator.maybePop(semantics.frame.route)
}
