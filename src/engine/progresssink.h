#pragma once

#include <QString>

namespace kivra::engine {

/// The progress window as the long operations see it. setFile() also lets pending window
/// events run, which is when a click on its cancel button is handled.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void setFile(const QString& file) = 0;
};

} // namespace kivra::engine
