#include "scriptedinteraction.h"

namespace kivra::test {

namespace {

// The next scripted dialog answer; cancel when the script has run out. The text is copied out
// of the optional rather than the optional itself, which GCC's uninitialised-use analysis
// misreads for std::optional<QString>.
std::optional<QString> takeAnswer(std::deque<std::optional<QString>>& answers)
{
    if (answers.empty() || !answers.front().has_value()) {
        if (!answers.empty())
            answers.pop_front();
        return std::nullopt;
    }
    QString text = *answers.front();
    answers.pop_front();
    return text;
}

} // namespace

platform::MessageAnswer ScriptedInteraction::message(const QString& text, const QString& title,
                                                     platform::MessageIcon icon, platform::MessageButtons buttons)
{
    messages.push_back({text, title, icon, buttons});
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::Yes : platform::MessageAnswer::Ok;
}

std::optional<QString> ScriptedInteraction::openFileName(const platform::FileDialogRequest& request)
{
    openRequests.push_back(request);
    return takeAnswer(openAnswers);
}

std::optional<QString> ScriptedInteraction::saveFileName(const platform::FileDialogRequest& request)
{
    saveRequests.push_back(request);
    if (onSave)
        onSave();
    return takeAnswer(saveAnswers);
}

std::optional<QString> ScriptedInteraction::directoryName(const platform::FileDialogRequest& request)
{
    directoryRequests.push_back(request);
    return takeAnswer(directoryAnswers);
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList texts;
    for (const auto& m : messages)
        texts.append(m.text);
    return texts;
}

} // namespace kivra::test
