import QtQuick
import Tavrix.Widgets

// Keeps the back action from the application's own back-or-exit handling while it is shown;
// two blocks shown together keep it until both are gone.
Item {
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    BackBlockHold {}
}
