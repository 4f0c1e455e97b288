/*
 * Declares the program-registration dialog. It keeps references to the RunState, SettingsStore and
 * Interaction it is given, so all three must outlive it. The accessors expose its child widgets.
 * The two click handlers are public, so a caller can run browse or register directly without
 * clicking.
 */
#pragma once

#include "settings/runstate.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kivra::platform {
class Interaction;
}
namespace kivra::settings {
class SettingsStore;
}

namespace kivra::dialogs {

/// "ｱﾌﾟﾘｹｰｼｮﾝ登録": registers the external program and its start-up options.
class RegistrationDialog : public QDialog
{
    Q_OBJECT
public:
    RegistrationDialog(settings::RunState& state, settings::SettingsStore& settings, platform::Interaction& interaction,
                       QWidget* mainWindow);

    QLineEdit* programField() const { return m_txt01; }
    QLineEdit* optionsField() const { return m_txt02; }
    QPushButton* browseButton() const { return m_cmd03; }
    QPushButton* registerButton() const { return m_cmd01; }
    QPushButton* cancelButton() const { return m_cmd02; }

    // Opens the file chooser and puts the chosen path in the program field.
    void cmd03_Click();
    // Confirms, saves both fields and accepts.
    void cmd01_Click();

private:
    settings::RunState& m_state;
    settings::SettingsStore& m_settings;
    platform::Interaction& m_interaction;
    QLineEdit* m_txt01;
    QLineEdit* m_txt02;
    QPushButton* m_cmd03;
    QPushButton* m_cmd01;
    QPushButton* m_cmd02;
};

} // namespace kivra::dialogs
