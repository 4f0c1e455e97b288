// kivra: the desktop program.

#include "browser/mainwindow.h"
#include "platform/allocator.h"
#include "platform/uitext.h"
#include "settings/runstate.h"
#include "settings/settingsstore.h"
#include "widgets/processlauncher.h"
#include "widgets/qtinteraction.h"
#include "widgets/translation.h"
#include "widgets/treeicons.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const kUsageText = QT_TRANSLATE_NOOP(
    "Kivra", "使い方: kivra [PROJECT.vbp]\n"
             "\n"
             "Visual Basic 4〜6 のプロジェクトのフォーム・モジュール・コントロールを一覧し、\n"
             "コメント一覧・プロジェクト情報・HTML レポートを作成するデスクトッププログラムです。\n"
             "PROJECT.vbp を指定するとそのプロジェクトを開き、指定しないと開くファイルを尋ねます。\n"
             "\n"
             "オプション:\n"
             "  --help       この説明を表示します\n"
             "  --version    バージョンを表示します\n"
             "\n"
             "設定は $XDG_CONFIG_HOME/Kivra.ini (XDG_CONFIG_HOME がなければ ~/.config/Kivra.ini) に保存します。\n"
             "画面のないときの一括処理には kivradoc を使います。\n");

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is needed, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // In the language the windows take by default: the one of the environment.
            kivra::platform::useLanguage(kivra::platform::languageFor(u"auto"));
            std::fputs(kivra::Ui::tr(kUsageText).toUtf8().constData(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("kivra " KIVRA_VERSION_TEXT "\n", stdout);
            return 0;
        }
    }
    kivra::platform::keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kivra"_s);
    QApplication::setApplicationVersion(QStringLiteral(KIVRA_VERSION_TEXT));
    QApplication::setWindowIcon(kivra::widgets::programIcon());
    // The desktop matches the running windows to the installed entry by this name.
    QGuiApplication::setDesktopFileName(u"io.github.kivradev.Kivra"_s);

    kivra::widgets::QtInteraction interaction;
    kivra::settings::SettingsStore settings(interaction);
    kivra::widgets::ProcessLauncher launcher;
    // A project named on the command line is opened instead of asking for one.
    const QStringList args = QApplication::arguments();
    QString project = args.size() > 1 ? args.at(1) : QString();
    // A change of language ends the run of the windows: they are built anew in the new
    // language, on the project they showed, keeping what the user chose.
    std::unique_ptr<kivra::settings::RunState> state;
    std::unique_ptr<kivra::browser::MainWindow> window;
    for (;;) {
        const auto language = kivra::platform::languageFor(settings.language());
        kivra::widgets::useLanguage(language);
        if (language != kivra::platform::currentLanguage())
            interaction.message(u"The English translation could not be loaded: the windows stay Japanese."_s, QString(),
                                kivra::platform::MessageIcon::Exclamation, kivra::platform::MessageButtons::Ok);
        auto nextState = std::make_unique<kivra::settings::RunState>();
        auto next = std::make_unique<kivra::browser::MainWindow>(*nextState, settings, interaction, launcher);
        if (window) {
            next->takeOver(*window);
            project = window->projectPath();
        }
        window = std::move(next); // the old window goes before the state it showed
        state = std::move(nextState);
        interaction.setParent(window.get());
        const int exitCode = window->run(project);
        interaction.setParent(nullptr);
        if (!window->languageChanged())
            return exitCode;
    }
}
