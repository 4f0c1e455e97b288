#pragma once

#include "engine/projectstate.h"

#include <QString>

#include <cstdint>

namespace kivra::settings {

/// The run-time state shared by the windows: one object owned by the application. The part a
/// project load works with is the engine's; the rest is the windows' own.
struct RunState : engine::ProjectState
{
    QString save_dir;
    QString cur_file;
    QString app_exe;
    QString app_opt;
    std::int16_t proj_mode = 1;
    /// Projects are loaded with the reading of all items (VB5/6 items, no 100-file cut).
    bool all_items = false;
    /// The code page projects are read in and text files written in: a number, or "auto" for
    /// a guess from each project's files.
    QString code_page = QStringLiteral("932");
    QString help_file;
    bool dir_ok = false;

    /// What the user chose in other's run, stored or not: the folders, the program that opens
    /// written files, the view of the project information, the reading of all items, the code
    /// page. Windows built anew in another language keep them.
    void takeChoicesFrom(const RunState& other)
    {
        read_dir = other.read_dir;
        save_dir = other.save_dir;
        dir_ok = other.dir_ok;
        app_exe = other.app_exe;
        app_opt = other.app_opt;
        proj_mode = other.proj_mode;
        all_items = other.all_items;
        code_page = other.code_page;
    }
};

} // namespace kivra::settings
