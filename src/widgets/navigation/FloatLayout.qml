import QtQuick

// A page's content with a floating part over its bottom-right corner.
Item {
    id: root

    default property alias content: holder.data
    property Component floatingChild: null
    // The floating part once made.
    readonly property Item floatingItem: floating.item as Item

    Item {
        id: holder

        anchors.fill: parent
    }
    Loader {
        id: floating

        objectName: "floating"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: root.floatingChild
    }
}
