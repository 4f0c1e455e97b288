#pragma once

#include "platform/interaction.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace kivra::test {

/// A user who answers from a script: queued dialog answers, and a record of every message.
class ScriptedInteraction : public platform::Interaction
{
public:
    struct Message
    {
        QString text;
        QString title;
        platform::MessageIcon icon;
        platform::MessageButtons buttons;
    };

    std::deque<platform::MessageAnswer> answers;    // for messages; Ok / Yes when empty
    std::deque<std::optional<QString>> openAnswers; // nothing = cancel; cancel when empty
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<Message> messages;
    std::vector<platform::FileDialogRequest> openRequests;
    std::vector<platform::FileDialogRequest> saveRequests;
    std::deque<std::optional<QString>> directoryAnswers;
    std::vector<platform::FileDialogRequest> directoryRequests;
    /// Called while the user is asked for a file to save.
    std::function<void()> onSave;
    /// How deep the hourglass calls are nested now.
    int busyDepth = 0;

    platform::MessageAnswer message(const QString& text, const QString& title, platform::MessageIcon icon,
                                    platform::MessageButtons buttons) override;
    std::optional<QString> openFileName(const platform::FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const platform::FileDialogRequest& request) override;
    std::optional<QString> directoryName(const platform::FileDialogRequest& request) override;
    void setBusy(bool on) override { busyDepth += on ? 1 : -1; }

    QStringList messageTexts() const;
};

} // namespace kivra::test
