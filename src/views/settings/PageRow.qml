import QtQuick
import Tavrix.Widgets

// A settings row that opens a page over the whole window (never a side sheet): the page's QML
// file `pageSource`, inside a scaffold titled with the row's title and carrying `actions`
// (components of bar buttons) when `wrap`, else alone. A row without a page does nothing.
SettingsRow {
    id: root

    property string pageSource
    property bool wrap: true
    property var actions: []

    interactive: pageSource !== ""
    onClicked: Navigator.showExtend(subPage, {
        pageSource: root.pageSource,
        title: root.title,
        actions: root.actions,
        wrap: root.wrap
    }, 0, true, true)

    Component {
        id: subPage

        SettingsSubPage {}
    }
}
