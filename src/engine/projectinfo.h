#pragma once

#include "progresssink.h"
#include "projectstate.h"

#include "platform/keyedtree.h"
#include "platform/sheet.h"

#include <QStringList>

#include <array>
#include <functional>

namespace kivra::engine {

/// The six lists of the project information, numbered as the window numbers them.
enum InfoList { kInfoFiles = 0, kInfoProcedures, kInfoConstants, kInfoVariables, kInfoTypes, kInfoOther, kInfoLists };

/// The columns of the lists. Every list but the other information starts with the file's
/// directory and name.
enum InfoColumn { kInfoColDir = 0, kInfoColFile };
enum InfoFileColumn { kFileColDate = 2, kFileColSize, kFileColSteps, kFileColProcs };
enum InfoProcedureColumn { kProcColKind = 2, kProcColName };
/// Constants (name, value, comment) and variables (name, type, comment).
enum InfoDeclarationColumn { kDeclColName = 2, kDeclColValue, kDeclColComment };
/// A user-defined type's own row holds its name and comment; each member row the type's name,
/// the member, its type and comment.
enum InfoTypeColumn { kTypeColName = 2, kTypeColMember, kTypeColType, kTypeColComment };

/// The results of the project information analysis.
struct ProjectInfo
{
    ProjectInfo();
    std::array<platform::Sheet, kInfoLists> lists;
    /// The name of every analysed file, as it stands in its path.
    QStringList fileBox;
    long long stepTotal = 0;
    long long procTotal = 0;

    /// The column headers of a list.
    static QStringList headers(int list);
};

/// Reads every source file of a loaded project once more as plain text and classifies its lines
/// into the file list, the public procedures, constants and variables, the user-defined types
/// and the other information.
class ProjectInfoAnalyzer
{
public:
    /// Analyses the files below the project root of tree. False when the project has no file
    /// (the other information then holds its first eleven rows and the file list one empty row).
    /// The files are read and classified side by side; the lists come out as if one after the
    /// other. source, when given, is also called with each file's index (among the project
    /// root's children) and text, from the thread that read it, so that a caller can do more with
    /// the text without reading it again.
    using SourceHook = std::function<void(size_t file, QStringView text)>;
    static bool analyze(const platform::KeyedTree& tree, const ProjectValues& values, ProjectInfo& info,
                        ProgressSink* progress = nullptr, QStringList* warnings = nullptr,
                        const SourceHook& source = {});
};

} // namespace kivra::engine
