#include "widgets/style/app_fonts.h"

#include "widgets/widgets_log.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace {
const QString kFontFolder = QStringLiteral(":/qt/qml/Tavrix/Widgets/fonts/");

// Adds a resource font from its bytes: one added by name is read once to register it and again
// by the font engine, which would hold the font twice. The fonts are stored uncompressed
// (src/widgets/CMakeLists.txt), so the font engine reads the program's own bytes in place
// rather than a copy on the heap. Answers the font's family, or nothing when it cannot be read.
QString addResourceFont(const QString &fileName)
{
    const QResource resource(kFontFolder + fileName);
    if (!resource.isValid())
        return {};
    const QByteArray bytes =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                      static_cast<qsizetype>(resource.size()))
            : resource.uncompressedData();
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.constFirst();
}

struct Registered {
    bool icons = false;
    bool mono = false;
};

Registered registerOnce()
{
    Registered registered;
    registered.icons = !addResourceFont(QStringLiteral("MaterialIcons-Regular.ttf")).isEmpty();
    if (!registered.icons)
        qCWarning(lcWidgets) << "the icon font could not be loaded";
    const QString regular = addResourceFont(QStringLiteral("JetBrainsMono-Regular.ttf"));
    const QString bold = addResourceFont(QStringLiteral("JetBrainsMono-Bold.ttf"));
    registered.mono = !regular.isEmpty() && regular == bold;
    if (registered.mono) {
        // The files name their family "JetBrains Mono"; the application asks for it without
        // the space.
        if (regular != AppFonts::monoFamily())
            QFont::insertSubstitution(AppFonts::monoFamily(), regular);
    } else {
        qCWarning(lcWidgets) << "the code font could not be loaded";
    }
    return registered;
}

const Registered &registered()
{
    static const Registered fonts = registerOnce();
    return fonts;
}
} // namespace

bool AppFonts::registerShipped()
{
    return registered().icons && registered().mono;
}

QString AppFonts::codeFamily()
{
    return registered().mono ? monoFamily()
                             : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}
