/*
 * Keeps Kivra's own English translator and a registry of every UiText, so that a change of
 * language rewrites constant words in place. useLanguage loads or drops the translator, then
 * translateAll refreshes each registered UiText under the registry's lock. Ui::tr and UiText both
 * go through translation(), which falls back to the Japanese source.
 */
#include "uitext.h"

#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivra::platform {

namespace {

// Each UiText adds its address here on construction and nothing removes it, so every entry must
// live as long as the program.
struct Registry
{
    std::mutex lock;
    std::vector<UiText*> texts;
};

// A function-local static is built on first use, so a UiText constructed during another file's
// static initialization still finds it.
Registry& registry()
{
    static Registry instance;
    return instance;
}

struct Installed
{
    std::unique_ptr<QTranslator> english;
};

Installed& installed()
{
    static Installed instance;
    return instance;
}

// A null result (no translator, or no entry) gives the source itself; %n is replaced here because
// that fallback never passes through a translator, so "%n files" with n = 3 becomes "3 files".
QString translation(const char* source, const char* disambiguation, int n = -1)
{
    QString text;
    if (const QTranslator* english = installed().english.get())
        text = english->translate("Kivra", source, disambiguation, n);
    if (text.isNull())
        text = QString::fromUtf8(source);
    if (n >= 0)
        text.replace(u"%n"_s, QString::number(n));
    return text;
}

} // namespace

} // namespace kivra::platform

namespace kivra {

QString Ui::tr(const char* source, const char* disambiguation, int n)
{
    return platform::translation(source, disambiguation, n);
}

} // namespace kivra

namespace kivra::platform {

UiText::UiText(const char* source) : UiText(source, nullptr) {}

// m_shown is filled at once, so a word read before any useLanguage call already holds the current
// language.
UiText::UiText(const char* source, const char* disambiguation)
    : m_source(source), m_disambiguation(disambiguation), m_shown(translation(source, disambiguation))
{
    Registry& r = registry();
    const std::lock_guard hold(r.lock);
    r.texts.push_back(this);
}

void UiText::translateAll()
{
    Registry& r = registry();
    const std::lock_guard hold(r.lock);
    for (UiText* text : r.texts)
        text->m_shown = translation(text->m_source, text->m_disambiguation);
}

Language languageFor(QStringView setting)
{
    // Trimmed and lower-cased, so " EN " gives English.
    const QString chosen = setting.trimmed().toString().toLower();
    if (chosen == u"ja"_s)
        return Language::Japanese;
    if (chosen == u"en"_s)
        return Language::English;
    // The first of these that is set names the language of messages, as for every program.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const QString name = QString::fromLocal8Bit(value);
        if (name == u"C"_s || name == u"POSIX"_s || name.startsWith(u"C."_s))
            return Language::Japanese;
        // Only the part before the dot is read, e.g. "ja_JP.UTF-8" gives "ja_JP", Japanese; the
        // first set variable decides alone.
        return QLocale(name.section(u'.', 0, 0)).language() == QLocale::Japanese ? Language::Japanese
                                                                                 : Language::English;
    }
    return Language::Japanese;
}

bool useLanguage(Language language)
{
    Installed& now = installed();
    bool ok = true;
    // A second English request keeps the translator already loaded; a failed load leaves the state
    // unchanged.
    if (language == Language::English && !now.english) {
        auto english = std::make_unique<QTranslator>();
        if (english->load(u":/i18n/kivra_en.qm"_s))
            now.english = std::move(english);
        else
            ok = false;
    } else if (language == Language::Japanese) {
        now.english.reset();
    }
    // Runs even after a failed load, so every UiText matches the translator now installed.
    UiText::translateAll();
    return ok;
}

Language currentLanguage()
{
    return installed().english ? Language::English : Language::Japanese;
}

} // namespace kivra::platform
