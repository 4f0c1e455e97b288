#pragma once

#include <QDialog>

class QLabel;
class QMainWindow;

namespace kivra::platform {
class Interaction;
class Launcher;
} // namespace kivra::platform

namespace kivra::settings {
struct RunState;
}

namespace kivra::dialogs {

/// "ﾊﾞｰｼﾞｮﾝ情報": the program's name, version and rights notice, centred on the screen.
class VersionBox : public QDialog
{
    Q_OBJECT
public:
    explicit VersionBox(QWidget* parent = nullptr);
    /// "Version " + major.minor.revision of this build.
    static QString versionLine();
    QLabel* versionLabel() const { return m_lab01; }

private:
    QLabel* m_lab01;
};

/// The Help menu of every window: "ﾍﾙﾌﾟ(&H)" opens the help file (state.help_file when chosen)
/// in the desktop's viewer, and tells the user when that fails; "ﾊﾞｰｼﾞｮﾝ情報(&A)" shows the
/// version box. The names are the menu's and its entries' object names (each window has its
/// own); an empty menu name leaves it unnamed.
void addHelpMenu(QMainWindow* window, platform::Launcher& launcher, platform::Interaction& interaction,
                 const settings::RunState& state, const QString& menuName, const QString& helpName,
                 const QString& versionName);

} // namespace kivra::dialogs
