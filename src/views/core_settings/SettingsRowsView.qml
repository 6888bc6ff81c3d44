import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.CoreSettings

// The rows of a settings table as a lazily built list: each section under its header, rows
// separated by hairlines, 16 free below the last row.
ListView {
    id: root

    property SettingsRows rows: null
    // Section headers; a sheet of a few rows shows none.
    property bool headers: true

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: rows
    footer: Item {
        width: 1
        height: 16
    }
    section.property: headers ? "section" : ""
    section.delegate: Component {
        ListHeader {
            required property string section

            objectName: "sectionHeader"
            width: ListView.view ? ListView.view.width : 0
            height: section !== "" ? implicitHeight : 0
            visible: section !== ""
            title: section
        }
    }
    ScrollBar.vertical: CommonScrollBar {}

    delegate: SettingsRowItem {}
}
