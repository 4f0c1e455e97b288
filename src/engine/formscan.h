#pragma once

#include "platform/uitext.h"

#include "platform/textfile.h"
#include "platform/textrules.h"

#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>

namespace kivra::engine {

/// The kind text and kind number (the tree image) of a control type name such as
/// "COMMANDBUTTON" (already upper-cased, library prefix removed).
struct ControlKind
{
    platform::UiText text;
    int image;
};
const ControlKind& classifyControl(QStringView typeName);

/// The text between the first two double quotes of a line; false when there are not two.
bool quotedCaption(QStringView line, QStringView& caption);

/// Nesting deeper than this is read as lines of the enclosing block (passed over up to the
/// deeper block's own End line), so a hostile file cannot exhaust anything.
inline constexpr int kMaxControlDepth = 1000;

/// Reads the control blocks of a form file and tells a visitor what they hold, in the order of
/// the file. The one reading of a form's controls: the project model and the control list's
/// rows are both made from what it tells. A visitor has
///   void beginControl(const ControlKind& kind, QStringView name);  // a Begin line
///   void caption(QStringView caption);                             // trimmed
///   void index(std::int16_t index);                                // a valid Index line
///   void endControl();                    // its End line, or the end of the file
/// and, for a whole form (scanForm),
///   void formCaption(QStringView caption); // the form's own Caption line, untrimmed
///
/// scanControlBlock reads one block whose Begin line (trimmed) was firstLine, up to and
/// including its own End line, its nested blocks with it.
template <typename Visitor> void scanControlBlock(platform::LineCursor& lines, QStringView firstLine, Visitor& visitor)
{
    using namespace platform;
    // "BEGIN " is six characters; the type name runs up to the first blank after it.
    const auto begin = [&](QStringView line) {
        const QStringView rest = line.size() > 6 ? line.sliced(6) : QStringView();
        const qsizetype s = findChar(rest, u' ');
        QStringView name;
        QVarLengthArray<char16_t, 64> typeName;
        if (s >= 0) {
            for (QChar c : trimmedView(rest.first(s + 1)))
                typeName.append(upperChar(c.unicode()));
            name = trimmedView(rest.sliced(s));
        }
        QStringView type(typeName.data(), typeName.size());
        if (const qsizetype dot = findChar(type, u'.'); dot >= 0)
            type = type.sliced(dot + 1);
        visitor.beginControl(classifyControl(type), name);
    };

    begin(firstLine);
    int depth = 0; // of the innermost open block below firstLine's
    // Blocks nested past the depth limit are lines of their block: their Begin and End lines are
    // counted so that their End lines do not end it, and their properties are not its.
    int skipped = 0;
    QStringView raw;
    while (lines.next(raw)) {
        const QStringView line = trimmedView(raw);
        if (line.isEmpty())
            continue;
        if (skipped > 0) {
            if (startsWithUpper(line, u"BEGIN "))
                ++skipped;
            else if (equalsUpper(line, u"END"))
                --skipped;
            continue;
        }
        // One look at the first letter sends most property lines away at once.
        switch (upperChar(line[0].unicode())) {
        case u'B':
            if (startsWithUpper(line, u"BEGIN ")) {
                if (depth + 1 < kMaxControlDepth) {
                    ++depth;
                    begin(line);
                } else {
                    skipped = 1;
                }
            }
            break;
        case u'C':
            if (startsWithUpper(line, u"CAPTION ")) {
                QStringView quoted;
                if (quotedCaption(line, quoted))
                    visitor.caption(trimmedView(quoted));
            }
            break;
        case u'I':
            if (startsWithUpper(line, u"INDEX ")) {
                // A value beyond the 16-bit range cannot be an index.
                if (const auto n = leadingInt16(afterFirstEq(line)))
                    visitor.index(*n);
            }
            break;
        case u'E':
            if (equalsUpper(line, u"END")) {
                visitor.endControl();
                if (depth-- == 0)
                    return;
            }
            break;
        default:
            break;
        }
    }
    // The file ended inside the block.
    for (; depth >= 0; --depth)
        visitor.endControl();
}

/// Reads a whole form file: the lines before the form's own Begin line are passed over, then
/// its Caption and control blocks are told up to its End line.
template <typename Visitor> void scanForm(QStringView text, Visitor& visitor)
{
    using namespace platform;
    LineCursor lines(text);
    QStringView raw;
    bool inForm = false;
    while (lines.next(raw)) {
        if (startsWithUpper(trimmedView(raw), u"BEGIN ")) {
            inForm = true;
            break;
        }
    }
    while (inForm && lines.next(raw)) {
        const QStringView line = trimmedView(raw);
        if (startsWithUpper(line, u"BEGIN ")) {
            scanControlBlock(lines, line, visitor);
        } else if (startsWithUpper(line, u"CAPTION ")) {
            QStringView caption;
            if (quotedCaption(line, caption))
                visitor.formCaption(caption);
        } else if (equalsUpper(line, u"END")) {
            break;
        }
    }
}

} // namespace kivra::engine
