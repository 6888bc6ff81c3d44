/*
 * Switches launch at login through the presence of a single property list, which launchd reads
 * when the user logs in. The file's path and text are both derived from the constructor's values,
 * and no state is cached, so each query looks at the disk.
 */
#include "common/platform/launch_agent_entry.h"

#include "common/base/atomic_file.h"

#include <QDir>
#include <QFile>

LaunchAgentEntry::LaunchAgentEntry(QString launchAgentsDir, QString label, QString executablePath)
    : m_directory(std::move(launchAgentsDir))
    , m_label(std::move(label))
    , m_executablePath(std::move(executablePath))
{
}

QString LaunchAgentEntry::filePath() const
{
    return QDir(m_directory).filePath(m_label + QStringLiteral(".plist"));
}

QString LaunchAgentEntry::content() const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the label is not
    // replaced again. Escaping keeps the XML valid: "A&B" becomes "A&amp;B".
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n"
                          "<dict>\n"
                          "\t<key>Label</key>\n"
                          "\t<string>%1</string>\n"
                          "\t<key>ProgramArguments</key>\n"
                          "\t<array>\n"
                          "\t\t<string>%2</string>\n"
                          "\t</array>\n"
                          "\t<key>RunAtLoad</key>\n"
                          "\t<true/>\n"
                          "</dict>\n"
                          "</plist>\n")
        .arg(m_label.toHtmlEscaped(), m_executablePath.toHtmlEscaped());
}

bool LaunchAgentEntry::isEnabled() const
{
    // Only existence counts; a file that names another executable still reads as enabled.
    return QFile::exists(filePath());
}

void LaunchAgentEntry::setEnabled(bool enabled)
{
    if (enabled)
        writeFileAtomically(filePath(), content().toUtf8());
    else
        removeFileIfPresent(filePath());
}
