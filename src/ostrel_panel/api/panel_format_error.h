#pragma once

#include "ostrel_panel/api/panel_text_error.h"

// A panel reply whose shape or value kinds do not match what the record readers expect.
class PanelFormatError : public PanelTextError {
public:
    explicit PanelFormatError(const QString &message)
        : PanelTextError("FormatException: ", message)
    {
    }
};
