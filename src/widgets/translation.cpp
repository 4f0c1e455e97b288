/*
 * Switches the program's words and Qt's own between languages. A function-local static remembers
 * the one Japanese Qt translator this code has installed, and useQtJapanese adds or removes it to
 * match the requested language. useLanguage applies both the Qt side and Kivra's own words, and
 * reports a failure from either.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace kivra::widgets {

namespace {

// Null means no Japanese Qt translator of ours is installed.
QTranslator*& qtJapanese()
{
    static QTranslator* installed = nullptr;
    return installed;
}

bool useQtJapanese(bool on)
{
    QTranslator*& installed = qtJapanese();
    // Asking for the state already in place is a success with nothing done, so a translator is
    // never installed twice.
    if (on == (installed != nullptr))
        return true;
    if (!on) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
        return true;
    }
    // Owned by the application object: a translator must outlive every window.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

} // namespace

bool useLanguage(platform::Language language)
{
    // Computed first, so both steps always run even when one fails.
    const bool qtOk = useQtJapanese(language == platform::Language::Japanese);
    return platform::useLanguage(language) && qtOk;
}

} // namespace kivra::widgets
