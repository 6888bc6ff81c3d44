#pragma once

#include <QString>

// How Qt Quick draws, chosen once before the first window. Where Qt Quick draws through
// OpenGL and the machine has no graphics processor, OpenGL is a software rasteriser (Mesa's
// llvmpipe): it compiles every shader with LLVM while the first frames are drawn and keeps
// the compiler in memory. Qt Quick's own software renderer draws the same screens there in a
// fraction of that time and memory. A machine with any graphics device keeps Qt's default,
// and so does a user who chose a backend through Qt's environment variables.
class RendererChoice {
public:
    enum class Renderer { Default, Software };

    struct Inputs {
        bool graphicsDevice = true;
        // QT_QUICK_BACKEND or QSG_RHI_BACKEND is set.
        bool backendChosen = false;
    };
    static Renderer choose(const Inputs &inputs);

    // True when `devRoot` holds a graphics device node: a DRM card or render node, or the
    // device of a vendor driver that comes without one (NVIDIA, WSL's GPU, Mali, Adreno,
    // Vivante). Only looks at names, so it costs a few directory reads.
    static bool hasGraphicsDevice(const QString &devRoot = QStringLiteral("/dev"));

    // Chooses for this machine and sets Qt Quick's backend when that is not the default.
    // Call after the application object exists and before the first Qt Quick window.
    static Renderer applyForThisMachine();
};
