import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Pages

// The navigation shell: the page of the current page label, with the bottom bar in the
// mobile layout (the rail of a wide window belongs to the window). Pages that are kept stay
// alive while another one is shown.
Rectangle {
    id: root

    color: Theme.colors.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "pageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Repeater {
                model: HomeModel

                PageSlot {
                    required property int index

                    width: parent ? parent.width : 0
                    height: parent ? parent.height : 0
                    shown: index === HomeModel.pageIndex
                    nested: !HomeModel.mobile
                }
            }
        }
        GoogleBottomNavBar {
            objectName: "bottomBar"
            Layout.fillWidth: true
            visible: HomeModel.mobile
            navigationItems: HomeModel.barItems
            currentIndex: HomeModel.currentIndex
            onTapped: index => HomeModel.toPageAt(index)
        }
    }
}
