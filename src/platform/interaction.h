#pragma once

#include <QString>

#include <optional>

namespace kivra::platform {

enum class MessageIcon { None, Stop, Question, Exclamation, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

/// What a file dialog shows. The filter is written as the program writes it:
/// "description|pattern" pairs joined by "|".
struct FileDialogRequest
{
    QString title;
    QString filter;
    QString directory;
    QString fileName;
    QString defaultSuffix;
};

/// Everything that asks the user something. The windows implement it with Qt dialogs; tests
/// implement it with a script of answers, so commands run end to end without a screen.
class Interaction
{
public:
    virtual ~Interaction() = default;

    virtual MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                                  MessageButtons buttons) = 0;
    /// The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
    /// An existing folder the user chose (request.directory first shown), or nothing on cancel.
    /// Without a screen nobody chooses.
    virtual std::optional<QString> directoryName(const FileDialogRequest& request)
    {
        (void)request;
        return std::nullopt;
    }
    /// The hourglass pointer on or off; calls nest. Without a screen there is nothing to show.
    virtual void setBusy(bool on) { (void)on; }
};

/// The hourglass of an interaction for as long as this lives, restored on every way out.
class BusyPointer
{
public:
    explicit BusyPointer(Interaction& interaction) : m_interaction(interaction) { m_interaction.setBusy(true); }
    ~BusyPointer() { m_interaction.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Interaction& m_interaction;
};

/// Title of message boxes that name none: the program's title.
QString programTitle();

} // namespace kivra::platform
