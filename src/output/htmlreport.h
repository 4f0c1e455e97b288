#pragma once

#include "code/projectcode.h"
#include "code/projectreport.h"
#include "engine/progresssink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kivra::output {

/// The date a report or export names: today (local time), or SOURCE_DATE_EPOCH's day in UTC
/// when that is set, as yyyy/MM/dd.
QString generationDate();

/// Text made safe for HTML element content and quoted attribute values: & < > " ' escaped,
/// control characters other than TAB, LF and CR shown as U+FFFD.
QString htmlEscape(QStringView text);

/// The pages of a report: relative path (with "/") and bytes.
struct ReportPage
{
    QString path;
    QByteArray bytes;
};

/// Builds every page of the report: index.html, checks.html (the findings of the code analysis)
/// and one page per source file. code: the project's code, read with the report
/// (code::buildCodeReport).
std::vector<ReportPage> reportPages(const code::ProjectReport& report, const code::ProjectCode& code,
                                    const QString& date);

/// How writing a report ended.
struct ReportWrite
{
    bool ok = false;
    /// The written index.html.
    QString index;
    /// Japanese messages: why nothing or not everything was written.
    QStringList errors;
    /// The folder that could not be made, and why ("<folder>: <reason>"); errors says it too.
    QString folderError;
    /// What went wrong without spoiling the report: an earlier page that could not be removed.
    QStringList warnings;
};

/// Makes the pages of reportPages() and writes them into dir (created when missing), each file
/// atomically. A file of such a name that Kivra did not write is never replaced: then nothing is
/// written at all. Once every page is written, the pages of an earlier report in files/ that this
/// one did not write (they carry Kivra's mark) are removed; any other file is left alone.
ReportWrite writeReport(const code::ProjectReport& report, const code::ProjectCode& code, const QString& date,
                        const QString& dir, engine::ProgressSink* progress = nullptr);

/// Whether bytes are a page Kivra wrote (it carries Kivra's generator mark in its head).
bool isKivraPage(const QByteArray& head);

} // namespace kivra::output
