#pragma once

#include "platform/interaction.h"

#include <QString>
#include <QStringList>

#include <deque>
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

    std::deque<platform::MessageAnswer> answers;     // for messages; Ok / Yes when empty
    std::deque<std::optional<QString>> openAnswers;  // nothing = cancel; cancel when empty
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<Message> messages;
    std::vector<platform::FileDialogRequest> openRequests;
    std::vector<platform::FileDialogRequest> saveRequests;

    platform::MessageAnswer message(const QString& text, const QString& title, platform::MessageIcon icon,
                                    platform::MessageButtons buttons) override;
    std::optional<QString> openFileName(const platform::FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const platform::FileDialogRequest& request) override;

    QStringList messageTexts() const;
};

} // namespace kivra::test
