/*
 * Guesses a project's code page from its project file and the sources it names. The project file
 * is guessed alone first, then decoded with that code page, made active only for the decode, so
 * the paths it names keep their characters. sourcesNamed then takes those paths from the decoded
 * text, and the bytes of all readable files feed one final guess.
 */
#include "projectcodepage.h"

#include "platform/codepage.h"
#include "platform/codepageguess.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"

#include <QFileInfo>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivra::engine {

namespace {

// The source files a project file names: forms, modules and the VB5/6 items.
QStringList sourcesNamed(QStringView text)
{
    static const QStringView kFormLike[] = {u"FORM=", u"USERCONTROL=", u"PROPERTYPAGE=", u"USERDOCUMENT=",
                                            u"DESIGNER="};
    static const QStringView kNamed[] = {u"MODULE=", u"CLASS="}; // "Name; path"
    QStringList paths;
    platform::LineCursor lines(text);
    QStringView raw;
    while (lines.next(raw)) {
        const QStringView line = platform::trimmedView(raw);
        for (const QStringView key : kFormLike)
            if (platform::startsWithUpper(line, key))
                paths.append(platform::trimText(line.sliced(key.size())));
        for (const QStringView key : kNamed)
            if (platform::startsWithUpper(line, key)) {
                const QStringView value = line.sliced(key.size());
                const qsizetype semi = value.indexOf(u';');
                // For "Module=Main; main.bas" the value after the semicolon, "main.bas", is taken;
                // a value without a semicolon is taken whole.
                paths.append(platform::trimText(semi < 0 ? value : value.sliced(semi + 1)));
            }
    }
    return paths;
}

} // namespace

int guessProjectCodePage(const QString& vbpPath, QString* how)
{
    const auto project = platform::readFileBytes(vbpPath, nullptr);
    if (!project)
        return 932;
    std::vector<QByteArray> files{*project};
    // The project file's own code page first: the paths it names may hold its characters.
    const int own = platform::guessCodePage(files);
    const int before = platform::CodePage::active();
    platform::CodePage::setActive(own);
    const QString text = platform::CodePage::decodeFile(project->constData(), project->size());
    // Restoring the previous code page leaves the active one as it was found.
    platform::CodePage::setActive(before);
    const QString dir = platform::directoryOf(QFileInfo(vbpPath).absoluteFilePath());
    // A named file that cannot be read is skipped, and the guess then rests on the files that were
    // read.
    for (const QString& written : sourcesNamed(text))
        if (auto bytes = platform::readFileBytes(platform::resolveProjectPath(dir, written), nullptr))
            files.push_back(std::move(*bytes));
    return platform::guessCodePage(files, how);
}

} // namespace kivra::engine
