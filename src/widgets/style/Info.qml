import QtQml
import Tavrix.Widgets

// A label with an icon (a Material icon name): the header of a card.
QtObject {
    property string label
    property string icon
}
