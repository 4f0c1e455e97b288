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
    /// Says the file as setFile() does, for a caller that says many files a second: the window
    /// may show it a moment later, with a later one, and a caller that is kept waiting calls
    /// catchUp() to have the last one shown.
    virtual void passFile(const QString& file) { setFile(file); }
    /// Shows what passFile() has said and not shown yet, letting pending window events run.
    virtual void catchUp() {}
    /// Which of how many files comes next (from 1), said before its setFile(); 0 of 0 while no
    /// file of a list is being read.
    virtual void setCount(int current, int total) { (void)current, (void)total; }
};

} // namespace kivra::engine
