import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Dashboard
import Tavrix.Views.Providers

// The way to the providers the core loaded.
StatusCard {
    objectName: "providersInfoCard"
    interactive: true
    info: Info {
        label: "INFO"
        icon: "poll"
    }
    onClicked: Navigator.showExtend(providersSheet)

    Component {
        id: providersSheet

        ProvidersView {}
    }

    Text {
        anchors.bottom: parent.bottom
        width: parent.width
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: "Rule & Providers"
        elide: Text.ElideRight
        font: Theme.textTheme.bodyMedium
        color: Theme.colors.onSurface
    }
}
