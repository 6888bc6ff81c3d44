import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// A titled block of a gallery page.
ColumnLayout {
    id: root

    property string title
    default property alias content: body.data

    Layout.fillWidth: true
    spacing: 8

    Text {
        text: root.title
        font: Theme.textTheme.titleMedium
        color: Theme.colors.primary
    }
    Flow {
        id: body

        Layout.fillWidth: true
        spacing: 12
    }
}
