#pragma once

#include <QString>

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
    static constexpr int kMaxCustomControls = 101;
    /// [0][i]: class-identifier part, [1][i]: file part of the i-th "Object" line.
    std::array<std::array<QString, kMaxCustomControls>, 2> cstm_ctl;
    std::int16_t cstm_last = -1;
};

/// The run-time state shared by the windows: one object owned by the application.
struct RunState
{
    QString read_dir;
    QString save_dir;
    QString cur_file;
    QString app_exe;
    QString app_opt;
    std::int16_t proj_mode = 1;
    QString help_file;
    bool dir_ok = false;
    bool cancel_flg = false;
    ProjectValues project;
};

} // namespace kivra::engine
