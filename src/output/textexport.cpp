/*
 * Saves bytes to a path through TextWriter; if that fails, it shows an exclamation message naming
 * the file and the reason, and returns false.
 */
#include "textexport.h"

#include "platform/fileerror.h"
#include "platform/interaction.h"
#include "platform/textwriter.h"
#include "platform/uitext.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

bool writeTextFile(platform::Interaction& interaction, const QByteArray& bytes, const QString& path)
{
    QString reason;
    if (platform::TextWriter::saveBytes(path, bytes, &reason))
        return true;
    // The message is a translated fixed line followed by fileErrorMessage, built from the path and
    // the reason that saveBytes filled in.
    interaction.message(Ui::tr("ファイルを保存できませんでした。\n") + platform::fileErrorMessage(path, reason),
                        QString(), platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    return false;
}

} // namespace kivra::output
