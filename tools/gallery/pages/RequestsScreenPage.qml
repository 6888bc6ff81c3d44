import QtQuick
import Tavrix.Views.Connections

// The requests page over canned request records, newest at the top.
RequestsView {}
