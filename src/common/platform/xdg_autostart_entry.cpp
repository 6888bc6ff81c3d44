/*
 * Builds the text of a desktop entry from the application's name and executable, and writes it to
 * the autostart folder and, if configured, the applications folder. Both files get the same
 * content(), and one id names the entries and the icon. The state is kept on disk: isEnabled()
 * reads the autostart file back each time instead of remembering what setEnabled() did.
 */
#include "common/platform/xdg_autostart_entry.h"

#include "common/base/atomic_file.h"

#include <QDir>
#include <QFile>

namespace {
// Values are single lines; a line break in a name would start a new key.
QString singleLine(QString text)
{
    // Each break character becomes its own space, so a CR LF pair leaves two.
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
}
} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString autostartDir, QString id, QString appName,
                                     QString executablePath, Launcher launcher)
    : m_directory(std::move(autostartDir))
    , m_id(std::move(id))
    , m_appName(std::move(appName))
    , m_executablePath(std::move(executablePath))
    , m_launcher(std::move(launcher))
{
}

QString XdgAutostartEntry::launcherEntryPath() const
{
    if (m_launcher.applicationsDir.isEmpty())
        return {};
    return QDir(m_launcher.applicationsDir).filePath(m_id + QStringLiteral(".desktop"));
}

QString XdgAutostartEntry::iconPath() const
{
    if (m_launcher.iconsDir.isEmpty())
        return {};
    return QDir(m_launcher.iconsDir)
        .filePath(QStringLiteral("hicolor/256x256/apps/") + m_id + QStringLiteral(".png"));
}

QString XdgAutostartEntry::filePath() const
{
    return QDir(m_directory).filePath(m_id + QStringLiteral(".desktop"));
}

QString XdgAutostartEntry::execValue(const QString &executablePath)
{
    // Inside the quotes ", `, $ and \ take a backslash; the value as a whole is a
    // desktop-entry string, whose own escaping doubles every backslash again, and a
    // literal % is written %% so that it is no field code.
    QString quoted = QStringLiteral("\"");
    // The path /opt/a$b%c first becomes "/opt/a\$b%c" and, after the replacements below,
    // "/opt/a\\$b%%c". One backslash in the path ends up as four.
    for (const QChar ch : executablePath) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') ||
            ch == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += ch;
    }
    quoted += QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Line breaks are escaped after the backslashes were doubled; the other way round, the
    // backslash of \n would be doubled as well.
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return quoted;
}

QString XdgAutostartEntry::content() const
{
    const QString icon =
        iconPath().isEmpty() ? QString() : QStringLiteral("Icon=") + m_id + QLatin1Char('\n');
    // The three values go in through one arg() call, which substitutes them in a single pass, so a
    // "%2" inside the application name stays plain text.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "%3"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(singleLine(m_appName), execValue(m_executablePath), icon);
}

bool XdgAutostartEntry::isEnabled() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    // The leading line break ties each match to the start of a line. A desktop that switches the
    // entry off by setting one of these keys is thereby respected, though the file exists.
    return !text.contains(QLatin1String("\nHidden=true")) &&
           !text.contains(QLatin1String("\nX-GNOME-Autostart-enabled=false"));
}

void XdgAutostartEntry::setEnabled(bool enabled)
{
    if (!enabled) {
        removeFileIfPresent(filePath());
        return;
    }
    installIcon();
    if (!launcherEntryPath().isEmpty())
        writeFileAtomically(launcherEntryPath(), content().toUtf8());
    // The autostart entry, the file isEnabled() looks at, is written last.
    writeFileAtomically(filePath(), content().toUtf8());
}

void XdgAutostartEntry::setLightIcon(bool light)
{
    m_lightIcon = light;
    // Only an icon that is already installed is swapped; otherwise the choice is just remembered
    // for the next setEnabled(true).
    if (!iconPath().isEmpty() && QFile::exists(iconPath()))
        installIcon();
}

void XdgAutostartEntry::installIcon() const
{
    if (iconPath().isEmpty())
        return;
    // Without a light image the regular one is used. A source that cannot be opened leaves the
    // installed icon untouched.
    QFile source(m_lightIcon && !m_launcher.lightIconSource.isEmpty() ? m_launcher.lightIconSource
                                                                      : m_launcher.iconSource);
    if (source.open(QIODevice::ReadOnly))
        writeFileAtomically(iconPath(), source.readAll());
}
