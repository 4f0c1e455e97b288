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
};

/// Title of message boxes that name none: the program's title.
QString programTitle();

} // namespace kivra::platform
