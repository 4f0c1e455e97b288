#pragma once

#include <QDialog>

class QLabel;

namespace kivra::settings {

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

} // namespace kivra::settings
