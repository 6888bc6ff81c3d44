import QtQuick
import Tavrix.Views.Account

// The panel's account page over a canned account; the demo opens the recharge dialog.
PanelAccountStandalone {
    id: page

    function demo() {
        page.openDialog("recharge")
    }

    websiteUrl: "https://tavrix.example"
}
