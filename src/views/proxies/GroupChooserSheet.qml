import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Proxies

// The group chooser of the tab layout: a card per shown group in tab order, the current
// group's card selected. Tapping a card shows its tab, makes it the current group and closes
// the sheet.
AdaptiveSheetScaffold {
    id: root

    property ProxiesViewModel viewModel: null

    title: AppLocalizations.proxyGroup

    Flickable {
        objectName: "groupChooser"
        width: parent ? parent.width : 0
        implicitHeight: Math.min(choices.implicitHeight + 32, 480)
        height: parent ? parent.height : implicitHeight
        contentHeight: choices.implicitHeight + 32
        clip: true
        ScrollBar.vertical: CommonScrollBar {}

        Flow {
            id: choices

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            Repeater {
                model: root.viewModel ? root.viewModel.tabs : null

                SettingTextCard {
                    required property int index
                    required property string name
                    required property bool current
                    required property ProxyTabsModel rows

                    objectName: "choice_" + name
                    text: name
                    isSelected: current
                    onClicked: rows.choose(index)
                }
            }
        }
    }

    // A pick shows its tab (the view model hears it from the tabs) and closes the sheet.
    Connections {
        target: root.viewModel

        function onGroupChosen() {
            Navigator.dismiss(Navigator.routeOf(root))
        }
    }
}
