import QtQuick
import Tavrix.Views.Providers

// The providers sheet over canned providers of both kinds.
ProvidersView {}
