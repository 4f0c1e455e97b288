#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kivra::engine {

/// One comment line of a procedure: level 0 for a line of the comment block right above its
/// first line, otherwise the number of apostrophes the line starts with inside its body.
struct CommentLine
{
    int level = 0;
    QString text;
};

/// A procedure of a source file, as the report and the JSON export show it.
struct ProcedureOutline
{
    QString name;
    /// "Sub", "Function", "Property Get", "Property Let" or "Property Set".
    QString kind;
    /// "Public", "Private", "Friend", "Global", or empty when the line names none.
    QString scope;
    bool isStatic = false;
    /// The first and the last line (from 1): the line that begins it and its End line, or the
    /// file's last line when it is never ended.
    int firstLine = 0;
    int lastLine = 0;
    std::vector<CommentLine> comments;

    /// How an event-shaped name ("object_Event" with Event one of the accepted event names) is
    /// bound. None: not event-shaped, or in a code module where such names are plain names.
    enum class Event { None, Control, Self, WithEvents, Orphan };
    Event event = Event::None;
    /// For an event-shaped name: the object part (control, "Form", variable) and the event part.
    QString eventObject;
    QString eventName;
    /// The procedure takes "Index As Integer": it serves a control array.
    bool indexed = false;

    int lineCount() const { return lastLine - firstLine + 1; }
};

/// The procedures of one source file.
struct SourceOutline
{
    std::vector<ProcedureOutline> procedures;
};

/// The lines at the start of a form file that describe the form rather than hold code: through
/// the line that closes the form's own Begin block (nested blocks counted). None when there is no
/// such block or it is never closed: then every line is code, as in a module.
struct DesignPart
{
    long long lines = 0;
    qsizetype end = 0; // where the code starts
};
DesignPart formDesignPart(QStringView text);

/// Where the events of a file come from: its controls (names without array index, compared
/// without regard to letter case) and, for forms and the form-like items, the file itself
/// ("Form_Load", "UserControl_Initialize", ...). A class has itself ("Class_Initialize").
struct EventSources
{
    QStringList controls;
    bool formLike = false;
    bool isClass = false;
};

/// Finds the procedures of text (a whole source file) and binds their event-shaped names.
SourceOutline outlineSource(QStringView text, const EventSources& sources);

/// The event names accepted in "object_Event", in the order the help file lists them.
const QStringList& acceptedEventNames();

} // namespace kivra::engine
