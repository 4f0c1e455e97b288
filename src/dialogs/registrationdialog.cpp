/*
 * Builds a modal dialog that registers an external program and its start-up options. Its two
 * fields start from the run state's app_exe and app_opt, trimmed. The browse button can fill the
 * program field from a file chooser run through Interaction. The register button asks for a yes/no
 * confirmation, then writes both trimmed fields back to the run state and the settings store and
 * accepts. The cancel button rejects and leaves both the state and the store as they were.
 */
#include "registrationdialog.h"

#include "platform/interaction.h"
#include "platform/textrules.h"
#include "platform/uitext.h"
#include "settings/settingsstore.h"
#include "widgets/twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kivra::dialogs {

namespace {
namespace text {
const platform::UiText kCaption{QT_TRANSLATE_NOOP("Kivra", "ｱﾌﾟﾘｹｰｼｮﾝ登録")};
const platform::UiText kProgram{QT_TRANSLATE_NOOP("Kivra", "アプリケーション")};
const platform::UiText kOptions{QT_TRANSLATE_NOOP("Kivra", "起動オプション")};
const platform::UiText kBrowse{QT_TRANSLATE_NOOP("Kivra", "参照")};
const platform::UiText kRegister{QT_TRANSLATE_NOOP("Kivra", "登録")};
const platform::UiText kCancel{QT_TRANSLATE_NOOP("Kivra", "キャンセル")};
// Programs on Linux carry no extension, so every file is offered as well.
const platform::UiText kFilter{QT_TRANSLATE_NOOP("Kivra", "実行ﾌｧｲﾙ(*.exe)|*.exe|すべてのファイル (*)|*")};
const platform::UiText kConfirm{QT_TRANSLATE_NOOP("Kivra", "アプリケーションの登録を行いますか")};
} // namespace text
} // namespace

RegistrationDialog::RegistrationDialog(settings::RunState& state, settings::SettingsStore& settings,
                                       platform::Interaction& interaction, QWidget* mainWindow)
    : QDialog(mainWindow), m_state(state), m_settings(settings), m_interaction(interaction)
{
    setObjectName(u"Kivra_A"_s);
    setWindowTitle(text::kCaption);
    setModal(true);
    auto* label1 = new QLabel(text::kProgram, this);
    label1->setObjectName(u"Label1"_s);
    auto* label2 = new QLabel(text::kOptions, this);
    label2->setObjectName(u"Label2"_s);
    // The field starts trimmed, so registering without editing still writes the trimmed value back
    // to the state and the store.
    m_txt01 = new QLineEdit(platform::trimText(m_state.app_exe), this);
    m_txt01->setObjectName(u"txt01"_s);
    m_txt01->setMinimumWidth(320);
    m_txt02 = new QLineEdit(platform::trimText(m_state.app_opt), this);
    m_txt02->setObjectName(u"txt02"_s);
    m_cmd03 = new QPushButton(text::kBrowse, this);
    m_cmd03->setObjectName(u"cmd03"_s);
    m_cmd01 = new QPushButton(text::kRegister, this);
    m_cmd01->setObjectName(u"cmd01"_s);
    m_cmd02 = new QPushButton(text::kCancel, this);
    m_cmd02->setObjectName(u"cmd02"_s);
    // As the default button, register is clicked by Enter in either field, and it still asks for
    // confirmation before saving.
    m_cmd01->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(m_txt01, 0, 1);
    grid->addWidget(m_cmd03, 0, 2);
    grid->addWidget(label2, 1, 0);
    // Spanning two columns lines the options field up under both the program field and the browse
    // button.
    grid->addWidget(m_txt02, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmd01);
    buttons->addWidget(m_cmd02);
    grid->addLayout(buttons, 2, 0, 1, 3);

    connect(m_cmd03, &QPushButton::clicked, this, &RegistrationDialog::cmd03_Click);
    connect(m_cmd01, &QPushButton::clicked, this, &RegistrationDialog::cmd01_Click);
    connect(m_cmd02, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    widgets::placeBeside(this, mainWindow, 900, 1200);
}

void RegistrationDialog::cmd03_Click()
{
    platform::FileDialogRequest request;
    request.filter = text::kFilter;
    // An empty result, such as a cancelled file chooser, leaves the program field's text as it
    // was.
    const auto chosen = m_interaction.openFileName(request);
    if (chosen)
        m_txt01->setText(*chosen);
}

void RegistrationDialog::cmd01_Click()
{
    // Any answer but Yes returns with nothing saved and leaves the dialog open for more edits.
    if (m_interaction.message(text::kConfirm, text::kCaption, platform::MessageIcon::Question,
                              platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    using Setting = settings::SettingsStore::Setting;
    // Each value is put in the run state first and then stored from there, so the state and the
    // store get the same trimmed text.
    m_state.app_exe = platform::trimText(m_txt01->text());
    m_settings.PutChosenValue(Setting::AppExe, m_state.app_exe);
    m_state.app_opt = platform::trimText(m_txt02->text());
    m_settings.PutChosenValue(Setting::AppOpt, m_state.app_opt);
    // The dialog closes only after both values are saved.
    accept();
}

} // namespace kivra::dialogs
