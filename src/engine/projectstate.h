#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace kivra::engine {

/// The values a project file gives; they outlive a load (see ProjectReader for what a load resets).
struct ProjectValues
{
    QString proj_title;
    QString proj_name;
    QString proj_exename;
    QString ver_comments;
    QString ver_company;
    QString ver_filedesc;
    QString ver_copyright;
    QString ver_trademarks;
    QString ver_product;
    std::int16_t ver_major = 0;
    std::int16_t ver_minor = 0;
    std::int16_t ver_revision = 0;
    /// The default reading keeps this many "Object" lines; the reading of all items keeps every one.
    static constexpr int kMaxCustomControls = 101;
    /// [0][i]: class-identifier part, [1][i]: file part of the i-th "Object" line kept.
    std::array<QStringList, 2> cstm_ctl;
    /// The index of the last entry of cstm_ctl; -1 when there is none.
    int cstm_last = -1;
    /// The values of the "Reference=" lines, in file order (only the report reads them).
    QStringList references;
    /// "Type=" (Exe, OleDll, OleExe, Control) and "Startup=" without its quotes ("Sub Main",
    /// "frmMain"); empty when the project names none. Only the code analysis reads them.
    QString proj_type;
    QString proj_startup;

    /// "major.minor.revision", each a plain integer.
    QString versionText() const
    {
        return QString::number(ver_major) + u'.' + QString::number(ver_minor) + u'.' + QString::number(ver_revision);
    }
};

/// What a project load works with: the project's directory (the files a project file names are
/// found from it), the flag that stops the load between two forms, and the project's values.
struct ProjectState
{
    QString read_dir;
    bool cancel_flg = false;
    ProjectValues project;
};

} // namespace kivra::engine
