#pragma once

#include <QString>

// The fonts the application ships inside itself, registered with the font database once:
// the Material icon font, and JetBrains Mono (regular and bold) for code, which the rest of
// the application names by the family "JetBrainsMono".
class AppFonts {
public:
    // The family name under which the code font is asked for.
    static QString monoFamily() { return QStringLiteral("JetBrainsMono"); }

    // Registers every shipped font on the first call; later calls only answer. True when all
    // of them were read.
    static bool registerShipped();

    // The family a code view uses: "JetBrainsMono" when the shipped font is registered, the
    // system's fixed-pitch family otherwise.
    static QString codeFamily();
};
