import QtQuick

// Keeps a floating button 16 from the edges of the corner it sits in.
Item {
    id: root

    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 32
    implicitHeight: holder.childrenRect.height + 32

    Item {
        id: holder

        x: 16
        y: 16
        width: childrenRect.width
        height: childrenRect.height
    }
}
