import QtQml

// One command of a popup menu. A disabled command is greyed and ignores taps; choosing an
// enabled one closes the menu and then emits triggered().
QtObject {
    property string label
    // Material icon name; none when empty.
    property string icon
    property bool enabled: true

    signal triggered()
}
