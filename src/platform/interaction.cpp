/*
 * Gives the title that message boxes use when they name none.
 */
#include "interaction.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::platform {

QString programTitle()
{
    return u"Kivra"_s;
}

} // namespace kivra::platform
