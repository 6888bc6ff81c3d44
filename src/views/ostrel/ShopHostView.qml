import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Ostrel
import Tavrix.L10n
import Tavrix.Views.Shop

// The shop page of the navigation, in the application's scaffold. The panel's shop page
// goes into the body.
CommonScaffold {
    title: AppLocalizations.shop

    PanelShopStandalone {
        objectName: "shop"
        anchors.fill: parent
        focus: true
    }
}
