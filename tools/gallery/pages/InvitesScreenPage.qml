import QtQuick
import Tavrix.Views.Account

// The invitations page over canned figures, codes and records; the demo opens the withdrawal.
PanelInvitesPage {
    id: page

    function demo() {
        page.model.prepareWithdraw()
    }

    hasUser: true
}
