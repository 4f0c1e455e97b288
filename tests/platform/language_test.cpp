// The language a setting asks for: auto reads the locale of messages.

#include "platform/uitext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using kivra::platform::Language;
using kivra::platform::languageFor;

namespace {

// Sets the three locale variables for a test case (nullptr: unset) and puts them back after.
class Locale
{
public:
    Locale(const char* all, const char* messages, const char* lang)
    {
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    ~Locale()
    {
        for (const auto& [name, value] : m_before)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    void set(const char* name, const char* value)
    {
        const char* before = std::getenv(name);
        m_before.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> m_before;
};

} // namespace

TEST(Language, TheSettingDecidesAndAutoFollowsTheLocaleOfMessages)
{
    struct Case
    {
        const char* setting;
        const char* all;
        const char* messages;
        const char* lang;
        Language expected;
    };
    const Case cases[] = {
        {"ja", "de_DE.UTF-8", nullptr, nullptr, Language::Japanese},
        {"en", "ja_JP.UTF-8", nullptr, nullptr, Language::English},
        {" EN ", nullptr, nullptr, nullptr, Language::English},
        {"auto", nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {"auto", nullptr, nullptr, "de_DE.UTF-8", Language::English},
        {"auto", nullptr, nullptr, "en_US", Language::English},
        // No locale at all, C and POSIX: what the program always showed.
        {"auto", nullptr, nullptr, nullptr, Language::Japanese},
        {"auto", nullptr, nullptr, "C", Language::Japanese},
        {"auto", nullptr, nullptr, "C.UTF-8", Language::Japanese},
        {"auto", "POSIX", nullptr, "de_DE.UTF-8", Language::Japanese},
        // The first one set wins: LC_ALL, then LC_MESSAGES, then LANG; an empty one is not set.
        {"auto", "fr_FR.UTF-8", nullptr, "ja_JP.UTF-8", Language::English},
        {"auto", "", "ja_JP.eucJP", "fr_FR.UTF-8", Language::Japanese},
        {"", nullptr, "ru_RU.UTF-8", nullptr, Language::English},
        {"xx", nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
    };
    for (const Case& c : cases) {
        Locale locale(c.all, c.messages, c.lang);
        EXPECT_EQ(languageFor(QString::fromUtf8(c.setting)), c.expected)
            << "setting '" << c.setting << "' LC_ALL=" << (c.all ? c.all : "-")
            << " LC_MESSAGES=" << (c.messages ? c.messages : "-") << " LANG=" << (c.lang ? c.lang : "-");
    }
}

// A count chooses the English word's number; Japanese has one form. The translation needs no
// application object.
TEST(Language, ACountChoosesTheFormOfTheWord)
{
    ASSERT_TRUE(kivra::platform::useLanguage(Language::English));
    EXPECT_EQ(kivra::Ui::tr("ファイル %n 個", nullptr, 1), QStringLiteral("1 file"));
    EXPECT_EQ(kivra::Ui::tr("ファイル %n 個", nullptr, 12), QStringLiteral("12 files"));
    EXPECT_EQ(kivra::Ui::tr("内容", "value of an item"), QStringLiteral("Value"));
    kivra::platform::useLanguage(Language::Japanese);
    EXPECT_EQ(kivra::Ui::tr("ファイル %n 個", nullptr, 1), QStringLiteral("ファイル 1 個"));
    EXPECT_EQ(kivra::Ui::tr("内容", "value of an item"), QStringLiteral("内容"));
}
