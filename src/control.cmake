# The application's heart: global state, controller and start-up.
tavrix_library(tavrix_control
  SOURCES
    application.h application.cpp
    desktop_platform.h desktop_platform.cpp
  DEPS
    Qt6::Core
  PRIVATE_DEPS
    Qt6::Gui Qt6::Widgets Qt6::Qml Qt6::Quick QCoro6::Core nlohmann_json::nlohmann_json
    tavrix_assets)
