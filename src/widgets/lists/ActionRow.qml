import QtQuick

// A toolbar's actions in order, `space` apart, with a trailing gap of 8.
Row {
    property real space: 4

    spacing: space
    rightPadding: 8
}
