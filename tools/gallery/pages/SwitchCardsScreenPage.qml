import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The dashboard's switch cards over the canned configuration; the demo opens the TUN sheet.
Flow {
    id: page

    function demo() {
        tunCard.clicked()
    }

    padding: 16
    spacing: 16

    TunButtonCard {
        id: tunCard

        width: 240
    }
    SystemProxyButtonCard { width: 240 }
    VpnButtonCard { width: 240 }
    DnsOverrideCard { width: 240 }
    SnifferOverrideCard { width: 240 }
    NtpOverrideCard { width: 240 }
    Ipv6SwitchCard { width: 240 }
    WakelockSwitchCard { width: 240 }
}
