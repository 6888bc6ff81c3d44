#pragma once

#include "ostrel_panel/api/panel_text_error.h"

// A panel reply that is well formed but lacks what the operation needs (no ticket, no
// plan, no trade number).
class PanelStateError : public PanelTextError {
public:
    explicit PanelStateError(const QString &message)
        : PanelTextError("Bad state: ", message)
    {
    }
};
