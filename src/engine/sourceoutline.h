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

    /// How an "object_Event" name is bound. Control and WithEvents: the object part names a
    /// control of the file (arrays included) or a WithEvents variable of it, whatever the event
    /// part. Self: the object part names the file itself ("Form", "UserControl", "Class", ...)
    /// and the event part is one of its events. Orphan: the event part is a known event but the
    /// object is none of these (its control was deleted). None: none of these, or a code module,
    /// where such names are plain names.
    enum class Event { None, Control, Self, WithEvents, Orphan };
    Event event = Event::None;
    /// For a bound name: the object part (control, "Form", variable) and the event part.
    QString eventObject;
    QString eventName;
    /// The event part is an event the object raises, as far as Kivra knows: one of the accepted
    /// event names, or for a WithEvents variable of a class of the project one of its Event lines.
    bool knownEvent = false;
    /// The procedure takes "Index As Integer": it serves a control array.
    bool indexed = false;

    int lineCount() const { return lastLine - firstLine + 1; }
};

/// A module-level "WithEvents" variable: its name and its type as written ("Class1",
/// "Project1.Class1", "ADODB.Recordset").
struct WithEventsVariable
{
    QString name;
    QString type;
};

/// The procedures of one source file, and what else binds events to them.
struct SourceOutline
{
    std::vector<ProcedureOutline> procedures;
    std::vector<WithEventsVariable> withEvents;
    /// The events the file declares ("Event Saved()"), as written.
    QStringList events;
    /// The file's object name from its "Attribute VB_Name" line, or empty.
    QString objectName;
};

/// The lines at the start of a form file that describe the form rather than hold code: through
/// the line that closes the form's own Begin block (nested blocks counted). None when there is no
/// such block or it is never closed: then every line is code, as in a module.
struct DesignPart
{
    long long lines = 0;
    qsizetype end = 0;    // where the code starts
    bool mdiForm = false; // the block is "Begin VB.MDIForm"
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

/// The event names accepted in "object_Event", in the order the help file lists them: the file's
/// own events and those of the controls. An event of a control outside the list is still bound to
/// the control, as not known.
const QStringList& acceptedEventNames();
/// Whether name is one of acceptedEventNames(), in any letter case.
bool isAcceptedEventName(QStringView name);
/// Whether object names a file itself in its event procedures: "Form" ("MDIForm" in an MDI
/// form), "UserControl", "PropertyPage", ... in a form-like file, "Class" in a class.
bool isOwnEventObject(QStringView object, bool formLike, bool isClass, bool mdiForm);

} // namespace kivra::engine
