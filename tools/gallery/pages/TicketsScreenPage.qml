import QtQuick
import Tavrix.Views.Ostrel

// The tickets page of the navigation over canned tickets: the embedded list in the host.
TicketsHostView {
}
