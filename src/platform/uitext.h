#pragma once

#include <QCoreApplication> // Q_DECLARE_TR_FUNCTIONS, for the scanner
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <utility>

namespace kivra {

/// The words of the interface are written in Japanese in the code and shown in the language in
/// use: Ui::tr("...") translates a word where it is used. Every word belongs to the one context
/// "Kivra", so a word means one thing wherever it stands.
///
/// The translation is Kivra's own, not installed into the application: a command-line run in
/// English needs no application object (which would change the C library's locale under it),
/// and Qt's own words keep their own translation.
struct Ui
{
#ifdef KIVRA_TRANSLATION_SCAN_ONLY // never defined: tells the translation scanner the context
    Q_DECLARE_TR_FUNCTIONS(Kivra)
#endif
    /// source in the language in use; n, when given, chooses the plural form and stands for %n.
    static QString tr(const char* source, const char* disambiguation = nullptr, int n = -1);
};

namespace platform {

/// A word kept in a constant or a table: written as UiText kWord{QT_TRANSLATE_NOOP("Kivra",
/// "...")}, read as a QString. It holds the word in the language in use and is translated
/// again, with every other one, when the language changes (useLanguage()), so that a table
/// built once costs no translation at each use. Only for objects that live as long as the
/// program (constants and static tables): each stays registered to the end.
class UiText
{
public:
    UiText(const char* source);
    /// A word whose translation depends on where it stands (QT_TRANSLATE_NOOP3("Kivra", word,
    /// where)): a narrow button gets a shorter word than a heading.
    UiText(const char* source, const char* disambiguation);
    UiText(const UiText&) = delete;
    UiText& operator=(const UiText&) = delete;

    operator const QString&() const { return m_shown; }
    const QString& text() const { return m_shown; }
    template <typename... Args> QString arg(Args&&... args) const { return m_shown.arg(std::forward<Args>(args)...); }

    /// After the translator changed: every UiText in its new language. Not while another
    /// thread reads one.
    static void translateAll();

private:
    const char* m_source;
    const char* m_disambiguation = nullptr;
    QString m_shown;
};

inline QString operator+(const UiText& a, const QString& b)
{
    return a.text() + b;
}
inline QString operator+(const QString& a, const UiText& b)
{
    return a + b.text();
}

/// Each of sources (QT_TRANSLATE_NOOP("Kivra", ...)) in the language in use.
inline QStringList translated(std::initializer_list<const char*> sources)
{
    QStringList texts;
    for (const char* source : sources)
        texts.append(Ui::tr(source));
    return texts;
}

enum class Language { Japanese, English };

/// The language a setting of "ja", "en" or "auto" (anything else) asks for. auto: Japanese
/// when the locale of messages (LC_ALL, LC_MESSAGES, LANG) is Japanese, is not set, or is C or
/// POSIX; English for every other locale.
Language languageFor(QStringView setting);

/// Shows every word in language from now on: loads Kivra's English translation or drops it,
/// then translates every UiText again. False when the English translation cannot be loaded
/// (the words stay Japanese then). Not while another thread reads a word.
bool useLanguage(Language language);
Language currentLanguage();

} // namespace platform
} // namespace kivra
