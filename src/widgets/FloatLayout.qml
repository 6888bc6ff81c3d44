import QtQuick

// A page's content with a floating part over its bottom-right corner.
Item {
    id: root

    default property alias content: holder.data
    property Component floatingChild: null

    Item {
        id: holder

        anchors.fill: parent
    }
    Loader {
        objectName: "floating"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: root.floatingChild
    }
}
