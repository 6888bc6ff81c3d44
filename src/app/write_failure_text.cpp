/*
 * Picks the localized sentence for a failed write; the folder is named unless the disk is full.
 */
#include "app/write_failure_text.h"

#include "l10n/app_localizations.h"

QString writeFailureText(WriteFailure kind, const QString &folder)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (kind == WriteFailure::diskFull)
        return texts.saveFailedDiskFull();
    return texts.saveFailedFolderNotWritable(folder);
}
