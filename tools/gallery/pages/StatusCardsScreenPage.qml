import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The dashboard's six status cards over a canned core, at a quarter of a wide grid each.
Flickable {
    contentHeight: cards.implicitHeight + 32
    clip: true

    Flow {
        id: cards

        x: 16
        y: 16
        width: parent.width - 32
        spacing: DashboardContext.spacing(Theme.sizeScale)

        MemoryInfoCard { width: 220 }
        ConnectionsCountCard { width: 220 }
        FcmStatusCard { width: 220 }
        IntranetIpCard { width: 220 }
        OnlinePanelCard { width: 220 }
        ProvidersInfoCard { width: 220 }
    }
}
