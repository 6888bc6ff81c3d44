import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Resources

// The resources page over canned geodata files; the demo opens the address dialog of the first.
ResourcesView {
    id: page

    function demo() {
        Navigator.showDialog(dialog, {
            title: "GeoIp",
            url: "https://mirror.example.net/geodata/geoip.dat",
            defaultUrl: "https://testingcf.jsdelivr.net/gh/MetaCubeX/meta-rules-dat@release/geoip-only-cn-private.dat"
        })
    }

    Component {
        id: dialog

        GeoUrlDialog {}
    }
}
